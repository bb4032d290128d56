/*
 * Gives the drawable UI components their tint, preferred sizes and field lists. Text takes its
 * size from the UI system's text metrics when an engine is running and has them, and otherwise
 * estimates it from its line lengths and font size; an image takes the size of the sprite it shows
 * at the moment. The field lists of graphics start with their base's, so texts and images also
 * carry colour, raycast flag and material.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/core/engine.h"
#include "engine/ui/system.h"

namespace engine {

// Without useAlpha the tint keeps its own alpha: a tint with alpha 0.5 faded to (1, 0, 0, 1)
// becomes (1, 0, 0, 0.5).
void Graphic::CrossFadeColor(Color target, float, bool, bool useAlpha) {
  tint_ = useAlpha ? target : Color{target.r, target.g, target.b, tint_.a};
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) { tint_.a = alpha; }

Canvas* Graphic::canvas() const { return sceneObject().GetComponentInParent<Canvas>(); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::Fields(FieldVisitor& v) {
  v.Field("color", color);
  v.Field("raycastTarget", raycastTarget);
  v.Field("material", material);
}

namespace {
// Code points per line, for the headless size estimate.
std::vector<std::size_t> LineLengths(const std::string& text) {
  // Starts with one empty line, so the result has at least one element and preferredWidth may
  // dereference the maximum even for an empty text. "ab\nc" gives {2, 1}.
  std::vector<std::size_t> lines{0};
  for (unsigned char c : text) {
    if (c == '\n') lines.push_back(0);
    else if ((c & 0xC0) != 0x80) ++lines.back();
  }
  return lines;
}

// The engine is checked first, so the UI system is asked only while one exists. Null sends the
// callers to their estimate.
TextMetrics* MetricsNow() { return Engine::Exists() ? UiSystem::Current().textMetrics() : nullptr; }

}  // namespace

float TextGraphic::preferredWidth() const {
  if (TextMetrics* metrics = MetricsNow()) return metrics->PreferredSize(*this).x;
  auto lines = LineLengths(text_);
  // Half a font size per code point of the longest line: four characters at size 14 give 28.
  return static_cast<float>(*std::max_element(lines.begin(), lines.end())) * fontSizeValue() * 0.5f;
}

float TextGraphic::preferredHeight() const {
  if (TextMetrics* metrics = MetricsNow()) return metrics->PreferredSize(*this).y;
  // 1.2 font sizes per line, so two lines at size 14 give 33.6. Empty text is handled apart
  // because LineLengths would count one line for it.
  return text_.empty() ? 0 : static_cast<float>(LineLengths(text_).size()) * fontSizeValue() * 1.2f;
}

void TextGraphic::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("text", text_);
}

void Text::Fields(FieldVisitor& v) {
  TextGraphic::Fields(v);
  v.Field("font", font);
  v.Field("fontSize", fontSize);
  v.Field("fontStyle", fontStyle);
  v.Field("alignment", alignment);
  v.Field("lineSpacing", lineSpacing);
  v.Field("supportRichText", supportRichText);
}

// Null when neither the text nor its font gives a material.
std::shared_ptr<Material> StyledText::activeMaterial() const {
  if (fontMaterial) return fontMaterial;
  return font ? font->material() : nullptr;
}

void StyledText::Fields(FieldVisitor& v) {
  TextGraphic::Fields(v);
  v.Field("font", font);
  v.Field("fontMaterial", fontMaterial);
  v.Field("fontSize", fontSize);
  v.Field("alignment", alignment);
  v.Field("enableWordWrapping", enableWordWrapping);
  v.Field("richText", richText);
}

// Keeps the fraction within 0 to 1: 1.3 is stored as 1.
void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

// Goes through activeSprite, so an override sprite also changes the layout size while it is set.
float Image::preferredWidth() const {
  const auto& s = activeSprite();
  return s ? s->rect().width : 0;
}

float Image::preferredHeight() const {
  const auto& s = activeSprite();
  return s ? s->rect().height : 0;
}

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("sprite", sprite);
  v.Field("type", type);
  v.Field("fillMethod", fillMethod);
  v.Field("fillAmount", fillAmount_);
  v.Field("fillOrigin", fillOrigin);
  v.Field("fillClockwise", fillClockwise);
  v.Field("preserveAspect", preserveAspect);
}

void RawImage::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("texture", texture);
}

void Outline::Fields(FieldVisitor& v) {
  v.Field("effectColor", effectColor);
  v.Field("effectDistance", effectDistance);
  v.Field("useGraphicAlpha", useGraphicAlpha);
}

void Mask::Fields(FieldVisitor& v) { v.Field("showMaskGraphic", showMaskGraphic); }

}  // namespace engine
