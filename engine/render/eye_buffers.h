// The two eyes' pictures while XR is on, drawn at the eye texture's size and then shown side by side.
#pragma once

#include "engine/render/gl.h"

namespace engine::render {

// For each eye: multisampled colour, depth and stencil to draw into (edges are smoothed), and a plain
// colour texture the samples are resolved into before the eyes are shown.
class EyeBuffers {
 public:
  EyeBuffers() = default;
  ~EyeBuffers();
  EyeBuffers(const EyeBuffers&) = delete;
  EyeBuffers& operator=(const EyeBuffers&) = delete;

  // Makes both eyes this size (at most what GL allows) with this many samples per pixel (0 or 1: one;
  // at most what GL allows), and clears them to black.
  void Prepare(int width, int height, int samples);
  // Draws into the eye from now on, with the viewport over all of it.
  void Bind(int eye) const;
  // Resolves both eyes, then shows the left eye on the window's left half and the right on its right
  // half (the window's own framebuffer is bound afterwards), each scaled to fit its half at its own
  // shape, centred.
  void Present(int windowWidth, int windowHeight) const;

  int width() const { return width_; }
  int height() const { return height_; }
  // Samples per pixel of the eyes (0: a single one).
  int samples() const { return samples_; }

 private:
  void Release();

  GLuint drawn_[2] = {}, colours_[2] = {}, depths_[2] = {};     // the multisampled buffers drawn into
  GLuint resolved_[2] = {}, textures_[2] = {};                 // what they resolve into
  int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace engine::render
