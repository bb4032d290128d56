/*
 * Turns the given points into a drawn line, sampling a curve by nested linear interpolation when
 * there are more than two.
 */
#include "vr/utils/line_renderer_utils.h"

namespace KestrionCommons::Vr::Utils {

using engine::Vector3;

std::vector<Vector3> LineRendererUtils::QuadraticCurve(Vector3 p0, Vector3 p1, Vector3 p2) {
  std::vector<Vector3> curve;
  curve.reserve(kCurveSegments + 1);
  for (int i = 0; i < kCurveSegments; ++i) {
    const float t = static_cast<float>(i) / kCurveSegments;
    // For heights 0, 2, 0 at t = 0.25 the inner steps give 0.5 and 1.5, the outer 0.75.
    curve.push_back(Vector3::Lerp(Vector3::Lerp(p0, p1, t), Vector3::Lerp(p1, p2, t), t));
  }
  // The loop ends at t = 0.99, so the exact end point is added here.
  curve.push_back(p2);
  return curve;
}

void LineRendererUtils::RenderLine(engine::LineRenderer& lineRenderer, std::vector<Vector3> points) {
  if (points.empty()) return;
  if (points.size() > 2) points = QuadraticCurve(points[0], points[1], points[2]);
  lineRenderer.SetPositions(std::move(points));
}

}  // namespace KestrionCommons::Vr::Utils
