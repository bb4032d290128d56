// Notices when the walking player comes near or stands on a snap point, and offers to stand on it exactly.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/vector3.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::Vr::FirstPerson {

// Distances are taken from the player's position on height 0 to the snap point's own position.
class SnapPointManager : public engine::Component {
 public:
  static constexpr std::string_view SNAP_TAG = "TeleportSnap";
  static constexpr float kNearDistance = 2.0f;
  static constexpr float kOnDistance = 0.5f;

  using PointList = std::vector<engine::Ref<engine::SceneObject>>;

  engine::Ref<engine::SceneObject> confirmContainer;
  PointList snapPoints;
  engine::Ref<engine::SceneObject> currentSnapPoint;
  engine::Vector3 playerLastPos;

  CustomEvent<PointList> PlayerNearPoints;
  CustomEvent<engine::Ref<engine::SceneObject>> PlayerOnSnapPoint;
  CustomEvent<> PlayerLeftSnapPoint;
  CustomEvent<engine::Ref<engine::SceneObject>> ConfirmSnapPoint;

  engine::SceneObject* CurrentSnapPoint() const { return currentSnapPoint.Get(); }

  void OnPlayerMoved(engine::Vector3 position);
  // The confirm panel's button.
  void OnConfirmSnapPoint();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace KestrionCommons::Vr::FirstPerson
