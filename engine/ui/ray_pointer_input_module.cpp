/*
 * Drives one UI pointer from a ray. Each Process casts the ray at world-space canvases, writes the
 * first hit into data_ and hands the result to PointerProcessor for enter, exit, press and drag.
 * data_, wasPressed_ and positionSeen_ last from one call to the next: movement and the down and
 * up edges are differences from the previous Process, so it should run once a frame.
 */
#include "engine/ui/ray_pointer_input_module.h"

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/pointer_processor.h"
#include "engine/ui/system.h"
#include "engine/world/camera.h"
#include "engine/xr/xr_device.h"
#include "engine/xr/xr_system.h"

namespace engine {

int RayPointerInputModule::pointerId() const {
  if (source == RaySource::Gaze) return -10;
  return hand == XRNode::LeftHand ? -11 : -12;
}

std::optional<Ray> RayPointerInputModule::PointerRay() const {
  if (source == RaySource::Gaze) {
    const Camera* camera = Camera::main();
    if (camera == nullptr) return std::nullopt;
    return Ray(camera->transform().position(), camera->transform().forward());
  }
  std::optional<Pose> pose = XRDevice::GetNodeWorldPose(hand);
  if (!pose) return std::nullopt;
  return Ray(pose->position, pose->rotation * Vector3::forward());
}

void RayPointerInputModule::Process() {
  EventSystem* system = eventSystem();
  if (system == nullptr) return;
  XRSystem::Current().Sync();  // this frame's poses, also when the UI runs before the XR step
  data_.pointerId = pointerId();
  std::optional<Ray> ray = PointerRay();
  SceneObject* over = nullptr;
  // Cleared before the cast, so a frame without a hit reports no hit point instead of the last
  // one.
  hitPoint_.reset();
  if (ray) {
    std::vector<WorldCanvasHit> hits = RaycastWorldCanvases(UiSystem::Current(), *ray, maxDistance);
    if (!hits.empty()) {
      const WorldCanvasHit& hit = hits.front();
      over = &hit.graphic->graphic->sceneObject();
      hitPoint_ = hit.worldPosition;
      // Pixel-based thresholds (drags) see the hit where the event camera shows it.
      const auto* raycaster = hit.graphic->canvas->rootCanvas()->GetComponent<GraphicRaycaster>();
      const Camera* camera = raycaster ? raycaster->eventCamera() : Camera::main();
      Vector2 position = camera ? Vector2(camera->WorldToScreenPoint(hit.worldPosition)) : hit.canvasPoint;
      // The first hit after a miss has no earlier position to compare with, so its delta is zero
      // and the pointer does not appear to jump.
      data_.delta = positionSeen_ ? position - data_.position : Vector2{};
      data_.position = position;
      positionSeen_ = true;
    }
  }
  if (over == nullptr) {
    data_.delta = {};
    positionSeen_ = false;
  }
  data_.pointerCurrentRaycast = Ref<SceneObject>(over);
  // Without a ray the trigger counts as released: if tracking is lost while it is held, pressed is
  // false and wasPressed_ true, which gives one up with over null. When the ray returns with the
  // trigger still held, that is a new down.
  bool pressed = ray && XRDevice::GetController(hand).IsPressed(XRButton::Trigger);
  bool down = pressed && !wasPressed_;
  bool up = !pressed && wasPressed_;
  wasPressed_ = pressed;
  // A ray that appears with the trigger held enters before it presses.
  if (down) PointerProcessor::ExitAndEnter(data_, over);
  PointerProcessor::ProcessButtonPointer(*system, data_, over, down, up, pressed);
  // What the ray selected takes the keyboard, as under the screen pointer.
  if (SceneObject* selected = system->currentSelectedGameObject()) {
    Execute<IUpdateSelectedHandler>(selected, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
  }
}

bool RayPointerInputModule::IsPointerOverGameObject(int id) const { return id == pointerId() && data_.pointerEnter.IsAlive(); }

void RayPointerInputModule::Fields(FieldVisitor& v) {
  v.Field("source", source);
  v.Field("hand", hand);
  v.Field("maxDistance", maxDistance);
}

}  // namespace engine
