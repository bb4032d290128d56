// The map view: a projected grid backdrop, tappable markers, and pan, pinch and wheel zoom.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/texture.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "phone/map/map_backdrop.h"
#include "phone/map/map_projection.h"

namespace OrvoMobilePlayer::UI::Maps {

// One marker. Its picture's anchor point (0..1 from the bottom left; the bottom centre by default) sits
// on its position; it is drawn kMarkerHeight units high times its scale.
class MapMarker {
 public:
  static constexpr float kMarkerHeight = 64;

  std::shared_ptr<engine::Texture> picture;
  GeoPoint position;
  engine::Vector2 anchor{0.5f, 0};
  float scale = 1;
  std::map<std::string, bool> values;
  std::function<void()> onTap;

  bool GetValue(const std::string& key) const;
};

// Where the device is. Nothing here can locate a desktop, so the position is whatever was set (a test's
// script, or none); the marker's look is scene data, with a drawn dot when none is set.
class LocationService : public engine::Component {
 public:
  std::shared_ptr<engine::Texture> markerTexture;
  float markerScale = 1;

  const std::optional<GeoPoint>& position() const { return position_; }
  void SetScriptedPosition(std::optional<GeoPoint> position) { position_ = position; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  std::optional<GeoPoint> position_;
};

class MapView : public engine::Component,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler,
                public engine::IScrollHandler {
 public:
  // The start view (scene data).
  double longitude = 0;
  double latitude = 0;
  int zoom = 3;
  engine::Ref<LocationService> locationService;
  BackdropStyle style;

  GeoPoint Centre() const { return centre_; }
  int Zoom() const { return zoom_; }
  void SetCenterAndZoom(GeoPoint centre, int zoom);

  std::shared_ptr<MapMarker> CreateMarker(std::shared_ptr<engine::Texture> picture, GeoPoint position, float scale,
                                          std::function<void()> onTap) const;
  void AddMarker(std::shared_ptr<MapMarker> marker);
  void RemoveAllMarkers();
  const std::vector<std::shared_ptr<MapMarker>>& markers() const { return markers_; }
  std::shared_ptr<MapMarker> FindMarker(const std::function<bool(const MapMarker&)>& match) const;
  // The object that shows the marker (its button takes the tap), or null.
  engine::SceneObject* ViewOf(const MapMarker& marker) const;
  // Draws the backdrop and places the markers now rather than at the end of the frame.
  void Redraw();

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnScroll(engine::PointerEventData& e) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  struct Shown {
    std::shared_ptr<MapMarker> marker;
    engine::Ref<engine::SceneObject> view;
    std::shared_ptr<engine::Texture> picture;  // the one its sprite was made from
  };
  struct Drawn {
    GeoPoint centre;
    int zoom = 0;
    engine::Vector2 size;
    friend bool operator==(const Drawn&, const Drawn&) = default;
  };

  void ShowLocation();
  void PlaceMarkers();
  void DrawBackdrop();
  float UnitsPerScreenPixel() const;
  void Pinch();

  GeoPoint centre_;
  int zoom_ = 3;
  std::vector<std::shared_ptr<MapMarker>> markers_;
  std::vector<Shown> shown_;
  std::shared_ptr<MapMarker> locationMarker_;
  engine::Ref<engine::RawImage> backdrop_;
  engine::Ref<engine::SceneObject> layer_;
  std::optional<Drawn> drawn_;
  std::map<int, engine::Vector2> fingers_;  // pointers down on the map, by id
  float pinchStart_ = 0;
  int made_ = 0;
};

}  // namespace OrvoMobilePlayer::UI::Maps
