/*
 * Gathers tagged objects below a parent at the start, then on request plays animations, waits and
 * switches the gathered objects off and on. Start adds to whatever the two lists already hold, and
 * SpawnObjects starts the routine that walks them. The routine reads the lists after its delay, so
 * objects added by then count too.
 */
#include "vr/scripts/object_spawner.h"

#include "engine/core/log.h"
#include "engine/world/animation.h"

namespace {

// Visits parents before children at every depth. includeSelf matters just for the first object,
// since children are passed true.
void Collect(engine::SceneObject& object, const std::string& tag, bool includeSelf, ObjectSpawner::Group& found) {
  if (includeSelf && object.CompareTag(tag)) found.emplace_back(&object);
  for (engine::SceneObject* child : object.transform().children()) Collect(*child, tag, true, found);
}

}  // namespace

void ObjectSpawner::Fields(engine::FieldVisitor& v) {
  v.Field("Parent", Parent);
  v.Field("SpawnDelay", SpawnDelay);
  v.Field("AnimTag", AnimTag);
  v.Field("ObjectsTagToEnable", ObjectsTagToEnable);
  v.Field("ObjectsTagToDisable", ObjectsTagToDisable);
  v.Field("ObjectsToDeactivate", ObjectsToDeactivate);
  v.Field("ObjectsToActivate", ObjectsToActivate);
  v.Field("IgnoreTag", IgnoreTag);
  v.Operation("SpawnObjects", this, &ObjectSpawner::SpawnObjects);
}

void ObjectSpawner::Start() {
  if (!Parent) {
    engine::Log::Error("Careful, assign parent or current parent will be used");
    // An object at the root has no parent. Nothing is collected then, but lists filled beforehand
    // are still switched by Spawn.
    engine::Transform* parent = transform().parent();
    Parent = parent ? &parent->sceneObject() : nullptr;
  }
  if (!Parent) return;
  for (const std::string& tag : ObjectsTagToDisable) {
    Group group;
    Collect(*Parent, tag, true, group);
    // Added once per member, as the scenes were made with it; switching a group off twice does no harm.
    for (std::size_t i = 0; i < group.size(); ++i) ObjectsToDeactivate.push_back(group);
  }
  // Untagged objects carry the empty tag: an empty tag to enable must not match them.
  if (!ObjectsTagToEnable.empty()) Collect(*Parent, ObjectsTagToEnable, false, ObjectsToActivate);
}

void ObjectSpawner::SpawnObjects() { StartRoutine(Spawn()); }

engine::Routine ObjectSpawner::Spawn() {
  for (engine::SceneObject* object : engine::SceneObject::FindGameObjectsWithTag(AnimTag)) {
    if (auto* animation = object->GetComponent<engine::Animation>()) animation->Play();
  }
  co_await engine::Seconds(SpawnDelay);
  for (const Group& group : ObjectsToDeactivate) {
    for (const auto& object : group) {
      // The ignore tag is tested at this moment, not when the groups were built.
      if (object && !object->CompareTag(IgnoreTag)) object->SetActive(false);
    }
  }
  // Runs after the switching off, so an object in both lists ends active.
  for (const auto& object : ObjectsToActivate) {
    if (object) object->SetActive(true);
  }
  co_await engine::NextFrame();
}
