#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/frame.h>
}

#include "engine/media/player.h"

namespace engine::render {

Renderer::Renderer() : fonts_(std::make_shared<FontLibrary>()), canvases_(fonts_) {}

Renderer::~Renderer() {
  if (eyeBuffer_) glDeleteFramebuffers(1, &eyeBuffer_);
  if (eyeColour_) glDeleteTextures(1, &eyeColour_);
}

bool Renderer::BindPicture(Stage& stage, GLuint& texture, const VideoPlanes*& planes) {
  texture = 0;
  planes = nullptr;
  if (MediaPlayer* player = stage.video.Get()) {
    const DecodedPicture* current = player->DecodedCurrent();
    if (current && current->frame && VideoPlanes::Supports(*current->frame)) {
      video_.Upload(*current->frame);
      planes = &video_;
      return true;
    }
    if (current && current->texture) {
      texture = canvases_.textures().Get(current->texture, GL_REPEAT);
      return true;
    }
    if (current && current->frame) {
      // Another pixel format: converted on the CPU once.
      if (auto picture = player->CurrentTexture()) {
        texture = canvases_.textures().Get(picture, GL_REPEAT);
        return true;
      }
    }
  }
  if (stage.panorama) {
    texture = canvases_.textures().Get(stage.panorama, GL_REPEAT);
    return true;
  }
  return false;
}

void Renderer::DrawEye(const Stage& stage, Eye eye, int x, int width, int height, GLuint texture,
                       const VideoPlanes* planes) {
  const float scale = std::clamp(stage.eyeTextureScale, 0.1f, 2.0f);
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  if (w == width && h == height) {
    glViewport(x, 0, width, height);
    panorama_.Draw(stage.view, stage.packing, eye, true, static_cast<float>(width) / static_cast<float>(height), texture, planes);
    return;
  }
  // The eye is drawn at its texture's resolution, then stretched over its half.
  if (!eyeBuffer_) {
    glGenFramebuffers(1, &eyeBuffer_);
    glGenTextures(1, &eyeColour_);
  }
  if (w != eyeWidth_ || h != eyeHeight_) {
    glBindTexture(GL_TEXTURE_2D, eyeColour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, eyeBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, eyeColour_, 0);
    eyeWidth_ = w;
    eyeHeight_ = h;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, eyeBuffer_);
  glViewport(0, 0, w, h);
  panorama_.Draw(stage.view, stage.packing, eye, true, static_cast<float>(w) / static_cast<float>(h), texture, planes);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, eyeBuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, x, 0, x + width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Render(Stage& stage, UiSystem& ui, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  GLuint texture = 0;
  const VideoPlanes* planes = nullptr;
  if (stage.HasPanorama() && BindPicture(stage, texture, planes)) {
    if (stage.twoEyes) {
      const int half = width / 2;
      DrawEye(stage, Eye::Left, 0, half, height, texture, planes);
      DrawEye(stage, Eye::Right, half, width - half, height, texture, planes);
    } else {
      panorama_.Draw(stage.view, stage.packing, Eye::Left, false, static_cast<float>(width) / static_cast<float>(height),
                     texture, planes);
    }
  }
  glViewport(0, 0, width, height);
  canvases_.Draw(ui.drawn(), width, height);
  if (MediaPlayer* player = stage.video.Get(); player && stage.subtitles) {
    canvases_.DrawSubtitle(player->SubtitleText(), width, height);
  }
}

}  // namespace engine::render
