/*
 * Draws the UI system's list of graphics with one shader program, for screen canvases, canvases in
 * the world and subtitles. Begin sets the projection and resets the state that drawing shares: the
 * current mask, the turn about a pivot and the outline's colour override. For a graphic, the mask
 * goes into the stencil first, then clip and turn are set, then its image, raw image or text is
 * cut into quads. Quad is where these paths meet: it turns the corners, sets the uniforms and
 * draws. There is no depth test here, so order in the list decides what covers what.
 */
#include "engine/render/canvas_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/text_style.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::render {

namespace {

// planeAt is the corner after turning but before projection, so the clip rectangle is compared in
// the canvas's plane and stays upright while a turned graphic passes under it.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec2 local;
uniform mat4 toClip;
out vec2 texUv;
out vec2 fillAt;
out vec2 planeAt;
void main() {
  texUv = uv;
  fillAt = local;
  planeAt = position;
  gl_Position = toClip * vec4(position, 0.0, 1.0);
})";

// Fill methods as the image numbers them: horizontal, vertical, radial 90, 180, 360.
const char* kFragment = R"(#version 330 core
in vec2 texUv;
in vec2 fillAt;
in vec2 planeAt;
out vec4 colour;
uniform bool clipped;
uniform vec4 clip;  // x0 y0 x1 y1 of the masks, in the canvas's plane
uniform sampler2D picture;
uniform vec4 tint;
uniform bool coverage;
uniform int fillMethod;
uniform float fillAmount;
uniform int fillOrigin;
uniform bool clockwise;
uniform bool shape;  // a mask's shape into the stencil: where its picture has ink
const float PI = 3.14159265358979;
bool Filled(vec2 p) {
  if (fillMethod < 0 || fillAmount >= 1.0) return true;
  if (fillAmount <= 0.0) return false;
  if (fillMethod == 0) return fillOrigin == 0 ? p.x <= fillAmount : p.x >= 1.0 - fillAmount;
  if (fillMethod == 1) return fillOrigin == 0 ? p.y <= fillAmount : p.y >= 1.0 - fillAmount;
  vec2 centre; vec2 start; float span;
  if (fillMethod == 2) {
    // From a corner: bottom-left, top-left, top-right, bottom-right.
    vec2 corners[4] = vec2[4](vec2(0, 0), vec2(0, 1), vec2(1, 1), vec2(1, 0));
    vec2 starts[4] = vec2[4](vec2(0, 1), vec2(1, 0), vec2(0, -1), vec2(-1, 0));
    centre = corners[fillOrigin & 3]; start = starts[fillOrigin & 3]; span = PI / 2.0;
  } else if (fillMethod == 3) {
    // From an edge's middle: bottom, left, top, right.
    vec2 centres[4] = vec2[4](vec2(0.5, 0), vec2(0, 0.5), vec2(0.5, 1), vec2(1, 0.5));
    vec2 starts[4] = vec2[4](vec2(-1, 0), vec2(0, 1), vec2(1, 0), vec2(0, -1));
    centre = centres[fillOrigin & 3]; start = starts[fillOrigin & 3]; span = PI;
  } else {
    // From the centre, starting towards bottom, right, top, left.
    vec2 starts[4] = vec2[4](vec2(0, -1), vec2(1, 0), vec2(0, 1), vec2(-1, 0));
    centre = vec2(0.5); start = starts[fillOrigin & 3]; span = 2.0 * PI;
  }
  vec2 d = p - centre;
  float angle = atan(start.x * d.y - start.y * d.x, dot(start, d));  // counter-clockwise from start
  if (clockwise) angle = -angle;
  if (angle < 0.0) angle += 2.0 * PI;
  if (fillMethod != 4 && angle > span + 1e-4) angle = span;  // outside the arc's half plane
  return angle <= span * fillAmount;
}
void main() {
  if (clipped && (planeAt.x < clip.x || planeAt.y < clip.y || planeAt.x >= clip.z || planeAt.y >= clip.w)) discard;
  if (!Filled(fillAt)) discard;
  vec4 t = texture(picture, texUv);
  if (shape && t.a < 0.01) discard;
  colour = coverage ? vec4(tint.rgb, tint.a * t.r) : t * tint;
})";

// The part of the rectangle a preserved aspect leaves: the picture's shape, centred.
Rect Fit(const Rect& r, float aspect) {
  // A shape or rectangle without area cannot be fitted and leaves the rectangle as it is.
  // Otherwise the longer side gives way: aspect 1 in a 200 by 100 rectangle gives a width of 100,
  // moved in by 50.
  if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    return {r.x + (r.width - w) / 2, r.y, w, r.height};
  }
  const float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

