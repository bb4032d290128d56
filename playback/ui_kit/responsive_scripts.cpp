/*
 * Implements four scripts that share one pattern. Awake finds the component on the same object,
 * records its starting values and subscribes to the controller's announcement; the base class
 * later picks entries from Entries() and passes them to ApplyEntry, which writes to the component.
 * Entries hold absolute values guarded by flags, so applying one twice gives the same result. The
 * rectangle script also falls back on the recorded values, which is why they must be taken before
 * any entry is applied.
 */
#include "playback/ui_kit/responsive_scripts.h"

#include "engine/core/log.h"

namespace KestrionCommons::Utils::Responsive {

namespace {

constexpr const char* kNoScaler = "<b><color=purple>Responsive:</color> There is not Canvas Scaler in this object</b>";
constexpr const char* kNoRect = "<b><color=purple>Responsive:</color> There is not Rect Transform in this object</b>";
constexpr const char* kNoText = "<b><color=purple>Responsive:</color> There is not text in this object</b>";

// Visits the six entries of a script under the keys used in scene data. The first key is a
// parameter because the styled text script calls it devices42 while the others use devices43; the
// remaining five must have the same member names in each script.
template <class S>
void VisitEntries(engine::FieldVisitor& v, S& s, const char* first, auto& e1) {
  v.Field(first, e1);
  v.Field("devices32_1610", s.devices32_1610);
  v.Field("devices169", s.devices169);
  v.Field("devices1959", s.devices1959);
  v.Field("devicesIPhoneX", s.devicesIPhoneX);
  v.Field("devicesiPad", s.devicesiPad);
}

// Zero means "not set", so an entry cannot ask for a size of exactly 0.
float OrOriginal(float value, float original) { return value == 0 ? original : value; }

}  // namespace

// Canvas scaler.

void responsive_canvasScaler::OriginalParameters::Fields(engine::FieldVisitor& v) {
  v.Field("referenceResolution", referenceResolution);
  v.Field("matchWidthOrHeight", matchWidthOrHeight);
}

void responsive_canvasScaler::Entry::Fields(engine::FieldVisitor& v) {
  v.Field("changeResolutionReferences", changeResolutionReferences);
  v.Field("referenceResolution", referenceResolution);
  v.Field("changeMatch", changeMatch);
  v.Field("match", match);
}

void responsive_canvasScaler::Awake() {
  canvasScalerComponent = engine::Ref<engine::CanvasScaler>(GetComponent<engine::CanvasScaler>());
  if (engine::CanvasScaler* scaler = canvasScalerComponent.Get()) {
    originalParameters.referenceResolution = scaler->referenceResolution;
    originalParameters.matchWidthOrHeight = scaler->matchWidthOrHeight;
  } else {
    // A missing scaler is only logged: HasTarget() then makes updateUI return before it does
    // anything.
    engine::Log::Info(kNoScaler);
  }
  // Subscribes with or without a scaler. Without one, updateUI returns before its RemoveListener
  // call, so the subscription stays.
  Subscribe();
}

std::array<const responsive_canvasScaler::Entry*, 6> responsive_canvasScaler::Entries() const {
  // The order is a contract with updateUI: positions 0 to 3 are classes 1 to 4, then come iPhone X
  // and iPad. The pointers refer to members and last as long as this script.
  return {&devices43, &devices32_1610, &devices169, &devices1959, &devicesIPhoneX, &devicesiPad};
}

void responsive_canvasScaler::ApplyEntry(const Entry& entry) {
  // Dereferenced without a test, so callers must check HasTarget() first, as updateUI does.
  engine::CanvasScaler& scaler = *canvasScalerComponent;
  // The two flags are independent: with only this one set, the entry's match value is ignored and
  // the scaler keeps its own.
  if (entry.changeResolutionReferences) scaler.referenceResolution = entry.referenceResolution;
  if (entry.changeMatch) scaler.matchWidthOrHeight = entry.match;
}

void responsive_canvasScaler::Fields(engine::FieldVisitor& v) {
  v.Field("canvasScalerComponent", canvasScalerComponent);
  v.Field("originalParameters", originalParameters);
  VisitEntries(v, *this, "devices43", devices43);
}

// Rectangle.

void responsive_rectTransform::OriginalParameters::Fields(engine::FieldVisitor& v) {
  v.Field("offsetMin", offsetMin);
  v.Field("offsetMax", offsetMax);
  v.Field("sizeDelta", sizeDelta);
}

void responsive_rectTransform::Entry::Fields(engine::FieldVisitor& v) {
  v.Field("changeMargins", changeMargins);
  v.Field("topBottonMargin", topBottonMargin);
  v.Field("leftRightMargin", leftRightMargin);
  v.Field("changeSize", changeSize);
  v.Field("widthHeightSize", widthHeightSize);
}

void responsive_rectTransform::Awake() {
  rectTransformComponent = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
  if (engine::RectTransform* rect = rectTransformComponent.Get()) {
    // Taken before any margin is applied, since these are the values a zero margin or zero size
    // later returns to.
    originalParameters.offsetMin = rect->offsetMin();
    originalParameters.offsetMax = rect->offsetMax();
    originalParameters.sizeDelta = rect->sizeDelta();
    const engine::Vector2 lo = rect->anchorMin(), hi = rect->anchorMax();
    // Anchors at opposite corners of the parent make the rectangle stretch with it; its sizeDelta
    // is then a difference from the parent's size, not a size of its own.
    if (lo.x == 0 && lo.y == 0 && hi.x == 1 && hi.y == 1) isFullScreen = true;
  } else {
    engine::Log::Info(kNoRect);
  }
  Subscribe();
}

std::array<const responsive_rectTransform::Entry*, 6> responsive_rectTransform::Entries() const {
  return {&devices43, &devices32_1610, &devices169, &devices1959, &devicesIPhoneX, &devicesiPad};
}

void responsive_rectTransform::adjustRecTransformOffsets(engine::Vector2 leftRight, engine::Vector2 topBottom) {
  engine::RectTransform* rect = rectTransformComponent.Get();
  if (rect == nullptr) return;
  // The vectors carry sides, not coordinates: x of the second is the top and y the bottom.
  const float left = leftRight.x, right = leftRight.y, top = topBottom.x, bottom = topBottom.y;
  const OriginalParameters& o = originalParameters;
  rect->SetOffsetMin({left == 0 ? o.offsetMin.x : left, bottom == 0 ? o.offsetMin.y : bottom});
  // Right and top are negated because offsetMax is measured from the upper right anchor, where
  // inwards is negative. Margins left 5, right 7, top 10, bottom 0 over a captured offsetMin of
  // (20, 30) give offsetMin (5, 30) and offsetMax (-7, -10).
  rect->SetOffsetMax({right == 0 ? o.offsetMax.x : -right, top == 0 ? o.offsetMax.y : -top});
}

void responsive_rectTransform::ApplyEntry(const Entry& entry) {
  engine::RectTransform& rect = *rectTransformComponent;
  if (entry.changeMargins) {
    adjustRecTransformOffsets(entry.leftRightMargin, entry.topBottonMargin);
    // Writing offsets also changes sizeDelta, which is offsetMax minus offsetMin. A rectangle that
    // is not full screen gets its captured size back; a full-screen one must keep the new value,
    // or its margins would be undone.
    if (!entry.changeSize && !isFullScreen) rect.SetSizeDelta(originalParameters.sizeDelta);
  }
  if (entry.changeSize) {
    // Comes after the margins, so an explicit size wins over the one they produce. (500, 0) on a
    // captured 300 by 200 gives 500 by 200.
    rect.SetSizeDelta({OrOriginal(entry.widthHeightSize.x, originalParameters.sizeDelta.x),
                       OrOriginal(entry.widthHeightSize.y, originalParameters.sizeDelta.y)});
  }
}

void responsive_rectTransform::Fields(engine::FieldVisitor& v) {
  v.Field("rectTransformComponent", rectTransformComponent);
  v.Field("isFullScreen", isFullScreen);
  v.Field("originalParameters", originalParameters);
  VisitEntries(v, *this, "devices43", devices43);
}

// Plain text.

void responsive_text::OriginalParameters::Fields(engine::FieldVisitor& v) { v.Field("fontSize", fontSize); }

void responsive_text::Entry::Fields(engine::FieldVisitor& v) {
  v.Field("changeFontSize", changeFontSize);
  v.Field("fontSize", fontSize);
}

void responsive_text::Awake() {
  textComponent = engine::Ref<engine::Text>(GetComponent<engine::Text>());
  if (engine::Text* text = textComponent.Get()) {
    originalParameters.fontSize = text->fontSize;
  } else {
    engine::Log::Info(kNoText);
  }
  Subscribe();
}

std::array<const responsive_text::Entry*, 6> responsive_text::Entries() const {
  return {&devices43, &devices32_1610, &devices169, &devices1959, &devicesIPhoneX, &devicesiPad};
}

void responsive_text::ApplyEntry(const Entry& entry) {
  // A size of 0 or less leaves the text alone even with the flag set.
  if (entry.fontSize > 0 && entry.changeFontSize) textComponent->fontSize = entry.fontSize;
}

void responsive_text::Fields(engine::FieldVisitor& v) {
  v.Field("textComponent", textComponent);
  v.Field("originalParameters", originalParameters);
  VisitEntries(v, *this, "devices43", devices43);
}

// Styled text.

void responsive_styledText::OriginalParameters::Fields(engine::FieldVisitor& v) { v.Field("fontSize", fontSize); }

void responsive_styledText::Entry::Fields(engine::FieldVisitor& v) {
  v.Field("changeFontSize", changeFontSize);
  v.Field("fontSize", fontSize);
}

void responsive_styledText::Awake() {
  textComponent = engine::Ref<engine::StyledText>(GetComponent<engine::StyledText>());
  if (engine::StyledText* text = textComponent.Get()) {
    originalParameters.fontSize = text->fontSize;
    // Unlike the other scripts, subscribes only when the component exists, so an object without
    // one never joins the listeners.
    Subscribe();
  } else {
    engine::Log::Info(kNoText);
  }
}

std::array<const responsive_styledText::Entry*, 6> responsive_styledText::Entries() const {
  // devices42 stands in the class 1 position, as devices43 does in the other scripts.
  return {&devices42, &devices32_1610, &devices169, &devices1959, &devicesIPhoneX, &devicesiPad};
}

void responsive_styledText::adjustText(float fontSize) {
  // Tests the reference itself because it is public and can be called without the HasTarget()
  // check.
  if (engine::StyledText* text = textComponent.Get()) text->fontSize = fontSize;
}

void responsive_styledText::ApplyEntry(const Entry& entry) {
  if (entry.fontSize > 0 && entry.changeFontSize) adjustText(static_cast<float>(entry.fontSize));
}

void responsive_styledText::Fields(engine::FieldVisitor& v) {
  v.Field("textComponent", textComponent);
  v.Field("originalParameters", originalParameters);
  VisitEntries(v, *this, "devices42", devices42);
}

}  // namespace KestrionCommons::Utils::Responsive
