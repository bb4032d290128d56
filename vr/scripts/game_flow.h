// A scripted procedure: each step advances when the user selects the right object.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/vector3.h"
#include "engine/ui/graphic.h"
#include "engine/world/animator.h"
#include "vr/activities/reset_scene.h"

// Steps 0 to 16 through the animator's states; a switched-off placement hint means its item is placed.
// The check runs every frame once something was selected, with the last selection.
class GameFlow : public engine::Component {
 public:
  static constexpr std::int32_t kStartTemp = 28;
  static constexpr std::int32_t kLastState = 16;

  std::int32_t state = 0;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Animator> cow;
  engine::Ref<engine::SceneObject> selected;
  engine::Ref<resetscene> reset;
  engine::Ref<engine::TextGraphic> dialtemp;
  std::int32_t temp = kStartTemp;
  bool animationplaying = false;
  engine::Ref<engine::SceneObject> snapitemstraw, catetar, glovesnapitem1, glovesnapitem2;
  engine::Ref<engine::SceneObject> dialtempset, complete, arrowglove;
  engine::Ref<engine::SceneObject> spermstraw, cutting, glove1, glove2, cateterplace, spermstrawbegin;
  engine::Ref<engine::SceneObject> spermstrawgrab;
  float timer = 0;
  engine::Vector3 originposition;

  void increaseTemp();
  void decreaseTemp();
  void tempset() { Check(); }
  void restart();
  void setstate(std::int32_t newstate) { state = newstate; }
  bool AnimatorIsPlaying() const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Check();
  bool Selected(const char* tag) const;
  void Advance(std::int32_t next, const char* animation);
  void ShowDial();
  static void Show(const engine::Ref<engine::SceneObject>& object, bool show);
  static bool Placed(const engine::Ref<engine::SceneObject>& hint);
};
