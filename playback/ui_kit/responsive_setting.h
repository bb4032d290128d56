#pragma once

#include <cstddef>
#include <vector>

#include "engine/data/fields.h"
#include "playback/ui_kit/responsive_device_info.h"

namespace KRResponsiveLib {

// One value a setting writes into its target.
template <class T>
class SetValue {
 public:
  bool Enabled = false;

  virtual ~SetValue() = default;
  virtual void Setter(T& target) = 0;
  // The default setting writes every value; the others only their enabled ones.
  void Apply(T& target, bool isDefault) {
    if (isDefault || Enabled) Setter(target);
  }
};

// The values for one screen class.
template <class T>
class Setting {
 public:
  bool Enabled = false;

  virtual ~Setting() = default;
  virtual std::vector<SetValue<T>*> SetValues() = 0;
  void Apply(T& target, bool isDefault) {
    if (!isDefault && !Enabled) return;
    for (SetValue<T>* value : SetValues()) value->Apply(target, isDefault);
  }
};

// Marks a setting-group field for editing; no behaviour.
struct SettingGroupAttribute {};

// A default plus one setting per aspect class (indexed by AspectRatioType) plus device settings; later
// steps overwrite earlier ones.
template <class T, class S>
class SettingGroup {
 public:
  S Default;
  std::vector<S> AspectRatios;
  S IPhoneX;
  S IPad;

  void Apply(T& target) { Apply(target, DeviceInfo::AspectRatio(), DeviceInfo::IsIPhoneX(), DeviceInfo::IsIPad()); }
  void Apply(T& target, AspectRatioType aspect, bool isIPhoneX, bool isIPad) {
    Default.Apply(target, true);
    const auto index = static_cast<std::size_t>(aspect);
    if (index < AspectRatios.size()) AspectRatios[index].Apply(target, false);
    if (isIPhoneX) IPhoneX.Apply(target, false);
    if (isIPad) IPad.Apply(target, false);
  }

  void Fields(engine::FieldVisitor& v) {
    v.Field("Default", Default);
    v.Field("AspectRatios", AspectRatios);
    v.Field("IPhoneX", IPhoneX);
    v.Field("IPad", IPad);
  }
};

}  // namespace KRResponsiveLib
