// Decoded video pictures and the part each eye sees.
#pragma once

#include <memory>

#include "engine/services/texture.h"

struct AVFrame;
struct SwsContext;

namespace engine {

enum class StereoPacking { None, TopBottom };
enum class Eye { Left, Right };

// The part of a video picture (in pixels) one eye sees: with top-bottom packing the left eye
// has the top half and the right eye the bottom half; without packing both see it all.
TextureRect EyeRect(const Texture& picture, StereoPacking packing, Eye eye);

// Turns decoded pictures into RGBA textures, reusing its scaler while the source format stays the same.
class PictureConverter {
 public:
  PictureConverter() = default;
  ~PictureConverter();
  PictureConverter(const PictureConverter&) = delete;
  PictureConverter& operator=(const PictureConverter&) = delete;

  // Null when the picture cannot be converted.
  std::shared_ptr<Texture> Convert(const AVFrame& frame);

 private:
  SwsContext* scaler_ = nullptr;
  int width_ = 0, height_ = 0, format_ = -1;
};

}  // namespace engine