// Screen pixels, origin at the lower left, to clip space.
Matrix4x4 ScreenToClip(int width, int height) {
  return Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
}

// Plane units per canvas unit, taken from the vertical scale. A mirrored element has a negative
// scale, so the sign is dropped to keep sizes positive.
float ScaleOf(const Graphic& g) {
  const RectTransform* rt = g.rectTransform();
  return rt ? std::abs(rt->ComputeSpace().scale.y) : 1.0f;
}

}  // namespace

CanvasRenderer::CanvasRenderer(std::shared_ptr<FontLibrary> fonts, TextureCache& textures)
    : fonts_(std::move(fonts)), program_(kVertex, kFragment), quads_({2, 2, 2}), textures_(textures) {
  // One white pixel lets graphics without a picture use the same shader: the texture colour is 1
  // throughout, so the product is the tint. This needs a current GL context, as the destructor
  // does.
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter wants mipmaps; this texture has none and would count as
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

CanvasRenderer::~CanvasRenderer() { glDeleteTextures(1, &white_); }

// `s` and `fillBox` are x0, y0, x1, y1 with y upwards, while `uv` is u0, v0, u1, v1 with v0
// belonging to the top edge. That is why the lower corners below take uv[3] and the upper ones
// uv[1]. The program must be in use already, since the uniforms go to the current one.
void CanvasRenderer::Quad(const float* s, const float* uv, GLuint texture, const Color& color, bool coverage,
                          const Fill& fill, const float* fillBox) {
  // The fill's coordinates are the quad's place in the whole image (0..1), so slices fill as one.
  auto local = [&](float x, float y, int axis) {
    const float lo = fillBox[axis], hi = fillBox[axis + 2];
    const float v = axis == 0 ? x : y;
    // In a box from 0 to 200, a corner at 50 gets 0.25. A box without extent gives 0 instead of a
    // division by zero.
    return hi > lo ? (v - lo) / (hi - lo) : 0.0f;
  };
  // Corners shifted by the effect's offset, then turned with the element about its pivot.
  auto at = [&](float x, float y) {
    const Vector2 p = turn_.pivot + RectSpace::Turn(Vector2{x, y} + turn_.offset - turn_.pivot, turn_.rotation);
    return std::array<float, 2>{p.x, p.y};
  };
  // Lower left, lower right, upper right, upper left; the triangles are a b c and a c e. The fill
  // coordinates use the corners before the shift and turn, so a fill turns along with its element.
  const auto a = at(s[0], s[1]), b = at(s[2], s[1]), c = at(s[2], s[3]), e = at(s[0], s[3]);
  const float v[] = {
      a[0], a[1], uv[0], uv[3], local(s[0], s[1], 0), local(s[0], s[1], 1),
      b[0], b[1], uv[2], uv[3], local(s[2], s[1], 0), local(s[2], s[1], 1),
      c[0], c[1], uv[2], uv[1], local(s[2], s[3], 0), local(s[2], s[3], 1),
      a[0], a[1], uv[0], uv[3], local(s[0], s[1], 0), local(s[0], s[1], 1),
      c[0], c[1], uv[2], uv[1], local(s[2], s[3], 0), local(s[2], s[3], 1),
      e[0], e[1], uv[0], uv[1], local(s[0], s[3], 0), local(s[0], s[3], 1),
  };
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform4f(program_.Uniform("tint"), color.r, color.g, color.b, color.a);
  glUniform1i(program_.Uniform("coverage"), coverage ? 1 : 0);
  // The shader discards what lies beyond the amount. For a clockwise quarter from the lower left
  // at 0.5, the limit is 45 degrees from the left edge: the point (0.5, 1) lies at about 27 and is
  // drawn, (1, 0.5) at about 63 and is not.
  glUniform1i(program_.Uniform("fillMethod"), fill.method);
  glUniform1f(program_.Uniform("fillAmount"), fill.amount);
  glUniform1i(program_.Uniform("fillOrigin"), fill.origin);
  glUniform1i(program_.Uniform("clockwise"), fill.clockwise ? 1 : 0);
  quads_.Draw(v, 6);
}

// Must come before other drawing in a pass, and again whenever the projection changes.
void CanvasRenderer::Begin(const Matrix4x4& toClip) {
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("toClip"), 1, GL_FALSE, toClip.m);
  glUniform1i(program_.Uniform("picture"), 0);
  glUniform1i(program_.Uniform("clipped"), 0);
  glUniform1i(program_.Uniform("shape"), 0);
  glDisable(GL_STENCIL_TEST);
  // Matches the disabled stencil test. Mask numbers index the current list, so a number kept from
  // an earlier pass could name another mask.
  stencilMask_ = -1;
  turn_ = {};
  override_.reset();
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target gathers coverage: 0.5 drawn over 0 leaves 0.5,
  // where the colour's factors would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void CanvasRenderer::SetClip(const DrawnGraphic& d) {
  glUniform1i(program_.Uniform("clipped"), d.clipped ? 1 : 0);
  if (d.clipped) glUniform4f(program_.Uniform("clip"), d.clip.x, d.clip.y, d.clip.xMax(), d.clip.yMax());
  // This also clears the outline offset, so offsets have to be set after this call.
  turn_ = {d.pivot, d.rotation, {}};
}

