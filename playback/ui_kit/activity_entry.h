#pragma once

#include <memory>

#include "backend/model/activity.h"
#include "engine/data/assets_kinds.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

// One row of an activity list: the entry's text, its date and time, and an icon chosen from the text.
class ActivityEntry : public engine::Component {
 public:
  engine::Ref<engine::Image> background;
  engine::Ref<engine::StyledText> activityName;
  engine::Ref<engine::Text> activityDate;
  engine::Ref<engine::Image> ActivityIcon;
  std::shared_ptr<engine::Sprite> DefaultIcon;
  std::shared_ptr<engine::Sprite> LoginIcon;
  std::shared_ptr<engine::Sprite> PlayIcon;
  std::shared_ptr<KestrionCommons::Firebase::Model::Activity> activity;

  void SetActivity(std::shared_ptr<KestrionCommons::Firebase::Model::Activity> entry);

  void Fields(engine::FieldVisitor& v) override;
};
