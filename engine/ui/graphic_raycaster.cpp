/*
 * Finds the graphics of world-space canvases that a ray meets, and the camera a canvas's events
 * come through. The ray is intersected with the plane of each root canvas concerned, the meeting
 * point is converted to canvas units, and the UI system's drawn graphics are tested against that
 * point in two dimensions.
 */
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/system.h"
#include "engine/world/camera.h"

namespace engine {

namespace {

// Where the ray meets one root canvas's plane.
struct PlaneHit {
  const Canvas* canvas = nullptr;
  bool hit = false;
  Vector3 point;
  float distance = 0;
  Vector2 canvasPoint;
};

// Plane intersection: with the ray at z 0 along +z and the canvas at z 2 facing the same way,
// facing is 1 and distance 2.
PlaneHit HitCanvasPlane(const Canvas& canvas, const Ray& ray, float maxDistance) {
  PlaneHit result;
  result.canvas = &canvas;
  const Transform& t = canvas.transform();
  Vector3 normal = t.forward();
  float facing = Vector3::Dot(ray.direction, normal);
  const auto* raycaster = canvas.GetComponent<GraphicRaycaster>();
  bool ignoreBack = raycaster == nullptr || raycaster->ignoreReversedGraphics;
  // A ray almost parallel to the plane would divide by nearly zero. Negative facing means the ray
  // comes from behind; a canvas without a raycaster refuses that too.
  if (std::fabs(facing) < 1e-6f || (ignoreBack && facing < 0)) return result;
  float distance = Vector3::Dot(t.position() - ray.origin, normal) / facing;
  if (distance < 0 || distance > maxDistance) return result;
  result.hit = true;
  result.point = ray.GetPoint(distance);
  result.distance = distance;
  Vector3 local = t.InverseTransformPoint(result.point);
  // The local point is relative to the canvas's pivot; the added origin moves it to the
  // coordinates the layout uses.
  result.canvasPoint = Vector2{local.x, local.y} + ComputeSpaceOf(canvas.sceneObject()).origin;
  return result;
}

}  // namespace

Camera* GraphicRaycaster::eventCamera() const {
  const auto* canvas = sceneObject().GetComponentInParent<Canvas>();
  if (canvas == nullptr) return nullptr;
  // An assigned world camera wins in every render mode, overlay included.
  if (Camera* camera = canvas->worldCamera.Get()) return camera;
  return canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay ? nullptr : Camera::main();
}

void GraphicRaycaster::Fields(FieldVisitor& v) { v.Field("ignoreReversedGraphics", ignoreReversedGraphics); }

std::vector<WorldCanvasHit> RaycastWorldCanvases(const UiSystem& ui, const Ray& ray, float maxDistance) {
  std::vector<PlaneHit> planes;
  // Intersects each root canvas once and remembers misses as well. It returns a copy because a
  // later push_back may move the elements.
  auto planeOf = [&](const Canvas& canvas) {
    for (const PlaneHit& p : planes) {
      if (p.canvas == &canvas) return p;
    }
    planes.push_back(HitCanvasPlane(canvas, ray, maxDistance));
    return planes.back();
  };
  std::vector<WorldCanvasHit> hits;
  for (const DrawnGraphic& d : ui.drawn()) {
    if (d.screenSpace || !d.raycastable || !d.blocksRaycasts || !d.graphic->raycastTarget) continue;
    PlaneHit plane = planeOf(*d.canvas->rootCanvas());
    if (!plane.hit || !ui.Hits(d, plane.canvasPoint)) continue;
    // The hit points into the drawn list and must not outlive it.
    hits.push_back({&d, plane.point, plane.distance, plane.canvasPoint});
  }
  // Graphics of one root canvas share the remembered distance exactly, so the float comparison
  // leaves their order to layer, sorting order and draw index, topmost first.
  std::stable_sort(hits.begin(), hits.end(), [](const WorldCanvasHit& a, const WorldCanvasHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.graphic->layerIndex != b.graphic->layerIndex) return a.graphic->layerIndex > b.graphic->layerIndex;
    if (a.graphic->sortingOrder != b.graphic->sortingOrder) return a.graphic->sortingOrder > b.graphic->sortingOrder;
    return a.graphic->drawIndex > b.graphic->drawIndex;
  });
  return hits;
}

}  // namespace engine