void CanvasRenderer::DrawGraphic(const UiSystem& ui, const DrawnGraphic& d) {
  if (d.alpha <= 0 || !d.showsColour || !d.graphic->isActiveAndEnabled() || !d.graphic->DrawsGeometry()) return;
  // The mask goes first, because drawing its shape changes the clip and the turn that SetClip then
  // sets for this graphic.
  UseMask(ui, d.mask);
  SetClip(d);
  if (const auto* outline = d.graphic->GetComponent<Outline>(); outline && outline->isActiveAndEnabled()) {
    // Four copies in the effect's colour, shifted diagonally by its distance, under the graphic.
    const float scale = ScaleOf(*d.graphic);
    const Vector2 dist = outline->effectDistance * scale;
    Color c = outline->effectColor;
    if (outline->useGraphicAlpha) c.a *= d.alpha;
    // While this is set, the image, raw image and glyph paths use it in place of their own colour.
    // It is cleared before the graphic itself is drawn on top.
    override_ = c;
    // A distance of (2, -1) at scale 3 becomes (6, -3), which puts the copies at plus or minus 6
    // across and plus or minus 3 up.
    for (const Vector2 offset : {Vector2{dist.x, dist.y}, Vector2{dist.x, -dist.y}, Vector2{-dist.x, dist.y}, Vector2{-dist.x, -dist.y}}) {
      turn_.offset = offset;
      DrawContent(d);
    }
    override_.reset();
    turn_.offset = {};
  }
  DrawContent(d);
}

// Picks the drawing path by the graphic's real type; a type not listed here draws nothing.
void CanvasRenderer::DrawContent(const DrawnGraphic& d) {
  if (const auto* image = dynamic_cast<const Image*>(d.graphic)) {
    DrawImage(*image, d);
  } else if (const auto* raw = dynamic_cast<const RawImage*>(d.graphic)) {
    DrawRawImage(*raw, d);
  } else if (const auto* text = dynamic_cast<const TextGraphic*>(d.graphic)) {
    DrawText(*text, d.screenRect, ScaleOf(*text), d.alpha);
  }
}

