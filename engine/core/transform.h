// The scene tree: parents, children and sibling order.
#pragma once

#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// Where a scene object sits in its scene's tree. Position, rotation and scale come with the math.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return *owner_; }
  Transform* parent() const;
  // nullptr makes the object a root of its scene.
  void SetParent(Transform* parent);

  const std::vector<SceneObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // A descendant by names separated by '/', e.g. "a/b/c"; nullptr when there is none.
  Transform* Find(std::string_view path) const;

 private:
  friend class SceneObject;
  friend class Scene;

  SceneObject* owner_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;  // owned
};

}  // namespace engine
