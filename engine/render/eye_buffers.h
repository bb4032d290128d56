// The two eyes' pictures while XR is on, drawn at the eye texture's size and then shown side by side.
#pragma once

#include "engine/render/gl.h"

namespace engine::render {

// Off-screen colour and depth for each eye.
class EyeBuffers {
 public:
  EyeBuffers() = default;
  ~EyeBuffers();
  EyeBuffers(const EyeBuffers&) = delete;
  EyeBuffers& operator=(const EyeBuffers&) = delete;

  // Makes both eyes this size (at most what GL allows) and clears them to black.
  void Prepare(int width, int height);
  // Draws into the eye from now on, with the viewport over all of it.
  void Bind(int eye) const;
  // Shows the left eye on the window's left half and the right on its right half (the window's own
  // framebuffer is bound afterwards), each scaled to fit its half at its own shape, centred.
  void Present(int windowWidth, int windowHeight) const;

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Release();

  GLuint framebuffers_[2] = {}, colours_[2] = {}, depths_[2] = {};
  int width_ = 0, height_ = 0;
};

}  // namespace engine::render
