/*
 * Draws one frame into the window: it clears the window, draws the cameras' views of the world,
 * then lays the canvases and the video's subtitle over them. With XR on, DrawEyes first handles
 * the cameras that target an eye, and the main loop takes those that target none. The world is
 * drawn before its subtitle is asked for, and the world's frame and the texture cache are closed
 * last.
 */
#include "engine/render/renderer.h"

#include <cmath>

#include "engine/world/camera.h"
#include "engine/xr/xr_settings.h"

namespace engine::render {

namespace {

void Clear(const Camera& camera, int x, int y, int width, int height) {
  // glClear ignores the viewport, so the scissor box keeps the clear inside this camera's area.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
  const Color& c = camera.backgroundColor;
  glClearColor(c.r, c.g, c.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

bool RendersTo(const Camera& camera, StereoTargetEyeMask eye) {
  return (static_cast<int>(camera.stereoTargetEye) & static_cast<int>(eye)) != 0;
}

}  // namespace

// Members are built in declaration order, so fonts_ and textures_ exist before canvases_ and
// world_ take them.
Renderer::Renderer() : fonts_(std::make_shared<FontLibrary>()), canvases_(fonts_, textures_), world_(textures_, canvases_) {}

void Renderer::DrawEyes(const std::vector<Camera*>& cameras, const UiSystem& ui, int width, int height) {
  eyes_.Prepare(XRSettings::eyeTextureWidth(), XRSettings::eyeTextureHeight(), QualitySettings::antiAliasing());
  const struct {
    StereoTargetEyeMask mask;
    StereoscopicEye eye;
  } eyes[] = {{StereoTargetEyeMask::Left, StereoscopicEye::Left}, {StereoTargetEyeMask::Right, StereoscopicEye::Right}};
  for (int i = 0; i < 2; ++i) {
    eyes_.Bind(i);
    for (const Camera* camera : cameras) {
      if (!RendersTo(*camera, eyes[i].mask)) continue;
      Clear(*camera, 0, 0, eyes_.width(), eyes_.height());
      world_.Draw({camera, camera->GetStereoViewMatrix(eyes[i].eye), camera->GetStereoProjectionMatrix(eyes[i].eye), i == 1}, ui);
    }
  }
  eyes_.Present(width, height);
}

void Renderer::Render(UiSystem& ui, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A scissor box left on would limit the clear below.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  world_.BeginFrame();
  const std::vector<Camera*> cameras = Camera::allCameras();
  const bool xr = XRSettings::enabled() && XRSettings::eyeTextureWidth() > 0 && XRSettings::eyeTextureHeight() > 0;
  if (xr) DrawEyes(cameras, ui, width, height);
  for (const Camera* camera : cameras) {
    if (xr && camera->stereoTargetEye != StereoTargetEyeMask::None) continue;
    const Rect r = camera->pixelRect();
    const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
    // Both edges are rounded before subtracting, so neighbouring views meet: edges at 100.4 and
    // 200.8 give 100 and a width of 101, where rounding the width 100.4 would leave a gap.
    const int w = static_cast<int>(std::lround(r.xMax())) - x, h = static_cast<int>(std::lround(r.yMax())) - y;
    if (w <= 0 || h <= 0) continue;
    glViewport(x, y, w, h);
    Clear(*camera, x, y, w, h);
    world_.Draw({camera, camera->worldToCameraMatrix(), camera->projectionMatrix(), false}, ui);
  }
  glViewport(0, 0, width, height);
  canvases_.Draw(ui, width, height);
  canvases_.DrawSubtitle(world_.subtitle(), width, height);
  world_.EndFrame();
  textures_.Sweep();
}

}  // namespace engine::render
