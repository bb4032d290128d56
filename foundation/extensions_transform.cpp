/*
 * Switches, destroys and re-activates scene objects by direct engine calls.
 */
#include "foundation/extensions_transform.h"

namespace KestrionCommons::Utils::Extensions {

void TransformExtensions::SetAllChildren(engine::Transform& node, bool state) {
  // Walks a copy of the list, because callbacks run by SetActive could add or remove children of
  // this node during the loop.
  const std::vector<engine::SceneObject*> children = node.children();
  for (engine::SceneObject* child : children) child->SetActive(state);
}

void TransformExtensions::DestroyAllChildren(engine::Transform& node) {
  const std::vector<engine::SceneObject*> children = node.children();
  for (engine::SceneObject* child : children) engine::Destroy(*child);
}

void SceneObjectExtensions::ResetState(engine::SceneObject& object, bool value) {
  object.SetActive(false);
  object.SetActive(value);
}

}  // namespace KestrionCommons::Utils::Extensions
