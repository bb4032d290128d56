#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/data/fields_copy.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/world/material.h"
#include "engine/world/mesh.h"
#include "engine/world/mesh_renderer.h"
#include "engine/core/transform.h"

namespace KestrionCommons::Utils::Extensions {

class TransformExtensions {
 public:
  static void SetAllChildren(engine::Transform& node, bool state);
  // The children go at the end of the frame.
  static void DestroyAllChildren(engine::Transform& node);

  // A copy of the template's object under `node`, with the template's local placement.
  template <class T>
  static T& InstantiateChild(engine::Transform& node, T& templateComponent) {
    return engine::Instantiate(templateComponent, &node);
  }

  template <class T, class U>
  static void Repopulate(engine::Transform& node, T& templateComponent, const std::vector<U>& items,
                         const std::function<void(T&, const U&)>& action) {
    DestroyAllChildren(node);
    for (const U& item : items) {
      T& clone = InstantiateChild(node, templateComponent);
      if (action) action(clone, item);
    }
  }

  // One clone per frame, after the existing children. Stops when the node or the template is destroyed.
  template <class T, class U>
  static engine::Routine Repopulating(engine::Transform& node, T& templateComponent, std::vector<U> items,
                                      std::function<void(T&, const U&)> action) {
    return RepopulatingFrom<T, U>(engine::Ref<engine::SceneObject>(node.sceneObject()), engine::Ref<T>(templateComponent),
                                  std::move(items), std::move(action));
  }

 private:
  // Handles, not references: the walk spans frames.
  template <class T, class U>
  static engine::Routine RepopulatingFrom(engine::Ref<engine::SceneObject> parent, engine::Ref<T> source,
                                          std::vector<U> items, std::function<void(T&, const U&)> action) {
    for (const U& item : items) {
      if (!parent || !source) co_return;
      T& clone = InstantiateChild(parent->transform(), *source);
      if (action) action(clone, item);
      co_await engine::NextFrame();
    }
  }
};

class SceneObjectExtensions {
 public:
  // Off, then as asked: the components see a fresh activation.
  static void ResetState(engine::SceneObject& object, bool value);

  // Materials in the order they were first met, each with the triangle indices drawn with it.
  using MaterialMap = std::vector<std::pair<std::shared_ptr<engine::Material>, std::vector<std::int32_t>>>;

  // Replaces the meshes under the root by one combined mesh per group of at most 65534 vertices, each on
  // a new child of the root that draws and collides with it; the former children go.
  static void CombineMeshes(engine::SceneObject& root);
  static std::shared_ptr<engine::Mesh> GetCombinedMeshes(const std::vector<engine::MeshRenderer*>& renderers,
                                                         engine::SceneObject& target);
  static void MergeMeshInto(const engine::Mesh* mesh, const std::vector<std::shared_ptr<engine::Material>>& materials,
                            const engine::Matrix4x4& matrix, std::vector<engine::Vector3>& vertices,
                            std::vector<engine::Vector3>& normals, std::vector<engine::Vector2>& uv1s,
                            std::vector<engine::Vector2>& uv2s, MaterialMap& materialMap);
};

}  // namespace KestrionCommons::Utils::Extensions

namespace KRCommonLib {

class TransformExtensions {
 public:
  template <class T>
    requires std::is_base_of_v<engine::Component, T>
  static T& Instantiate(engine::Transform& parent, T& templateComponent) {
    return engine::Instantiate(templateComponent, &parent);
  }
  static engine::SceneObject& Instantiate(engine::Transform& parent, engine::SceneObject& templateObject) {
    return engine::Instantiate(templateObject, &parent);
  }
  static void DestroyAllChildren(engine::Transform& parent) {
    KestrionCommons::Utils::Extensions::TransformExtensions::DestroyAllChildren(parent);
  }

  // The item comes first here.
  template <class T, class U>
  static void Repopulate(engine::Transform& parent, const std::vector<T>& items, U& templateComponent,
                         const std::function<void(const T&, U&)>& action, bool keepChildren) {
    if (!keepChildren) DestroyAllChildren(parent);
    for (const T& item : items) {
      U& clone = Instantiate(parent, templateComponent);
      if (action) action(item, clone);
    }
  }
};

}  // namespace KRCommonLib
