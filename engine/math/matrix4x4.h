// 4x4 matrices for world transforms and projections, column-major as OpenGL reads them.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 Translate(const Vector3& t);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& s);
  // Translation * rotation * scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s);
  // OpenGL projections: the view looks down -Z, clip depth from -1 (near) to 1 (far).
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  float operator()(int row, int column) const { return m[column * 4 + row]; }
  float& operator()(int row, int column) { return m[column * 4 + row]; }

  Vector4 operator*(const Vector4& v) const;
  // With the perspective divide.
  Vector3 MultiplyPoint(const Vector3& p) const;
  // Affine only: rotation, scale and translation.
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  Vector3 MultiplyVector(const Vector3& v) const;
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  Matrix4x4 transpose() const;
  // The inverse of an affine matrix (rotation, scale, translation), cheaper than the general one.
  Matrix4x4 AffineInverse() const;
  // The general inverse; identity when the matrix cannot be inverted.
  Matrix4x4 inverse() const;

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
};

}  // namespace engine
