/*
 * Each eye is drawn into its own multisampled framebuffer, resolved into a plain texture and then
 * blitted to its half of the window. A frame runs Prepare, which sizes and clears both eyes, then
 * Bind before drawing each eye, then Present. The GL objects are kept between frames and rebuilt
 * when the size or sample count changes. The destructor deletes them, so the GL context must still
 * be current then.
 */
#include "engine/render/eye_buffers.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

EyeBuffers::~EyeBuffers() { Release(); }

void EyeBuffers::Release() {
  // The first name stands for the whole set: the objects are created together, so zero means there
  // is nothing to delete.
  if (!drawn_[0]) return;
  glDeleteFramebuffers(2, drawn_);
  glDeleteFramebuffers(2, resolved_);
  glDeleteRenderbuffers(2, colours_);
  glDeleteRenderbuffers(2, depths_);
  glDeleteTextures(2, textures_);
  drawn_[0] = drawn_[1] = 0;
}

void EyeBuffers::Prepare(int width, int height, int samples) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &most);
  if (most > 0) {
    // Too large for GL: the same shape, as large as allowed.
    const float shrink = std::min(1.0f, static_cast<float>(most) / static_cast<float>(std::max(width, height)));
    // One factor for both sides keeps the shape: 8192 by 4096 under a limit of 4096 shrinks by 0.5
    // to 4096 by 2048.
    width = static_cast<int>(static_cast<float>(width) * shrink);
    height = static_cast<int>(static_cast<float>(height) * shrink);
  }
  width = std::max(1, width);
  height = std::max(1, height);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Zero gives single-sampled storage, so requests for 0 and 1 compare equal below and cause no
  // rebuild.
  samples = samples <= 1 ? 0 : std::min(samples, static_cast<int>(maxSamples));
  // The limited values are compared, so an oversized request repeated each frame still finds its
  // buffers.
  if (width != width_ || height != height_ || samples != samples_ || !drawn_[0]) {
    Release();
    samples_ = samples;
    glGenFramebuffers(2, drawn_);
    glGenFramebuffers(2, resolved_);
    glGenRenderbuffers(2, colours_);
    glGenRenderbuffers(2, depths_);
    glGenTextures(2, textures_);
    for (int i = 0; i < 2; ++i) {
      glBindRenderbuffer(GL_RENDERBUFFER, colours_[i]);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
      glBindRenderbuffer(GL_RENDERBUFFER, depths_[i]);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
      glBindFramebuffer(GL_FRAMEBUFFER, drawn_[i]);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colours_[i]);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depths_[i]);
      glBindTexture(GL_TEXTURE_2D, textures_[i]);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glBindFramebuffer(GL_FRAMEBUFFER, resolved_[i]);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[i], 0);
    }
    width_ = width;
    height_ = height;
  }
  // Clearing goes through Bind, which leaves eye 1 bound on return, so Bind must come before
  // drawing the first eye.
  for (int i = 0; i < 2; ++i) {
    Bind(i);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
}

void EyeBuffers::Bind(int eye) const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawn_[eye]);
  glViewport(0, 0, width_, height_);
}

void EyeBuffers::Present(int windowWidth, int windowHeight) const {
  // Samples resolve only at the same size, so each eye resolves first and is then scaled to its half.
  for (int i = 0; i < 2; ++i) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn_[i]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_[i]);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // The right half takes the odd pixel: a window 1281 wide splits into 640 and 641.
  const int halves[2][2] = {{0, windowWidth / 2}, {windowWidth / 2, windowWidth - windowWidth / 2}};
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  for (int i = 0; i < 2; ++i) {
    const int x = halves[i][0], w = halves[i][1];
    // The tighter side decides: a 1000 by 1000 eye in a 1280 by 720 window gets min(0.64, 0.72),
    // so it is 640 by 640 with dy 40.
    const float fit = std::min(static_cast<float>(w) / static_cast<float>(width_),
                               static_cast<float>(windowHeight) / static_cast<float>(height_));
    const int dw = static_cast<int>(std::lround(static_cast<float>(width_) * fit));
    const int dh = static_cast<int>(std::lround(static_cast<float>(height_) * fit));
    const int dx = x + (w - dw) / 2, dy = (windowHeight - dh) / 2;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_[i]);
    glBlitFramebuffer(0, 0, width_, height_, dx, dy, dx + dw, dy + dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::render
