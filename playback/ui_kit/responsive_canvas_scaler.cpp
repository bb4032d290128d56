/*
 * Visiting the fields creates the settings group if there is none; waking applies it.
 */
#include "playback/ui_kit/responsive_canvas_scaler.h"

namespace KRResponsiveLib {

void ResponsiveCanvasScaler::Awake() {
  engine::CanvasScaler::Awake();
  if (_settingGroup) _settingGroup->Apply(*this);
}

void ResponsiveCanvasScaler::Fields(engine::FieldVisitor& v) {
  engine::CanvasScaler::Fields(v);
  // The visitor needs an existing group to work on.
  if (!_settingGroup) _settingGroup = SettingGroup();
  v.Field("_settingGroup", *_settingGroup);
}

}  // namespace KRResponsiveLib
