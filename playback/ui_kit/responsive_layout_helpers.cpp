/*
 * Holds two independent components. One keeps a single instance across scenes and classifies width
 * over height at Start; the other, when enabled, gathers the active layout groups and hands them
 * to a routine that toggles them in turn. That routine spans frames, so it tests each reference
 * again after every wait.
 */
#include "playback/ui_kit/responsive_layout_helpers.h"

#include "engine/core/scene_object.h"
#include "engine/ui/screen.h"
#include "playback/ui_kit/responsive_device_controller.h"

namespace KestrionCommons::Utils {

void adjustByAspectRatio::Awake() {
  // Returning here keeps Instance on the first object; a duplicate destroys its whole object, not
  // just this component.
  if (Instance && Instance.Get() != this) {
    engine::Destroy(sceneObject());
    return;
  }
  Instance = engine::Ref<adjustByAspectRatio>(*this);
  engine::DontDestroyOnLoad(sceneObject());
}

void adjustByAspectRatio::Start() {
  deviceIs_android = true;
  // Not short over long: 1920 by 1080 gives about 1.78, well past the 0.7 border.
  aspectRatio = deviceInfoController::ClassNumber(static_cast<float>(engine::Screen::width()) /
                                                  static_cast<float>(engine::Screen::height()));
  if (goResponsive.ListenerCount() > 0) goResponsive.Invoke();
}

void adjustByAspectRatio::Fields(engine::FieldVisitor& v) {
  v.Field("deviceIs_iPhoneX", deviceIs_iPhoneX);
  v.Field("deviceIs_iPad", deviceIs_iPad);
  v.Field("deviceIs_android", deviceIs_android);
  v.Field("deviceIs_iOS", deviceIs_iOS);
  v.Field("aspectRatio", aspectRatio);
}

namespace {

// Active up to `root` by the objects' own flags (while a loaded tree is being switched on, the children's
// hierarchy flags may still be catching up).
bool ActiveUpTo(const engine::SceneObject& object, const engine::SceneObject& root) {
  for (const engine::SceneObject* o = &object; o; o = o->transform().parent() ? &o->transform().parent()->sceneObject() : nullptr) {
    // Tested before the root comparison, so an inactive root gives false as well; parents above
    // the root are not looked at.
    if (!o->activeSelf()) return false;
    if (o == &root) return true;
  }
  return true;
}

}  // namespace

void UpdateRenderLayout::OnEnable() {
  std::vector<engine::Ref<engine::LayoutGroup>> groups;
  for (engine::LayoutGroup* group : sceneObject().GetComponentsInChildren<engine::LayoutGroup>(true)) {
    if (ActiveUpTo(group->sceneObject(), sceneObject())) groups.emplace_back(group);
  }
  StartRoutine(Rebuild(std::move(groups)));
}

// Takes the list by value, since the routine outlives the local vector in OnEnable. Two groups
// take four frame ends.
engine::Routine UpdateRenderLayout::Rebuild(std::vector<engine::Ref<engine::LayoutGroup>> groups) {
  for (const engine::Ref<engine::LayoutGroup>& group : groups) {
    co_await engine::EndOfFrame();
    if (group) group->SetEnabled(false);
    co_await engine::EndOfFrame();
    if (group) group->SetEnabled(true);
  }
}

}  // namespace KestrionCommons::Utils
