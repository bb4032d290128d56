// Drawing a line through points, bent into a quadratic curve when three points are given.
#pragma once

#include <vector>

#include "engine/math/vector3.h"
#include "engine/world/line_renderer.h"

namespace KestrionCommons::Vr::Utils {

class LineRendererUtils {
 public:
  static constexpr int kCurveSegments = 100;

  // Nothing for no points; with more than two, the curve through the first three; else the points as given.
  static void RenderLine(engine::LineRenderer& lineRenderer, std::vector<engine::Vector3> points);
  // The quadratic Bezier curve from p0 to p2 pulled towards p1: 100 points at t = i / 100, then p2 itself.
  static std::vector<engine::Vector3> QuadraticCurve(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2);
};

}  // namespace KestrionCommons::Vr::Utils
