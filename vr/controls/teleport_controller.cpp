/*
 * Aims a curved line at a landing point and announces the teleport there. CastLine finds the point
 * and hands three points to RenderLine: origin, control point and landing. RenderLine snaps the
 * last one, stores it and shows the line; Teleport then raises the events with the stored point.
 * The class moves no player itself: listeners of the static events do that, and its own listener
 * hides the line afterwards.
 */
#include "vr/controls/teleport_controller.h"

#include "engine/core/layer_mask.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "vr/utils/line_renderer_utils.h"

namespace KestrionCommons::Vr::Controls {

using engine::Vector3;

namespace {

constexpr float kDropLength = 1000;
constexpr float kWallOffset = 0.2f;
constexpr float kScrollPerSecond = 2;

// A mask of -1 becomes a value with each bit set, so the ray meets all layers.
engine::LayerMask Mask(std::int32_t bits) { return {static_cast<std::uint32_t>(bits)}; }

}  // namespace

void TeleportController::Fields(engine::FieldVisitor& v) {
  v.Field("_maxDistance", _maxDistance);
  v.Field("rayTransform", rayTransform);
  v.Field("_snapDistance", _snapDistance);
}

void TeleportController::Start() {
  _lineRenderer = GetComponent<engine::LineRenderer>();
  engine::Transform* end = transform().Find("End");
  _end = end ? &end->sceneObject() : nullptr;
  _teleportLayer = -1;
  _snappingPoints.clear();
  // Gathered once, so objects tagged later are not snapped to; destroyed or inactive ones are
  // passed over in GetSnapPoint.
  for (engine::SceneObject* point : engine::SceneObject::FindGameObjectsWithTag(SNAP_TAG)) _snappingPoints.emplace_back(point);
  // The event is static, so this also hides the line after a teleport that was forced or made by
  // another instance.
  OnTeleport.AddListener(this, &TeleportController::OnTeleportPerformed);
  // Nothing is aimed at yet: a Teleport before the first cast must not land anywhere.
  RenderLine({});
}

void TeleportController::Update() { AnimateMaterial(); }

void TeleportController::OnDestroy() { OnTeleport.RemoveListener(this, &TeleportController::OnTeleportPerformed); }

void TeleportController::OnTeleportPerformed(Vector3) { RenderLine({}); }

// Keeps only x and z and lands at height 0: (2, 5, 3) becomes (2, 0, 3). The rotation is ignored,
// and OnSnapTeleport is not raised.
void TeleportController::ForceTeleport(Vector3 position, engine::Quaternion) {
  OnTeleport.Invoke(Vector3{position.x, 0, position.z});
  engine::Log::Info("Force teleport");
}

void TeleportController::CastLine() {
  const engine::SceneObject* from = rayTransform ? rayTransform.Get() : &sceneObject();
  const Vector3 origin = from->transform().position();
  const Vector3 forward = from->transform().forward();
  const Vector3 far = origin + forward * _maxDistance;
  engine::RaycastHit hit;
  // First the straight ray. If it meets nothing within _maxDistance, a second ray drops from its
  // far end to look for ground there.
  if (engine::Physics::Raycast(origin, forward, hit, _maxDistance, Mask(_teleportLayer))) {
    if (WallTest(hit, false, origin, far)) return;
    RenderLine({origin, hit.point + hit.normal, hit.point});
    return;
  }
  if (!engine::Physics::Raycast(far, Vector3::down(), hit, kDropLength, Mask(_teleportLayer))) {
    RenderLine({});
    return;
  }
  if (WallTest(hit, true, origin, far)) return;
  RenderLine({origin, FallingControlPoint(hit, far), hit.point});
}

// Returns true when it has drawn the line itself. A surface that does not face straight up is
// treated as a wall: the search steps off it and drops to the floor. A wall hit at (3, 1.5, 0)
// with normal (-1, 0, 0) is searched from (2.8, 1.5, 0), which may land at (2.8, 0, 0). With an
// upward normal or no floor below, it returns false and the caller aims at the hit itself.
bool TeleportController::WallTest(const engine::RaycastHit& hit, bool falling, Vector3 origin, Vector3 far) {
  if (hit.normal == Vector3::up()) return false;
  engine::RaycastHit floor;
  if (!engine::Physics::Raycast(hit.point + hit.normal * kWallOffset, Vector3::down(), floor, kDropLength,
                                Mask(_teleportLayer))) {
    return false;
  }
  const Vector3 control = falling ? FallingControlPoint(floor, far) : floor.point + floor.normal;
  RenderLine({origin, control, floor.point});
  return true;
}

// Bends the line over the ray's far end unless that is too low. Above level ground at height 0, a
// far end at 3 is used as it is, while one at 0.5 gives way to the point 1 above the landing.
Vector3 TeleportController::FallingControlPoint(const engine::RaycastHit& hit, Vector3 far) {
  const Vector3 above = hit.point + hit.normal;
  return far.y > above.y ? far : above;
}

void TeleportController::RenderLine(std::vector<Vector3> points) {
  Show(!points.empty());
  if (points.empty()) return;
  // The stored point and the end of the line are both the snapped one, so the player lands where
  // the marker stands.
  _teleportPoint = GetSnapPoint(points.back());
  points.back() = _teleportPoint;
  if (_lineRenderer) Utils::LineRendererUtils::RenderLine(*_lineRenderer, std::move(points));
  if (_end) _end->transform().SetPosition(_teleportPoint);
}

void TeleportController::Show(bool show) {
  // Kept apart from the renderer's own state, so that Teleport works without a line renderer.
  shown_ = show;
  if (_lineRenderer) _lineRenderer->SetEnabled(show);
  if (_end) _end->SetActive(show);
}

Vector3 TeleportController::GetSnapPoint(Vector3 point) const {
  const engine::SceneObject* best = nullptr;
  float bestDistance = 0;
  for (const auto& ref : _snappingPoints) {
    const engine::SceneObject* candidate = ref.Get();
    if (candidate == nullptr || !candidate->activeInHierarchy()) continue;
    const float distance = Vector3::Distance(candidate->transform().position(), point);
    // The first within reach, then only a strictly closer one: equal distances keep the earlier point.
    if (best == nullptr ? distance < _snapDistance : distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best ? best->transform().position() : point;
}

void TeleportController::Teleport() {
  if (!shown_) return;
  // The copy gives both events the same point even if a listener of the first one aims again.
  const Vector3 point = _teleportPoint;
  OnTeleport.Invoke(point);
  OnSnapTeleport.Invoke(point);
}

void TeleportController::AnimateMaterial() {
  if (!_lineRenderer || !_lineRenderer->enabled()) return;
  std::shared_ptr<engine::Material> material = _lineRenderer->material();
  if (!material) return;
  engine::Vector2 offset = material->mainTextureOffset();
  // Scrolls by time and not by frame: 0.04 for a frame of 0.02 s.
  offset.x -= kScrollPerSecond * engine::Time::deltaTime();
  material->SetMainTextureOffset(offset);
}

}  // namespace KestrionCommons::Vr::Controls
