/*
 * Splits the work between a base template, which decides when entries are applied and in what
 * order, and four derived scripts, which supply the target component, six entries and the actual
 * write. The derived Awake must call Subscribe() to hear an early announcement; Start applies the
 * entries in either case. The class and device flags come from the statics of
 * deviceInfoController, so the scripts need no reference to a controller.
 */
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/math/vector2.h"
#include "playback/ui_kit/responsive_device_controller.h"

namespace KestrionCommons::Utils::Responsive {

// The older responsive scripts: each applies the entry of the screen class that deviceInfoController
// found to the component beside it, at its scene start or at the controller's announcement, whichever
// comes first (both give the same result), and then stops listening.
template <class Derived>
class ResponsiveScript : public engine::Component {
 public:
  // Calls HasTarget, Entries and ApplyEntry on the derived class without virtual dispatch. That is
  // why those three are public there, and why a script must pass its own type as Derived. It can
  // also be called by hand later, which applies the entries again.
  void updateUI() {
    auto& self = static_cast<Derived&>(*this);
    // Also covers a component destroyed after Awake found it.
    if (!self.HasTarget()) return;
    const auto entries = self.Entries();  // the four classes, then iPhone X and iPad
    // Holds its default of 1 if no controller has run, so the first entry is then applied.
    const std::int32_t aspect = deviceInfoController::aspectRatio;
    // The range test protects the index: class 3 reads entries[2], and any other number applies no
    // class entry.
    if (aspect >= 1 && aspect <= 4) self.ApplyEntry(*entries[aspect - 1]);
    // Device entries come after the class entry and overwrite only what their own flags enable;
    // with both flags set, iPad has the last word.
    if (deviceInfoController::deviceIs_iPhoneX) self.ApplyEntry(*entries[4]);
    if (deviceInfoController::deviceIs_iPad) self.ApplyEntry(*entries[5]);
    // This may run inside goResponsive.Invoke(), so the event has to allow a listener to remove
    // itself while being called. On a repeated call there is nothing left to remove.
    deviceInfoController::goResponsive.RemoveListener(this, &ResponsiveScript::updateUI);
  }

 protected:
  // Belongs in Awake: the controller announces in its Start, and a script subscribing later could
  // miss it.
  void Subscribe() { deviceInfoController::goResponsive.AddListener(this, &ResponsiveScript::updateUI); }
  // Covers a scene where the announcement came before this script was listening, or never comes. A
  // derived class overriding Start must still call updateUI().
  void Start() override { updateUI(); }
};

class responsive_canvasScaler : public ResponsiveScript<responsive_canvasScaler> {
 public:
  struct OriginalParameters {
    engine::Vector2 referenceResolution;
    float matchWidthOrHeight = 0;
    void Fields(engine::FieldVisitor& v);
  };
  // Each value has its own flag, so an entry can change one property and leave the other as the
  // scene set it.
  struct Entry {
    bool changeResolutionReferences = false;
    engine::Vector2 referenceResolution;
    bool changeMatch = false;
    float match = 0;
    void Fields(engine::FieldVisitor& v);
  };
  // The six types add no members to Entry, which lets Entries() return them all as Entry pointers.
  struct class43 : Entry {};
  struct class321610 : Entry {};
  struct class169 : Entry {};
  struct class1959 : Entry {};
  struct classiPhoneX : Entry {};
  struct classiPad : Entry {};

  engine::Ref<engine::CanvasScaler> canvasScalerComponent;
  OriginalParameters originalParameters;
  class43 devices43;
  class321610 devices32_1610;
  class169 devices169;
  class1959 devices1959;
  classiPhoneX devicesIPhoneX;
  classiPad devicesiPad;

