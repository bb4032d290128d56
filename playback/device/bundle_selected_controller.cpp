/*
 * Keeps the tapped object and the list of its clips that a tap may start. SetSelected rebuilds
 * that list from the object's animator, PlayFirstChildAnimation matches hit collider names against
 * it, and PlayAnimation starts the clip on the current selection. A selection has to be made
 * first, because an empty list matches no hit.
 */
#include "playback/device/bundle_selected_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/world/animator.h"

namespace {

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  // The size test comes first because this form of std::equal reads as many characters from b as a
  // has. Only A to Z are folded, so "WALK" equals "Walk" while accented letters must match byte
  // for byte.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

void BundleSelectedController::Awake() {
  // A second controller destroys its whole scene object, not just itself, and returns before it
  // can replace the first.
  if (instance.Get() && instance.Get() != this) {
    engine::Destroy(sceneObject());
    return;
  }
  instance = engine::Ref<BundleSelectedController>(this);
}

void BundleSelectedController::SetSelected(engine::SceneObject* object) {
  currentSelected = engine::Ref<engine::SceneObject>(object);
  if (!object) {
    animations.clear();
    return;
  }
  engine::Log::Info(object->name());
  engine::Animator* animator = object->GetComponentInChildren<engine::Animator>();
  if (!animator) return;
  std::vector<std::string> playable;
  if (const auto& controller = animator->runtimeAnimatorController()) {
    for (const engine::AnimationClip& clip : controller->animationClips()) {
      // Reserved names are dropped whatever their case and repeats are kept once: clips Walk,
      // idle, Door, Door leave just Door.
      const bool reserved = std::any_of(reservedAnimNames.begin(), reservedAnimNames.end(),
                                        [&clip](const std::string& r) { return EqualsIgnoringCase(r, clip.name); });
      if (!reserved && !Contains(playable, clip.name)) playable.push_back(clip.name);
    }
  }
  animations = std::move(playable);
}

bool BundleSelectedController::PlayFirstChildAnimation(const std::vector<engine::RaycastHit>& hits) {
  // The order of the hits decides: the first collider whose name equals a clip, case included,
  // wins and the rest are ignored.
  for (const engine::RaycastHit& hit : hits) {
    const engine::Collider* collider = hit.collider.Get();
    if (collider && Contains(animations, collider->name())) {
      PlayAnimation(collider->name());
      return true;
    }
  }
  return false;
}

void BundleSelectedController::PlayAnimation(const std::string& name) {
  engine::SceneObject* selected = currentSelected.Get();
  if (!selected) return;
  if (engine::Animator* animator = selected->GetComponentInChildren<engine::Animator>()) animator->CrossFade(name, 0);
}

// The clip list is left out because SetSelected derives it from the animator.
void BundleSelectedController::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("currentSelected", currentSelected);
  visitor.Field("reservedAnimNames", reservedAnimNames);
}