void CanvasRenderer::UseMask(const UiSystem& ui, int mask) {
  // Neighbouring graphics under the same mask share one stencil, which saves the clear and the
  // redrawing of the chain.
  if (mask == stencilMask_) return;
  stencilMask_ = mask;
  if (mask < 0) {
    glDisable(GL_STENCIL_TEST);
    return;
  }
  // The stencil counts the masks a pixel is inside: the chain is drawn outermost first, each only
  // where all above it passed, and the graphic then draws where the count is the chain's length.
  std::vector<int> chain;
  // Parents are put in front, so the outermost mask ends up first. With an outer and an inner
  // mask, the outer one raises 0 to 1, the inner one raises 1 to 2 where they overlap, and the
  // graphic is drawn where the stencil holds 2.
  for (int m = mask; m >= 0; m = ui.masks()[static_cast<size_t>(m)].parent) chain.insert(chain.begin(), m);
  glEnable(GL_STENCIL_TEST);
  // Set before the clear, because glClear obeys the stencil write mask.
  glStencilMask(0xFF);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  // With colour writes off, the shapes reach the stencil without showing on screen.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  glUniform1i(program_.Uniform("shape"), 1);
  for (size_t i = 0; i < chain.size(); ++i) {
    // Quads of the same mask that overlap count once: after the first one the pixel holds i + 1
    // and fails the test.
    glStencilFunc(GL_EQUAL, static_cast<GLint>(i), 0xFF);
    const ShapedMask& m = ui.masks()[static_cast<size_t>(chain[i])];
    // A mask with an image takes that picture's shape, and the shader drops texels with almost no
    // alpha. The tint is not looked at, so a mask whose image is tinted transparent still masks.
    // Other masks use their plain rectangle.
    const auto* image = m.graphic >= 0 ? dynamic_cast<const Image*>(ui.drawn()[static_cast<size_t>(m.graphic)].graphic) : nullptr;
    if (image) {
      const DrawnGraphic& d = ui.drawn()[static_cast<size_t>(m.graphic)];
      SetClip(d);
      DrawImage(*image, d);
    } else {
      // An earlier graphic or mask may have left its clip on, and this rectangle has none.
      glUniform1i(program_.Uniform("clipped"), 0);
      turn_ = {m.pivot, m.rotation, {}};
      const float box[4] = {m.screenRect.x, m.screenRect.y, m.screenRect.xMax(), m.screenRect.yMax()};
      const float whole[4] = {0, 0, 1, 1};
      Quad(box, whole, white_, Color::white(), false, Fill{}, box);
    }
  }
  glUniform1i(program_.Uniform("shape"), 0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_EQUAL, static_cast<GLint>(chain.size()), 0xFF);
  // From here on the stencil is tested but not changed, so it stays valid for the next graphic
  // under this mask.
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void CanvasRenderer::End() {
  glDisable(GL_STENCIL_TEST);
  stencilMask_ = -1;
}

void CanvasRenderer::Draw(const UiSystem& ui, int width, int height) {
  if (!program_.valid()) return;
  Begin(ScreenToClip(width, height));
  for (const DrawnGraphic& d : ui.drawn()) {
    if (d.screenSpace) DrawGraphic(ui, d);
  }
  End();
}

// Walks the whole list and starts a new pass whenever the root canvas changes. `seen` is asked
// once per run of graphics with the same root, and a canvas it refuses is skipped without touching
// the GL state.
void CanvasRenderer::DrawWorld(const UiSystem& ui, const Matrix4x4& viewProjection,
                               const std::function<bool(const Canvas&)>& seen) {
  if (!program_.valid()) return;
  const Canvas* current = nullptr;
  bool visible = false;
  for (const DrawnGraphic& d : ui.drawn()) {
    if (d.screenSpace) continue;
    const Canvas* root = d.canvas->rootCanvas();
    if (root != current) {
      current = root;
      visible = seen(*root);
      // The canvas's plane as the ray pointer reads it: its object's x and y, shifted by the rectangle's origin.
      if (visible) {
        const Vector2 origin = ComputeSpaceOf(root->sceneObject()).origin;
        // Besides the new projection, this forgets the mask, whose stencil was drawn through the
        // previous canvas's matrix. With an origin of (100, 50), a corner at (100, 50) lands on
        // the object's own origin.
        Begin(viewProjection * root->transform().localToWorldMatrix() * Matrix4x4::Translate({-origin.x, -origin.y, 0}));
      }
    }
    if (visible) DrawGraphic(ui, d);
  }
  End();
}

void CanvasRenderer::DrawImage(const Image& image, const DrawnGraphic& d) {
  Color color = image.displayedColor();
  // The record's alpha replaces the one in the image's colour; the two are not multiplied.
  color.a = d.alpha;
  if (override_) color = *override_;
  const auto& sprite = image.activeSprite();
  GLuint texture = white_;
  float uv[4] = {0, 0, 1, 1};
  float texW = 1, texH = 1;
  TextureRect region{0, 0, 1, 1};
  if (sprite && sprite->texture()) {
    texture = textures_.Get(sprite->texture());
    texW = static_cast<float>(sprite->texture()->width());
    texH = static_cast<float>(sprite->texture()->height());
    region = sprite->rect();
    // Sprite rectangles are in texture pixels with y upwards, while v runs down from the top row.
    // In a texture 64 high, a region with y 0 and height 16 spans v from 0.75 to 1.
    uv[0] = region.x / texW;
    uv[2] = (region.x + region.width) / texW;
    uv[1] = 1 - (region.y + region.height) / texH;
    uv[3] = 1 - region.y / texH;
  }
  Rect r = d.screenRect;
  if (image.preserveAspect && sprite && (image.type == Image::Type::Simple || image.type == Image::Type::Filled)) {
    // The shape comes from the sprite's region, not the whole texture. A region without height
    // passes 0, which Fit answers with the unchanged rectangle.
    r = Fit(r, region.height > 0 ? region.width / region.height : 0);
  }
  Fill fill;
  if (image.type == Image::Type::Filled) {
    fill = {static_cast<int>(image.fillMethod), image.fillAmount(), image.fillOrigin, image.fillClockwise};
  }
  const float box[4] = {r.x, r.y, r.xMax(), r.yMax()};
  // A region without area falls through to the single quad below, since a tile of no size would
  // not move the loops in Tile forward.
  if (image.type == Image::Type::Tiled && sprite && region.width > 0 && region.height > 0) {
    Tile(r, region.width * ScaleOf(image), region.height * ScaleOf(image), uv, texture, color);
    return;
  }
  const bool sliced = image.type == Image::Type::Sliced && sprite;
  const SpriteBorder border = sliced ? sprite->border() : SpriteBorder{};
  if (!sliced || (border.left == 0 && border.right == 0 && border.top == 0 && border.bottom == 0)) {
    Quad(box, uv, texture, color, false, fill, box);
    return;
  }
  // Nine slices: the borders keep their size (one canvas unit per sprite pixel), the middle stretches;
  // borders wider than the rectangle shrink in proportion.
  const float scale = ScaleOf(image);
  float bl = border.left * scale, br = border.right * scale, bb = border.bottom * scale, bt = border.top * scale;
  // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the middle
  // column vanishes.
  if (bl + br > r.width && bl + br > 0) {
    const float k = r.width / (bl + br);
    bl *= k;
    br *= k;
  }
  if (bb + bt > r.height && bb + bt > 0) {
    const float k = r.height / (bb + bt);
    bb *= k;
    bt *= k;
  }
  const float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
  const float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};
  // These use the sprite's own border widths, not the shrunk ones, so a squeezed border still
  // shows its whole picture.
  const float us[4] = {uv[0], (region.x + border.left) / texW, (region.x + region.width - border.right) / texW, uv[2]};
  // v runs from the top row: the top slice comes first.
  const float vs[4] = {uv[3], 1 - (region.y + border.bottom) / texH, 1 - (region.y + region.height - border.top) / texH, uv[1]};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Drops slices without area: a side with no border, or a middle the borders have used up.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const float s[4] = {xs[i], ys[j], xs[i + 1], ys[j + 1]};
      // ys rises while vs falls, so the slice's upper edge takes vs[j + 1] and goes first, as Quad
      // expects.
      const float t[4] = {us[i], vs[j + 1], us[i + 1], vs[j]};
      Quad(s, t, texture, color, false, fill, box);
    }
  }
}

