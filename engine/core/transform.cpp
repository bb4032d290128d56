/*
 * Stores only the local pose and derives the world matrix from it on demand. Setters mark the
 * local matrix and the poses below as stale, and the next read rebuilds what it needs through the
 * parents. World-space setters convert into the parent's space and end in the local setters, so
 * staleness is handled there alone.
 */
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

void Transform::Invalidate() {
  if (worldDirty_) return;  // everything below a stale pose is stale already
  worldDirty_ = true;
  for (SceneObject* child : children_) child->transform().Invalidate();
}

void Transform::UpdateWorldMatrix() const {
  if (localDirty_) {
    local_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    localDirty_ = false;
  }
  // Reading the parent's matrix refreshes stale ancestors first. A fresh pose therefore never sits
  // below a stale one, which the early return in Invalidate depends on.
  localToWorld_ = parent_ ? parent_->transform().localToWorldMatrix() * local_ : local_;
  worldDirty_ = false;
  ++worldVersion_;
}

void Transform::SetLocalPosition(Vector3 position) {
  localPosition_ = position;
  localDirty_ = true;
  Invalidate();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  // Normalizing here keeps rounding errors from building up over repeated turns.
  localRotation_ = rotation.normalized();
  localDirty_ = true;
  Invalidate();
}

void Transform::SetLocalPose(const Transform& other) {
  localPosition_ = other.localPosition_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
  localDirty_ = true;
  Invalidate();
}

void Transform::SetLocalScale(Vector3 scale) {
  localScale_ = scale;
  localDirty_ = true;
  Invalidate();
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->transform().rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
  const Matrix4x4& m = localToWorldMatrix();
  Quaternion unturn = Quaternion::Inverse(rotation());
  // Turning each matrix column back leaves its scale on its own axis. With a 90 degree turn about
  // Z and an x scale of 2, the first column (0, 2, 0) turns back to (2, 0, 0), giving x = 2.
  return {(unturn * Vector3{m.m[0], m.m[1], m.m[2]}).x, (unturn * Vector3{m.m[4], m.m[5], m.m[6]}).y,
          (unturn * Vector3{m.m[8], m.m[9], m.m[10]}).z};
}

void Transform::SetPosition(Vector3 position) {
  SetLocalPosition(parent_ ? parent_->transform().InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->transform().rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
  Quaternion turn = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
  Quaternion turn = Quaternion::AngleAxis(angle, axis);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
  Quaternion turn = Quaternion::AngleAxis(angle, axis);
  // Turns the offset from the point: from (3, 0, 0), half a turn about Y through (1, 0, 0) ends at
  // (-1, 0, 0).
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  Vector3 direction = worldPosition - position();
  if (direction.sqrMagnitude() < 1e-12f) return;  // already there: no direction to face
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* at = this; at; at = at->parent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

}  // namespace engine
