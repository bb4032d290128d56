// Scene objects: name, active flag, tag, layer, transform and components.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/per_class.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

// The component as a T, or null. What a class of component is to T is remembered per class, as the
// distance from its Component part to its T part (the same for every object of the class): a dynamic_cast
// walks the class tree, and layouts ask every row's components for their kind each frame. The memory is
// one per class, not per thread: thread-local caches add up to more than a thread with a small fixed
// stack (SDL's sound thread) can hold, and it fails to start.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    const std::type_info& type = typeid(*c);
    if constexpr (requires { static_cast<T*>(c); }) {
      if (&type == &typeid(T)) return static_cast<T*>(c);
    }
    constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    static constinit PerClass<std::ptrdiff_t, 128> known;
    auto* const base = reinterpret_cast<char*>(c);
    const std::ptrdiff_t offset = known.Get(type, [&] {
      T* cast = dynamic_cast<T*>(c);
      return cast != nullptr ? reinterpret_cast<char*>(cast) - base : kNotA;
    });
    return offset == kNotA ? nullptr : reinterpret_cast<T*>(base + offset);
  }
}

// A named node of a scene: an active flag, a place in the tree and the components attached to it.
// Its scene (or parent) owns it; it owns its children and components.
class SceneObject : public Object {
 public:
  ~SceneObject() override;

  std::string tag;
  int layer = 0;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  std::string TypeName() const override { return "SceneObject"; }

  // Awake runs at once when the object is active in the hierarchy, else on its first activation.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto* component = new T(std::forward<Args>(args)...);
    component->hasUpdate_ = !KeepsBaseUpdate<T>();
    component->hasLateUpdate_ = !KeepsBaseLateUpdate<T>();
    component->hasFixedUpdate_ = !KeepsBaseFixedUpdate<T>();
    Attach(component);
    return *component;
  }

  template <class T>
  T* GetComponent() const {
    for (Component* c : components_) {
      if (auto* found = ComponentAs<T>(c)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (Component* c : components_) {
      if (auto* t = ComponentAs<T>(c)) found.push_back(t);
    }
    return found;
  }
  // This object first, then its children depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* found = GetComponent<T>()) return found;
    for (SceneObject* child : transform_.children()) {
      if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parentObject()) {
      if (auto* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<Component*>& components() const { return components_; }
  // Moves on whenever a child comes, goes, moves among its siblings or turns on or off, and whenever one
  // of a child's components comes, goes or is switched: what is read of the children keeps until then.
  std::uint32_t childrenStamp() const { return childrenStamp_; }

  SceneObject& CreateChild(std::string name);
  // Makes room for this many components and children in all, so a copy of a known object grows its
  // lists once.
  void Reserve(std::size_t components, std::size_t children) {
    components_.reserve(components);
    transform_.children_.reserve(children);
  }

  // The first active object of the loaded scenes with the tag (scene order, then depth first), or null.
  static SceneObject* FindWithTag(std::string_view tag);
  static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);
  bool CompareTag(std::string_view other) const { return tag == other; }

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (Component* c : components_) {
      if (auto* t = ComponentAs<T>(c)) found.push_back(t);
    }
    for (SceneObject* child : transform_.children()) child->CollectInChildren(found, includeInactive);
  }

 protected:
  void DestroyNow() override;
  void MarkForDestroy() override;

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class Engine;
  friend void DontDestroyOnLoad(SceneObject&);

  class DestroyLists;

  SceneObject(std::string name, Scene& scene);

  // Whether T still has Component's empty frame calls. An override the engine cannot see
  // (not public) counts as one, so the component is called.
  template <class T>
  static constexpr bool KeepsBaseUpdate() {
    if constexpr (requires { &T::Update; }) {
      return std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    } else {
      return false;
    }
  }
  template <class T>
  static constexpr bool KeepsBaseLateUpdate() {
    if constexpr (requires { &T::LateUpdate; }) {
      return std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    } else {
      return false;
    }
  }
  template <class T>
  static constexpr bool KeepsBaseFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; }) {
      return std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    } else {
      return false;
    }
  }
  SceneObject* parentObject() const { return transform_.parent_; }
  void TouchParent() {
    if (transform_.parent_) ++transform_.parent_->childrenStamp_;
  }
  void Attach(Component* component);
  void Detach(Component& component);
  void PropagateActive(bool activeInHierarchy);
  void SetSceneRecursive(Scene* scene);
  void CollectTree(std::vector<SceneObject*>& tree);

  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  std::uint32_t childrenStamp_ = 0;
  Scene* scene_;
  Transform transform_{*this};
  std::vector<Component*> components_;  // owned
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

// Components added while a batch lives get their Awake and OnEnable when the outermost batch ends,
// in the order they were added, so a builder can set their values first. Scene builders run in one.
class CreationBatch {
 public:
  CreationBatch();
  ~CreationBatch();
  CreationBatch(const CreationBatch&) = delete;
  CreationBatch& operator=(const CreationBatch&) = delete;
};

}  // namespace engine
