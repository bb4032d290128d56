// UI sorting layers and the drawing order of canvases.
#pragma once

#include <cstdint>
#include <typeinfo>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/extension.h"
#include "engine/core/object.h"
#include "engine/core/per_class.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_metrics.h"
#include "engine/math/vector2.h"

namespace engine {

class Engine;
class Graphic;
class TextGraphic;
class Canvas;
class SceneObject;
class Component;
class EventSystem;

// A sorting layer of the UI; canvases of a later layer draw over those of an earlier one.
struct SortingLayer {
  int id = 0;
  std::string name;
};

// A graphic as the last canvas update saw it.
struct DrawnGraphic {
  Graphic* graphic;
  Canvas* canvas;       // the canvas that draws it (nested or root)
  Rect screenRect;      // screen pixels, before its turn
  Vector2 pivot;        // the screen point it is turned about
  float rotation;       // radians counter-clockwise (0 for most)
  Rect clip;            // the masks above it, screen pixels
  bool clipped;         // whether `clip` applies
  float alpha;          // canvas groups' alpha times the graphic's own
  bool blocksRaycasts;  // canvas groups allow hitting it
  bool raycastable;     // a raycaster serves its canvas
  int layerIndex;       // position of its canvas's sorting layer
  int sortingOrder;
  int drawIndex;        // later draws over earlier
  bool screenSpace;     // under a screen-space canvas (world-space canvases take no screen pointer)
  int mask;             // the innermost shaped or turned mask above it (an index of masks()), -1 none
  bool showsColour;     // false for a mask's graphic that only gives the mask its shape

  // The screen point as it lies in the unturned `screenRect`.
  Vector2 Unturn(Vector2 point) const {
    return rotation == 0 ? point : pivot + RectSpace::Turn(point - pivot, -rotation);
  }
  // The screen's axis-aligned bounds of the turned rectangle.
  Rect Bounds() const {
    if (rotation == 0) return screenRect;
    RectSpace space;
    space.local = {screenRect.x - pivot.x, screenRect.y - pivot.y, screenRect.width, screenRect.height};
    space.origin = pivot;
    space.rotation = rotation;
    return space.Screen();
  }
};

// A mask that a rectangle clip cannot stand for: turned, or shaped by its image's picture. Drawing
// clips to it with the stencil; rays take its (turned) rectangle.
struct ShapedMask {
  Rect screenRect;  // before its turn, as for a drawn graphic
  Vector2 pivot;
  float rotation;
  int graphic;  // the drawn graphic whose shape it is (an index of drawn()), -1 its rectangle
  int parent;   // the shaped mask above it, -1 none
};

// The UI of one engine: screen size, sorting layers, canvas updates (layout, then what is drawn where)
// and the event system's input modules at the start of each frame.
class UiSystem : public EngineExtension {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  static UiSystem& Current();

  Vector2 screenSize() const { return screen_; }
  void SetScreenSize(Vector2 size) { screen_ = size; }
  float dpi() const { return dpi_; }
  void SetDpi(float dpi) { dpi_ = dpi; }
  // Real text sizes for layout (the window's fonts); null keeps the estimates.
  TextMetrics* textMetrics() const { return textMetrics_.get(); }
  void SetTextMetrics(std::shared_ptr<TextMetrics> metrics) { textMetrics_ = std::move(metrics); }

  const std::vector<SortingLayer>& sortingLayers() const { return layers_; }
  void SetSortingLayers(std::vector<SortingLayer> layers) { layers_ = std::move(layers); }
  int SortingLayerIndex(int id) const;

  // Lays out every canvas and records what it draws, in draw order.
  void UpdateCanvases();
  // The number of the canvas update running now, 0 between updates.
  std::uint64_t updateInProgress() const { return updateInProgress_; }
  const std::vector<DrawnGraphic>& drawn() const { return drawn_; }
  const std::vector<ShapedMask>& masks() const { return masks_; }
  // Whether a ray at the point (screen pixels, or a world canvas's units) meets the graphic inside its masks.
  bool Hits(const DrawnGraphic& drawn, Vector2 point) const;
  // The graphics under a screen point that accept rays, topmost first (the last canvas update's state).
  std::vector<const DrawnGraphic*> Raycast(Vector2 screenPoint) const;
  // The texts the screen shows now (non-empty, visible, not masked away), in draw order.
  std::vector<const DrawnGraphic*> VisibleTexts(const Canvas* only = nullptr);

  void PreFrame() override;
  void Draw() override;

  // The event systems that are enabled, the first being current.
  void AddEventSystem(EventSystem& system);
  void RemoveEventSystem(EventSystem& system);
  EventSystem* currentEventSystem() const;

 private:
  struct VisitState;
  enum class Role : unsigned char { None, Rect, Graphic, Canvas, Layout, Fitter, Group, Raycaster, Mask };
  // What a component is to the canvas update, by its class (remembered per class: casts are dear).
  Role RoleOf(const Component& component);
  void VisitRoot(Canvas& canvas);
  void Visit(SceneObject& object, const VisitState& parent, bool isRoot);
  static bool OutOfView(const VisitState& parent, const RectTransform& rt);
  void FindCanvases(SceneObject& object);
  static bool ShapesMask(const Graphic& graphic);

  Vector2 screen_{1080, 1920};
  float dpi_ = 160;
  std::vector<SortingLayer> layers_{{0, "Default"}, {1, "UI"}};
  std::vector<DrawnGraphic> drawn_;
  std::vector<ShapedMask> masks_;
  int drawCounter_ = 0;
  std::vector<Ref<EventSystem>> systems_;
  std::uint64_t updates_ = 0;
  std::uint64_t updateInProgress_ = 0;
  // Each frame asks for the role of every component in view.
  PerClass<Role, 128> roles_;
  std::shared_ptr<TextMetrics> textMetrics_;
};

}  // namespace engine