  bool HasTarget() const { return canvasScalerComponent.IsAlive(); }
  std::array<const Entry*, 6> Entries() const;
  void ApplyEntry(const Entry& entry);
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

class responsive_rectTransform : public ResponsiveScript<responsive_rectTransform> {
 public:
  // Starting geometry, read back whenever an entry leaves a margin or a size at 0.
  struct OriginalParameters {
    engine::Vector2 offsetMin;
    engine::Vector2 offsetMax;
    engine::Vector2 sizeDelta;
    void Fields(engine::FieldVisitor& v);
  };
  // Margins are distances inwards from the anchors, given as positive numbers; ApplyEntry handles
  // them before the size.
  struct Entry {
    bool changeMargins = false;
    engine::Vector2 topBottonMargin;  // top, bottom
    engine::Vector2 leftRightMargin;  // left, right
    bool changeSize = false;
    engine::Vector2 widthHeightSize;
    void Fields(engine::FieldVisitor& v);
  };
  struct class43 : Entry {};
  struct class321610 : Entry {};
  struct class169 : Entry {};
  struct class1959 : Entry {};
  struct classiPhoneX : Entry {};
  struct classiPad : Entry {};

  engine::Ref<engine::RectTransform> rectTransformComponent;
  // Set in Awake when the anchors span the whole parent; it decides whether a margin change may
  // alter sizeDelta.
  bool isFullScreen = false;
  OriginalParameters originalParameters;
  class43 devices43;
  class321610 devices32_1610;
  class169 devices169;
  class1959 devices1959;
  classiPhoneX devicesIPhoneX;
  classiPad devicesiPad;

  // Offsets from margins; a margin of exactly 0 keeps the offset captured at creation.
  void adjustRecTransformOffsets(engine::Vector2 leftRight, engine::Vector2 topBottom);

  bool HasTarget() const { return rectTransformComponent.IsAlive(); }
  std::array<const Entry*, 6> Entries() const;
  // Needs a live rectTransformComponent, which updateUI checks beforehand.
  void ApplyEntry(const Entry& entry);
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

class responsive_text : public ResponsiveScript<responsive_text> {
 public:
  struct OriginalParameters {
    std::int32_t fontSize = 0;
    void Fields(engine::FieldVisitor& v);
  };
  // Takes effect only with the flag set and a size above 0.
  struct Entry {
    bool changeFontSize = false;
    std::int32_t fontSize = 0;
    void Fields(engine::FieldVisitor& v);
  };
  struct class43 : Entry {};
  struct class321610 : Entry {};
  struct class169 : Entry {};
  struct class1959 : Entry {};
  struct classiPhoneX : Entry {};
  struct classiPad : Entry {};

  engine::Ref<engine::Text> textComponent;
  OriginalParameters originalParameters;
  class43 devices43;
  class321610 devices32_1610;
  class169 devices169;
  class1959 devices1959;
  classiPhoneX devicesIPhoneX;
  classiPad devicesiPad;

  bool HasTarget() const { return textComponent.IsAlive(); }
  std::array<const Entry*, 6> Entries() const;
  void ApplyEntry(const Entry& entry);
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

class responsive_styledText : public ResponsiveScript<responsive_styledText> {
 public:
  // A float like the component's own size, while the entries below hold whole numbers that are
  // converted when applied.
  struct OriginalParameters {
    float fontSize = 0;
    void Fields(engine::FieldVisitor& v);
  };
  struct Entry {
    bool changeFontSize = false;
    std::int32_t fontSize = 0;
    void Fields(engine::FieldVisitor& v);
  };
  struct class42 : Entry {};
  struct class321610 : Entry {};
  struct class169 : Entry {};
  struct class1959 : Entry {};
  struct classiPhoneX : Entry {};
  struct classiPad : Entry {};

  engine::Ref<engine::StyledText> textComponent;
  OriginalParameters originalParameters;
  // Used for class 1. Its key in scene data differs from the devices43 of the other scripts, so it
  // is passed to the field visitor separately.
  class42 devices42;
  class321610 devices32_1610;
  class169 devices169;
  class1959 devices1959;
  classiPhoneX devicesIPhoneX;
  classiPad devicesiPad;

  void adjustText(float fontSize);

  bool HasTarget() const { return textComponent.IsAlive(); }
  std::array<const Entry*, 6> Entries() const;
  void ApplyEntry(const Entry& entry);
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace KestrionCommons::Utils::Responsive
