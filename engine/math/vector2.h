// Two-component vectors.
#pragma once

#include <cmath>

namespace engine {

// A 2D vector of floats (UI positions, sizes, anchors).
struct Vector2 {
  // Starts at zero, so a default vector equals zero().
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }

  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Multiplies axis by axis: (2, 3) and (4, 5) give (8, 15). Use operator* to scale both axes by
  // one factor.
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }

  // Lets code treat both axes in one loop: 0 is x and any other index is y.
  constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
  // Returns a reference, so v[1] = 5 changes y in place.
  constexpr float& operator[](int axis) { return axis == 0 ? x : y; }

  friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(const Vector2& a, float k) { return {a.x * k, a.y * k}; }
  friend constexpr Vector2 operator/(const Vector2& a, float k) { return {a.x / k, a.y / k}; }
  constexpr Vector2& operator+=(const Vector2& b) { x += b.x; y += b.y; return *this; }
  constexpr Vector2& operator-=(const Vector2& b) { x -= b.x; y -= b.y; return *this; }
  // Exact on both components, unlike Vector3, whose comparison has a tolerance. Results that took
  // different arithmetic paths may therefore differ here.
  friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};

}  // namespace engine