void CanvasRenderer::Tile(const Rect& r, float tileW, float tileH, const float* uv, GLuint texture, const Color& color) {
  // From the lower left, whole tiles at the picture's size; the last row and column are cut. A very
  // small picture on a large rectangle is drawn with larger tiles rather than without end.
  constexpr float kMostTiles = 4096;
  const float count = std::ceil(r.width / tileW) * std::ceil(r.height / tileH);
  if (count > kMostTiles) {
    // For 5 by 5 tiles on 1000 by 1000 the count is 40000, so grow is 3.125. Tiles of 15.625 then
    // fit 64 times each way, which is 4096. The root shares the growth between both sides and
    // keeps the tile's shape.
    const float grow = std::sqrt(count / kMostTiles);
    tileW *= grow;
    tileH *= grow;
  }
  for (float y = r.y; y < r.yMax(); y += tileH) {
    const float h = std::min(tileH, r.yMax() - y);
    for (float x = r.x; x < r.xMax(); x += tileW) {
      // A width of 100 with tiles of 40 gives pieces of 40, 40 and 20. The last one takes half of
      // the u range, so the picture is cut and not squeezed.
      const float w = std::min(tileW, r.xMax() - x);
      const float s[4] = {x, y, x + w, y + h};
      // v runs from the top row: a cut tile keeps the picture's lower part.
      const float t[4] = {uv[0], uv[3] - (uv[3] - uv[1]) * (h / tileH), uv[0] + (uv[2] - uv[0]) * (w / tileW), uv[3]};
      Quad(s, t, texture, color, false, Fill{}, s);
    }
  }
}

