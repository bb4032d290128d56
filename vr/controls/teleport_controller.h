// Teleport aiming: a curved line from the controller to a landing point on the floor or a snap point.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"
#include "engine/world/line_renderer.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::Vr::Controls {

// A driver subclass decides when to aim (CastLine every frame) and when to land (Teleport); whoever
// moves the player listens to OnTeleport.
class TeleportController : public engine::Component {
 public:
  static constexpr std::string_view SNAP_TAG = "TeleportSnap";

  float _maxDistance = 10;
  std::int32_t _teleportLayer = -1;  // one bit per layer the rays hit
  engine::Ref<engine::SceneObject> _end;
  engine::Ref<engine::SceneObject> rayTransform;
  engine::Ref<engine::LineRenderer> _lineRenderer;
  engine::Vector3 _teleportPoint;
  std::vector<engine::Ref<engine::SceneObject>> _snappingPoints;
  float _snapDistance = 1.2f;

  static inline CustomEvent<engine::Vector3> OnTeleport;
  static inline CustomEvent<engine::Vector3> OnSnapTeleport;
  static inline CustomEvent<> OnStartTeleport;

  static bool Disabled() { return _disabled; }
  static void SetDisabled(bool disabled) { _disabled = disabled; }

  float MaxDistance() const { return _maxDistance; }
  void SetMaxDistance(float distance) { _maxDistance = distance; }

  // Lands the player at the point's x and z on height 0; the rotation is not used.
  static void ForceTeleport(engine::Vector3 position, engine::Quaternion rotation);

  // Whether a CastLine found a landing point and nothing hid the line since.
  bool IsLineShown() const { return shown_; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  virtual void OnTeleportPerformed(engine::Vector3 point);

  void CastLine();
  void Teleport();
  // No points hides the line and the marker.
  void RenderLine(std::vector<engine::Vector3> points);

 private:
  static inline bool _disabled = false;

  // Draws to the floor below a wall hit; false when the hit is a floor or there is no floor below.
  bool WallTest(const engine::RaycastHit& hit, bool falling, engine::Vector3 origin, engine::Vector3 far);
  static engine::Vector3 FallingControlPoint(const engine::RaycastHit& hit, engine::Vector3 far);
  engine::Vector3 GetSnapPoint(engine::Vector3 point) const;
  void AnimateMaterial();
  void Show(bool show);

  bool shown_ = false;
};

}  // namespace KestrionCommons::Vr::Controls
