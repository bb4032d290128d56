// A decoded video picture's planes as GL textures, converted to colour by the shader that samples them.
#pragma once

#include <cstdint>

#include "engine/render/gl.h"

struct AVFrame;

namespace engine::render {

// The planes of the last uploaded picture, straight from the decoder's buffers (no CPU conversion).
class VideoPlanes {
 public:
  enum class Layout { None, ThreePlanes, LumaChroma };  // yuv420p/yuvj420p, nv12

  VideoPlanes();
  ~VideoPlanes();
  VideoPlanes(const VideoPlanes&) = delete;
  VideoPlanes& operator=(const VideoPlanes&) = delete;

  static bool Supports(const AVFrame& frame);
  // Uploads the picture unless it is the one already uploaded; false for an unsupported format.
  bool Upload(const AVFrame& frame);
  // Binds the planes to texture units 1..3.
  void Bind() const;

  Layout layout() const { return layout_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The YUV to RGB matrix (column-major, for glUniformMatrix3fv) and offsets for the picture's colour space.
  const float* matrix() const { return matrix_; }
  const float* offset() const { return offset_; }

 private:
  // Storage is made when a plane's size or kind changes; each picture then only fills it.
  struct Storage {
    int width = 0, height = 0;
    GLenum format = 0;
  };
  void UploadPlane(int plane, GLenum format, GLint internal, int width, int height, const uint8_t* data, int linesize,
                   int bytesPerTexel);

  GLuint planes_[3] = {};
  Storage storage_[3];
  Layout layout_ = Layout::None;
  int width_ = 0, height_ = 0;
  const AVFrame* last_ = nullptr;
  long long lastPts_ = -1;
  float matrix_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  float offset_[3] = {};
};

}  // namespace engine::render
