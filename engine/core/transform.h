// The scene tree and where each object sits in the world: parents, children, sibling order and poses.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class SceneObject;

enum class Space { World, Self };

// Where a scene object sits in its scene's tree and in the world. The local pose is relative to the
// parent; world values are computed through the parents and cached until a pose above changes.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return *owner_; }
  Transform* parent() const;
  // nullptr makes the object a root of its scene. With `worldPositionStays` the object keeps its world
  // pose (its local pose changes), else it keeps its local pose (and moves with the new parent).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& ancestor) const;

  const std::vector<SceneObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // A descendant by names separated by '/', e.g. "a/b/c"; nullptr when there is none.
  Transform* Find(std::string_view path) const;

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalPosition(Vector3 position);
  void SetLocalRotation(Quaternion rotation);
  void SetLocalScale(Vector3 scale);
  void SetLocalEulerAngles(Vector3 angles) { SetLocalRotation(Quaternion::Euler(angles)); }
  // Another transform's local pose taken over as it is: its rotation is normalized already (copies).
  void SetLocalPose(const Transform& other);

  Vector3 position() const { return localToWorldMatrix().GetPosition(); }
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  // The world scale as far as it is a scale (a skewed parent makes it approximate).
  Vector3 lossyScale() const;
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);
  void SetEulerAngles(Vector3 angles) { SetRotation(Quaternion::Euler(angles)); }
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  // Turns the object so that its forward axis points along `direction`.
  void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }

  const Matrix4x4& localToWorldMatrix() const {
    if (worldDirty_) UpdateWorldMatrix();
    return localToWorld_;
  }
  // Changes whenever the world matrix is worked out anew, so that what is derived from it (a
  // collider's world shape) can be kept until the pose moves. Read it after localToWorldMatrix().
  std::uint32_t worldVersion() const { return worldVersion_; }
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().AffineInverse(); }
  // Points move with position, rotation and scale; directions only turn; vectors turn and scale.
  Vector3 TransformPoint(Vector3 point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }
  Vector3 InverseTransformPoint(Vector3 point) const { return worldToLocalMatrix().MultiplyPoint3x4(point); }
  Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
  Vector3 InverseTransformDirection(Vector3 direction) const { return Quaternion::Inverse(rotation()) * direction; }
  Vector3 TransformVector(Vector3 vector) const { return localToWorldMatrix().MultiplyVector(vector); }
  Vector3 InverseTransformVector(Vector3 vector) const { return worldToLocalMatrix().MultiplyVector(vector); }

  void Translate(Vector3 translation, Space relativeTo = Space::Self);
  // Turns by Euler angles (Z, then X, then Y) about the object's own axes or the world's.
  void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
  // Turns the object's position and rotation about a world axis through `point`.
  void RotateAround(Vector3 point, Vector3 axis, float angle);
  // Points the forward axis at the target with the up axis as close to `worldUp` as it can be.
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

 private:
  friend class SceneObject;
  friend class Scene;

  // Marks this pose and every pose below it as out of date.
  void Invalidate();
  void UpdateWorldMatrix() const;

  // What a change of pose and a read of the world matrix touch comes first and together.
  SceneObject* owner_;
  SceneObject* parent_ = nullptr;
  mutable bool localDirty_ = true;
  mutable bool worldDirty_ = true;
  mutable std::uint32_t worldVersion_ = 0;
  std::vector<SceneObject*> children_;  // owned
  // Both matrices are worked out when first read after a change: the local one after a change of the
  // local pose, the world one after a change here or above.
  mutable Matrix4x4 localToWorld_;
  mutable Matrix4x4 local_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