void CanvasRenderer::DrawRawImage(const RawImage& image, const DrawnGraphic& d) {
  Color color = image.displayedColor();
  color.a = d.alpha;
  if (override_) color = *override_;
  GLuint texture = image.texture ? textures_.Get(image.texture) : white_;
  const Rect& u = image.uvRect;
  // uvRect counts upwards from the bottom: y 0 with height 0.5 becomes v from 0.5 to 1, the
  // picture's lower half.
  const float uv[4] = {u.x, 1 - u.yMax(), u.xMax(), 1 - u.y};
  const Rect& r = d.screenRect;
  const float box[4] = {r.x, r.y, r.xMax(), r.yMax()};
  Quad(box, uv, texture, color, false, Fill{}, box);
}

void CanvasRenderer::DrawText(const TextGraphic& text, const Rect& box, float scale, float alpha) {
  if (text.text().empty()) return;
  // The layout is asked for on each call, so text with an outline goes through it five times.
  DrawBlock(LayoutText(*fonts_, FamilyFor(text), RequestFor(text, box, scale)), text.displayedColor(), alpha);
}

void CanvasRenderer::DrawBlock(const TextBlock& block, const Color& base, float alpha) {
  const float inv = 1.0f / GlyphAtlas::kSize;
  const float whole[4] = {0, 0, 1, 1};
  for (const PlacedGlyph& g : block.glyphs) {
    const AtlasGlyph& a = atlas_.Get(*g.face, g.glyph, g.pixelSize);
    // Glyphs without ink, such as spaces, have nothing to draw.
    if (a.width == 0) continue;
    // Whole pixels keep the glyphs as crisp as FreeType drew them.
    const float x0 = std::round(g.x) + static_cast<float>(a.left);
    // The top edge in plane units. With the baseline at 100, a top of 9 and a height of 12, the
    // glyph spans 97 to 109 and hangs 3 below the line.
    const float y1 = std::round(g.baseline) + static_cast<float>(a.top);
    const float s[4] = {x0, y1 - static_cast<float>(a.height), x0 + static_cast<float>(a.width), y1};
    const float uv[4] = {static_cast<float>(a.x) * inv, static_cast<float>(a.y) * inv,
                         static_cast<float>(a.x + a.width) * inv, static_cast<float>(a.y + a.height) * inv};
    Color c = g.color ? *g.color : base;
    // The base colour's own alpha is not used. A glyph coloured with alpha 0.5 in text at 0.8 ends
    // up at 0.4.
    c.a = (g.color ? g.color->a : 1.0f) * alpha;
    if (override_) c = *override_;
    // The coverage flag makes the shader read the atlas's red channel as opacity and take the
    // colour from the tint alone.
    Quad(s, uv, atlas_.texture(), c, true, Fill{}, whole);
  }
}

// Draws outside the canvas list, in a pass of its own. It uses no masks, so the stencil test stays
// off as Begin left it and no End is needed.
void CanvasRenderer::DrawSubtitle(const std::string& text, int width, int height) {
  if (text.empty() || !program_.valid()) return;
  Begin(ScreenToClip(width, height));
  turn_ = {};
  // The shorter side sets the size: 1920 by 1080 gives about 49 pixels, while 640 by 200 would
  // give 9 and is raised to 12.
  const float size = std::max(12.0f, static_cast<float>(std::min(width, height)) / 22.0f);
  TextLayoutRequest request;
  request.runs = ParseMarkup(text, size);
  request.fontSize = size;
  request.wrapWidth = static_cast<float>(width) * 0.9f;
  request.alignment = TextAnchor::LowerCenter;
  // The box starts one text size above the bottom edge and leaves 5 percent of the width free on
  // either side. The band below is built on the same height and the same centre line.
  request.box = {static_cast<float>(width) * 0.05f, size, static_cast<float>(width) * 0.9f, static_cast<float>(height) / 3};
  const TextBlock block = LayoutText(*fonts_, FontFamily::Default(), request);
  // A dark band behind the lines keeps them readable on any picture.
  const float pad = size * 0.3f;
  const float band[4] = {(static_cast<float>(width) - block.width) / 2 - pad, size - pad,
                         (static_cast<float>(width) + block.width) / 2 + pad, size + block.height + pad};
  const float whole[4] = {0, 0, 1, 1};
  // Drawn before the glyphs, since what comes later lies on top.
  Quad(band, whole, white_, Color{0, 0, 0, 0.6f}, false, Fill{}, whole);
  DrawBlock(block, Color::white(), 1);
}

}  // namespace engine::render
