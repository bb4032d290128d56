#pragma once

#include <optional>
#include <vector>

#include "engine/data/fields.h"
#include "engine/ui/canvas.h"
#include "engine/math/vector2.h"
#include "playback/ui_kit/responsive_setting.h"

namespace KRResponsiveLib {

// A canvas scaler whose reference resolution and match factor follow the screen's aspect class,
// applied once when it is created.
class ResponsiveCanvasScaler : public engine::CanvasScaler {
 public:
  class SetReferenceResolution : public SetValue<engine::CanvasScaler> {
   public:
    engine::Vector2 Value{800, 600};
    void Setter(engine::CanvasScaler& target) override { target.referenceResolution = Value; }
    void Fields(engine::FieldVisitor& v) {
      v.Field("Enabled", Enabled);
      v.Field("Value", Value);
    }
  };

  class SetMatchWidthOrHeight : public SetValue<engine::CanvasScaler> {
   public:
    float Value = 0;
    void Setter(engine::CanvasScaler& target) override { target.matchWidthOrHeight = Value; }
    void Fields(engine::FieldVisitor& v) {
      v.Field("Enabled", Enabled);
      v.Field("Value", Value);
    }
  };

  class Setting : public KRResponsiveLib::Setting<engine::CanvasScaler> {
   public:
    SetReferenceResolution ReferenceResolution;
    SetMatchWidthOrHeight MatchWidthOrHeight;
    std::vector<SetValue<engine::CanvasScaler>*> SetValues() override { return {&ReferenceResolution, &MatchWidthOrHeight}; }
    void Fields(engine::FieldVisitor& v) {
      v.Field("Enabled", Enabled);
      v.Field("ReferenceResolution", ReferenceResolution);
      v.Field("MatchWidthOrHeight", MatchWidthOrHeight);
    }
  };

  using SettingGroup = KRResponsiveLib::SettingGroup<engine::CanvasScaler, Setting>;

  // Scene data always brings a group, as the editor saves one; a scaler made in code has none and keeps
  // the scaler's own values.
  std::optional<SettingGroup> _settingGroup;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace KRResponsiveLib
