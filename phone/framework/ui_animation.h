// A looping sprite-frame animation on one picture, its frames read from an asset folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "foundation/custom_event.h"

namespace OrvoMobilePlayer::UI {

struct Variable {
  std::string spriteName;  // the asset folder holding the frames
  float deltaTime = 0.1f;  // seconds between frames

  void Fields(engine::FieldVisitor& v);
};

// A hidden animation pauses on its frame and goes on from there when shown again.
class UI_Animation : public engine::Component {
 public:
  Variable variable;
  engine::Ref<engine::Image> image;
  std::vector<std::shared_ptr<engine::Sprite>> spriteArray;

  void Show(bool show);
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::Routine Frames();
};

// A page part with no behaviour of its own (its content is scene data).
class HowItWorksUI : public engine::Component {};

// A button placed in the 3D view; the gaze pointer raises its click.
class MobileWorldButton : public engine::Component {
 public:
  CustomEvent<> onClick;
  void Fields(engine::FieldVisitor& v) override { v.Field("onClick", onClick); }
};

}  // namespace OrvoMobilePlayer::UI
