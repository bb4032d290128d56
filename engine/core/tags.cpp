/*
 * Finds active objects by tag, walking the loaded scenes in order and each tree depth first,
 * parents before children. Both public lookups share this walk; the single one ends it at the
 * first match.
 */
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {

// Stops at the first match unless `all`.
void CollectTagged(SceneObject& object, std::string_view tag, bool all, std::vector<SceneObject*>& found) {
  // An inactive object hides its whole branch, so its children need no visit.
  if (!object.activeInHierarchy()) return;
  if (object.tag == tag) {
    found.push_back(&object);
    if (!all) return;
  }
  for (SceneObject* child : object.transform().children()) {
    if (!all && !found.empty()) return;
    CollectTagged(*child, tag, all, found);
  }
}

std::vector<SceneObject*> FindTagged(std::string_view tag, bool all) {
  std::vector<SceneObject*> found;
  // Objects start with an empty tag, so without this check an empty query would match every
  // untagged one.
  if (tag.empty()) return found;
  for (Scene* scene : SceneManager::LoadedScenes()) {
    for (SceneObject* root : scene->GetRootObjects()) {
      if (!all && !found.empty()) return found;
      CollectTagged(*root, tag, all, found);
    }
  }
  return found;
}

}  // namespace

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
  std::vector<SceneObject*> found = FindTagged(tag, false);
  return found.empty() ? nullptr : found.front();
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(std::string_view tag) { return FindTagged(tag, true); }

}  // namespace engine
