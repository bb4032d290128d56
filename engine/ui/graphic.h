// Drawable UI elements: images, raw images, text.
#pragma once

#include <memory>
#include <string>

#include "engine/data/assets_kinds.h"
#include "engine/math/color.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/services/texture.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class RectTransform;

// Where text sits in its rectangle (also the alignment of layout groups' children).
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Something a canvas draws. Its colour is multiplied by the tint that selectable controls set for their
// state (the renderer's colour); the event system hits it when it is a raycast target.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  std::shared_ptr<Material> material;

  const Color& tint() const { return tint_; }
  // Headless, the fade is immediate.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  Color displayedColor() const { return color * tint_; }

  Canvas* canvas() const;
  RectTransform* rectTransform() const;

  // Whether drawing puts anything on screen; a pure hit area answers no.
  virtual bool DrawsGeometry() const { return true; }

  // Size the graphic would like in a layout (0 when it has no opinion).
  virtual float preferredWidth() const { return 0; }
  virtual float preferredHeight() const { return 0; }

  void Fields(FieldVisitor& v) override;

 private:
  Color tint_ = Color::white();
};

// The common face of plain and styled text, for the controls that show text (input fields, dropdowns).
class TextGraphic : public Graphic {
 public:
  const std::string& text() const { return text_; }
  virtual void SetText(std::string text) { text_ = std::move(text); }
  virtual float fontSizeValue() const = 0;
  float preferredWidth() const override;
  float preferredHeight() const override;

  void Fields(FieldVisitor& v) override;

 private:
  std::string text_;
};

// Plain text. Its preferred size is measured when the window's fonts are there, else estimated from the font size.
class Text : public TextGraphic {
 public:
  enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

  std::shared_ptr<Font> font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool supportRichText = true;

  float fontSizeValue() const override { return static_cast<float>(fontSize); }
  void Fields(FieldVisitor& v) override;
};

// Styled text: a styled font with its material.
class StyledText : public TextGraphic {
 public:
  std::shared_ptr<StyledFont> font;
  std::shared_ptr<Material> fontMaterial;
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool enableWordWrapping = true;
  bool richText = true;

  float fontSizeValue() const override { return fontSize; }
  // The material it draws with: its own, else its font's.
  std::shared_ptr<Material> activeMaterial() const;
  void Fields(FieldVisitor& v) override;
};

// A sprite, optionally filled only in part (loading arcs, progress).
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Sprite> overrideSprite;  // shown instead of `sprite` while set (not scene data)
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

  float preferredWidth() const override;
  float preferredHeight() const override;
  void Fields(FieldVisitor& v) override;

 private:
  float fillAmount_ = 1;
};

// A texture shown as it is.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  void Fields(FieldVisitor& v) override;
};

// An outline effect around the graphic beside it.
class Outline : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  bool useGraphicAlpha = true;

  void Fields(FieldVisitor& v) override;
};

// Clips what is below it to its rectangle, for drawing and for rays (scroll views' viewports).
class Mask : public Component {
 public:
  bool showMaskGraphic = true;
  void Fields(FieldVisitor& v) override;
};

// The same clipping without a graphic of its own.
class RectMask2D : public Component {
 public:
  void Fields(FieldVisitor& v) override { (void)v; }
};

}  // namespace engine
