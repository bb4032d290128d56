/*
 * Turns clicks and touches into a selected object and a played clip. Update casts a ray from the
 * pointer; RayDetection picks the object, stores it here and passes it to
 * BundleSelectedController, then hands over the other hits so that a part's clip can start. The
 * two controllers find each other through a shared instance, and without a selection controller
 * only the stored object changes.
 */
#include "playback/device/scene_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/world/camera.h"
#include "playback/device/bundle_selected_controller.h"
#include "playback/orvo_player_scenes_manager.h"

void SceneController::Awake() {
  if (instance.Get() && instance.Get() != this) {
    engine::Destroy(sceneObject());
    return;
  }
  instance = engine::Ref<SceneController>(this);
}

void SceneController::Start() {
  // Done in Start because the selection controller sets its instance in its own Awake.
  if (BundleSelectedController* selection = BundleSelectedController::Instance()) {
    selection->SetSelected(objectSelected.Get());
  }
}

void SceneController::SetObjectSelected(engine::SceneObject* object) {
  objectSelected = engine::Ref<engine::SceneObject>(object);
  if (BundleSelectedController* selection = BundleSelectedController::Instance()) selection->SetSelected(object);
}

void SceneController::Update() {
  if (FixedButton* back = backbutton.Get(); back && back->Pressed) {
    if (auto* manager = engine::FindObjectOfType<OrvoPlayerScenesManager>()) manager->gobacktoorvoplayer();
  }
  if (engine::Input::GetMouseButtonDown(0)) RayDetection(engine::Input::mousePosition());
  if (engine::Input::touchCount() > 0) RayDetection(engine::Input::GetTouch(0).position);
}

void SceneController::RayDetection(engine::Vector2 screenPoint) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
  const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(ray, 100);
  engine::SceneObject* candidate = nullptr;
  std::vector<engine::RaycastHit> parts;
  for (const engine::RaycastHit& hit : hits) {
    engine::Collider* collider = hit.collider.Get();
    if (!collider) continue;
    // A collider with exactly this name stands for its parent object, and if several are hit the
    // last in the list wins. Other hits count as parts, except those with PlaneInfinite anywhere
    // in their name.
    if (collider->name() == "collider") {
      candidate = &collider->sceneObject();
    } else if (collider->name().find("PlaneInfinite") == std::string::npos) {
      parts.push_back(hit);
    }
  }
  if (candidate) {
    engine::Transform* parent = candidate->transform().parent();
    engine::SceneObject* object = parent ? &parent->sceneObject() : nullptr;
    // A touch casts again on every update while it lasts, so comparing first avoids rebuilding the
    // clip list for the same object.
    if (object && object != ObjectSelected()) SetObjectSelected(object);
  } else {
    engine::SceneObject* inside = nullptr;
    // With no such collider hit, the ray may have started inside one, so the boxes of the known
    // objects are tested against its origin. The first match ends both loops.
    for (const auto& entry : objectsInScene) {
      engine::SceneObject* object = entry.Get();
      if (!object) continue;
      for (engine::SceneObject* child : object->transform().children()) {
        auto* box = child->name() == "collider" ? child->GetComponent<engine::BoxCollider>() : nullptr;
        if (box && box->bounds().Contains(ray.origin)) {
          engine::Log::Info("point is inside collider " + object->name());
          inside = object;
          break;
        }
      }
      if (inside) break;
    }
    // When no box contains the origin this passes null, which clears the selection and its clips.
    SetObjectSelected(inside);
  }
  // Parts come after the selection, so names are matched against the clips of the newly chosen
  // object. A tap that cleared the selection therefore plays nothing.
  if (!parts.empty()) {
    if (BundleSelectedController* selection = BundleSelectedController::Instance()) selection->PlayFirstChildAnimation(parts);
  }
}

void SceneController::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("objectsInScene", objectsInScene);
  visitor.Field("backbutton", backbutton);
  visitor.Field("objectSelected", objectSelected);
}
