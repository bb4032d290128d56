// The small widgets the detail pages and sheets share: the sliding two-state switch, the download bar
// and the display-only star row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"

namespace OrvoMobilePlayer::UI {

// The knob sits at +offset when on and -offset when off; the background takes the state's colour.
class MobileCustomToggle : public engine::Component {
 public:
  float toggleXOffset = 22;
  engine::Ref<engine::Button> toggleButton;
  engine::Color OnColor{0.18f, 0.55f, 0.95f, 1};
  engine::Color OffColor{0.5f, 0.5f, 0.5f, 1};
  bool IsOn = true;
  engine::Ref<engine::RectTransform> tTransform;
  engine::Ref<engine::Image> toggleColor;
  CustomEvent<bool> ToggleChanged;

  void OnToggleClick();
  void Set(bool isOn);
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void ShowState();
};

// Shows the download progress of `url` (set every frame by its page) as its horizontal scale.
class MobileDownloadBar : public engine::Component {
 public:
  std::string url;
  engine::Ref<engine::RectTransform> rect;

  void SetPercentage(float f);
  void Fields(engine::FieldVisitor& v) override { v.Field("url", url); }

 protected:
  void Update() override;
};

// Stars lit up to the tapped one; nothing is stored.
class StarsRating : public engine::Component {
 public:
  static constinit inline CustomEvent<std::int32_t> OnSetRating;
  std::vector<engine::Ref<engine::Button>> Stars;
  engine::Color StarColor{1, 0.76f, 0.03f, 1};

  void OnSetStar(int starNum);
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace OrvoMobilePlayer::UI
