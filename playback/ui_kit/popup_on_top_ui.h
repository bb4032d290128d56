#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

// Two fixed panels over everything: one when an activity needs a connection while offline, one when a
// video fails to load. Their own buttons hide them again; the first also goes when the device is online.
class OnTopPopupsUI : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> internetNeededPopup;
  engine::Ref<engine::SceneObject> loadingErrorPopup;

  void ShowInternetPopup(bool show);
  void ShowErrorPopup(bool show);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};
