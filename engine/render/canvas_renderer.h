// Screen-space canvases drawn as the UI laid them out: images, raw images, text, masks and fades.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/render/gl_program.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/system.h"

namespace engine {
class Canvas;
class Image;
class RawImage;
}

namespace engine::render {

class FontLibrary;

// Draws the graphics of the last canvas update in their order, each at its rectangle, clipped to its
// masks (rectangles, or shapes through the stencil), turned with their elements and faded by its canvas groups: screen-space canvases over the screen, world-space
// canvases in a camera's view, in the plane of their objects.
class CanvasRenderer {
 public:
  CanvasRenderer(std::shared_ptr<FontLibrary> fonts, TextureCache& textures);
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  void Draw(const UiSystem& ui, int width, int height);
  // The world-space canvases that `seen` accepts (by their root canvas), into the current view.
  void DrawWorld(const UiSystem& ui, const Matrix4x4& viewProjection, const std::function<bool(const Canvas&)>& seen);
  // The video's subtitle, centred under the picture on a dark band.
  void DrawSubtitle(const std::string& text, int width, int height);

 private:
  struct Fill {
    int method = -1;  // Image::FillMethod, -1 none
    float amount = 1;
    int origin = 0;
    bool clockwise = true;
  };
  // Makes the program current with canvas units (of the plane drawn in) to clip space.
  void Begin(const Matrix4x4& toClip);
  void End();
  void DrawGraphic(const UiSystem& ui, const DrawnGraphic& d);
  void DrawContent(const DrawnGraphic& d);
  void SetClip(const DrawnGraphic& d);
  // Makes the stencil hold the shaped masks from `mask` up (an index of the UI's masks, -1 none).
  void UseMask(const UiSystem& ui, int mask);
  void Tile(const Rect& r, float tileW, float tileH, const float* uv, GLuint texture, const Color& color);
  void DrawImage(const Image& image, const DrawnGraphic& d);
  void DrawRawImage(const RawImage& image, const DrawnGraphic& d);
  void DrawText(const TextGraphic& text, const Rect& box, float scale, float alpha);
  void DrawBlock(const TextBlock& block, const Color& base, float alpha);
  // Quads in canvas units (screen pixels for screen-space canvases): x0 y0 x1 y1 and their texture corners u0 v0 u1 v1 (v from the top row).
  void Quad(const float* screen, const float* uv, GLuint texture, const Color& color, bool coverage, const Fill& fill,
            const float* fillBox);

  std::shared_ptr<FontLibrary> fonts_;
  GlProgram program_;
  GlQuadBuffer quads_;
  GlyphAtlas atlas_;
  TextureCache& textures_;
  GLuint white_ = 0;
  // How the quads of the graphic being drawn are placed: shifted (an effect's copy), then turned.
  struct Turn {
    Vector2 pivot;
    float rotation = 0;
    Vector2 offset;
  } turn_;
  std::optional<Color> override_;  // an effect's colour in place of the graphic's
  int stencilMask_ = -1;           // the mask chain the stencil holds now
};

}  // namespace engine::render
