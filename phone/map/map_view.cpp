/*
 * Keeps a view's centre, zoom and markers, and brings the picture on screen in line with them once
 * a frame. Input handlers and callers only change that state; LateUpdate then refreshes the
 * device's marker, redraws the backdrop if the view changed, and positions every marker view.
 * Markers are shared data objects, and shown_ pairs each with the scene object that displays it,
 * so editing a marker is enough to change its picture, size or place on the next redraw.
 */
#include "phone/map/map_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/ui/selectable.h"
#include "phone/map/pin_picture.h"

namespace OrvoMobilePlayer::UI::Maps {

namespace {

constexpr int kMaxBackdropSide = 1024;

engine::Vector2 SizeOf(const engine::RectTransform* rect) {
  if (rect == nullptr) return {};
  const engine::Rect r = rect->rect();
  return {r.width, r.height};
}

}  // namespace

bool MapMarker::GetValue(const std::string& key) const {
  const auto found = values.find(key);
  return found != values.end() && found->second;
}

void LocationService::Awake() {
  // Only a fallback for when the scene data names no texture.
  if (!markerTexture) markerTexture = DrawDot({0.180f, 0.549f, 0.941f, 1});
}

void LocationService::Fields(engine::FieldVisitor& v) {
  v.Field("markerTexture", markerTexture);
  v.Field("markerScale", markerScale);
}

void MapView::Awake() {
  // The scene fields are only the starting view. Writing to them later does not move the map;
  // SetCenterAndZoom does.
  centre_ = Normalised({longitude, latitude});
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  backdrop_ = engine::Ref<engine::RawImage>(GetComponent<engine::RawImage>());
  if (!backdrop_) engine::Log::Warning("The map " + name() + " has no backdrop image");
  // Markers sit in a layer of their own above the backdrop, so removing them leaves the map's children.
  engine::SceneObject& layer = sceneObject().CreateChild("Markers");
  layer.AddComponent<engine::RectTransform>().Stretch();
  layer_ = engine::Ref<engine::SceneObject>(layer);
}

void MapView::Fields(engine::FieldVisitor& v) {
  v.Field("longitude", longitude);
  v.Field("latitude", latitude);
  v.Field("zoom", zoom);
  v.Field("locationService", locationService);
  v.Field("sea", style.sea);
  v.Field("line", style.line);
  v.Field("axis", style.axis);
}

void MapView::SetCenterAndZoom(GeoPoint centre, int z) {
  centre_ = Normalised(centre);
  zoom_ = std::clamp(z, kMinZoom, kMaxZoom);
}

// Only builds the marker; it appears on the map once it is passed to AddMarker.
std::shared_ptr<MapMarker> MapView::CreateMarker(std::shared_ptr<engine::Texture> picture, GeoPoint position, float scale,
                                                 std::function<void()> onTap) const {
  auto marker = std::make_shared<MapMarker>();
  marker->picture = std::move(picture);
  marker->position = Normalised(position);
  marker->scale = scale;
  marker->onTap = std::move(onTap);
  return marker;
}

void MapView::AddMarker(std::shared_ptr<MapMarker> marker) {
  // Adding a marker twice is ignored, so it never gets a second view.
  if (!marker || std::find(markers_.begin(), markers_.end(), marker) != markers_.end()) return;
  markers_.push_back(marker);
  engine::SceneObject* parent = layer_.Get();
  if (parent == nullptr) return;
  // The counter never goes back, so a new view does not reuse the name of a removed one.
  engine::SceneObject& view = parent->CreateChild("Marker_" + std::to_string(made_++));
  auto& rect = view.AddComponent<engine::RectTransform>();
  rect.SetAnchorMin({0.5f, 0.5f});
  rect.SetAnchorMax({0.5f, 0.5f});
  auto& image = view.AddComponent<engine::Image>();
  image.preserveAspect = true;
  auto& button = view.AddComponent<engine::Button>();
  button.targetGraphic = engine::Ref<engine::Graphic>(&image);
  // Weak, so the button's listener does not keep a removed marker alive. Locking it for the length
  // of the call lets onTap remove its own marker without destroying the function that is running.
  std::weak_ptr<MapMarker> weak = marker;
  button.onClick.AddListener(*this, [weak] {
    if (auto m = weak.lock(); m && m->onTap) m->onTap();
  });
  shown_.push_back({marker, engine::Ref<engine::SceneObject>(view), nullptr});
}

// The device's marker belongs to the location service, not to whoever placed the others, so it stays.
void MapView::RemoveAllMarkers() {
  std::erase_if(shown_, [this](const Shown& s) {
    if (s.marker == locationMarker_) return false;
    if (engine::SceneObject* view = s.view.Get()) engine::Destroy(*view);
    return true;
  });
  // Both lists are pruned by the same rule, to keep each shown view paired with a listed marker.
  std::erase_if(markers_, [this](const auto& m) { return m != locationMarker_; });
}

std::shared_ptr<MapMarker> MapView::FindMarker(const std::function<bool(const MapMarker&)>& match) const {
  for (const auto& m : markers_) {
    if (match(*m)) return m;
  }
  return nullptr;
}

// Matches by address, so a copy of a marker finds nothing.
engine::SceneObject* MapView::ViewOf(const MapMarker& marker) const {
  for (const Shown& s : shown_) {
    if (s.marker.get() == &marker) return s.view.Get();
  }
  return nullptr;
}

void MapView::Redraw() {
  // Comes first, so that a device marker created now is also placed in this same frame.
  ShowLocation();
  DrawBackdrop();
  PlaceMarkers();
}

void MapView::LateUpdate() { Redraw(); }

void MapView::ShowLocation() {
  LocationService* service = locationService.Get();
  if (service == nullptr || !service->position()) return;
  if (locationMarker_ && std::find(markers_.begin(), markers_.end(), locationMarker_) != markers_.end()) {
    // Only the position is refreshed; a scale or picture set on the marker from elsewhere
    // survives.
    locationMarker_->position = *service->position();
    return;
  }
  locationMarker_ = CreateMarker(service->markerTexture, *service->position(), 1, {});
  // Centred on its position, as the dot marks the spot with its middle.
  locationMarker_->anchor = {0.5f, 0.5f};
  AddMarker(locationMarker_);
}

// Converts screen pixels to map units: at a canvas scale of 0.5 one pixel covers 2 units. A
// missing or non-positive scale counts as 1.
float MapView::UnitsPerScreenPixel() const {
  const auto* rect = GetComponent<engine::RectTransform>();
  const float scale = rect ? rect->ComputeSpace().scale.x : 1;
  return scale > 0 ? 1 / scale : 1;
}

void MapView::DrawBackdrop() {
  engine::RawImage* image = backdrop_.Get();
  if (image == nullptr) return;
  const engine::Vector2 size = SizeOf(GetComponent<engine::RectTransform>());
  if (size.x <= 0 || size.y <= 0) return;
  const Drawn now{centre_, zoom_, size};
  // Drawing is skipped while centre, zoom and size are unchanged and a texture is present.
  if (drawn_ == now && image->texture) return;
  // Limits the longer side to kMaxBackdropSide pixels: a map 3000 units wide is drawn at no less
  // than about 2.93 units a pixel, and the image stretches the result.
  const float unitsPerPixel = std::max(UnitsPerScreenPixel(), std::max(size.x, size.y) / kMaxBackdropSide);
  image->texture = Maps::DrawBackdrop(centre_, zoom_, size, unitsPerPixel, style);
  drawn_ = now;
}

void MapView::PlaceMarkers() {
  const engine::Vector2 size = SizeOf(GetComponent<engine::RectTransform>());
  for (Shown& s : shown_) {
    engine::SceneObject* view = s.view.Get();
    if (view == nullptr) continue;
    const MapMarker& m = *s.marker;
    auto* image = view->GetComponent<engine::Image>();
    // A sprite is made only when the texture changes, not on every frame.
    if (image != nullptr && s.picture != m.picture) {
      image->sprite = m.picture ? engine::Sprite::Create(m.picture) : nullptr;
      s.picture = m.picture;
    }
    // The 0.75 stands in for the width to height ratio when there is no picture to measure.
    const float aspect = m.picture && m.picture->height() > 0
                             ? static_cast<float>(m.picture->width()) / static_cast<float>(m.picture->height())
                             : 0.75f;
    const float height = MapMarker::kMarkerHeight * m.scale;
    const engine::Vector2 extent{height * aspect, height};
    const engine::Vector2 at = OffsetFromCentre(m.position, centre_, zoom_);
    // A marker wholly outside the map is not shown (and cannot be tapped).
    const bool inside = std::abs(at.x) <= size.x / 2 + extent.x && std::abs(at.y) <= size.y / 2 + extent.y;
    if (view->activeSelf() != inside) view->SetActive(inside);
    auto* rect = view->GetComponent<engine::RectTransform>();
    if (rect == nullptr) continue;
    // The anchor names the point of the picture that sits on the geographic position.
    rect->SetPivot(m.anchor);
    rect->SetSizeDelta(extent);
    rect->SetAnchoredPosition(at);
  }
}

// Fingers are counted from their press, so the first of two fingers does not pan before the second
// starts dragging too.
void MapView::OnPointerDown(engine::PointerEventData& e) {
  fingers_[e.pointerId] = e.position;
  // Zero makes the next Pinch take a fresh reference, so a new pair of fingers is not measured
  // against the spread of an old one.
  pinchStart_ = 0;
}

void MapView::OnPointerUp(engine::PointerEventData& e) {
  fingers_.erase(e.pointerId);
  pinchStart_ = 0;
}

// A drag that began on a marker was pressed there, not on the map.
void MapView::OnBeginDrag(engine::PointerEventData& e) { fingers_[e.pointerId] = e.position; }

void MapView::OnDrag(engine::PointerEventData& e) {
  fingers_[e.pointerId] = e.position;
  if (fingers_.size() >= 2) {
    Pinch();
    return;
  }
  const float k = UnitsPerScreenPixel();
  // The centre moves against the drag, so the map follows the finger: 10 pixels to the right at 2
  // units a pixel move the centre 20 units west.
  centre_ = PointAtOffset(centre_, {-e.delta.x * k, -e.delta.y * k}, zoom_);
}

void MapView::OnEndDrag(engine::PointerEventData& e) {
  fingers_.erase(e.pointerId);
  pinchStart_ = 0;
}

// Needs at least two entries in fingers_, which OnDrag checks; further fingers are ignored.
void MapView::Pinch() {
  const auto first = fingers_.begin()->second;
  const auto second = std::next(fingers_.begin())->second;
  const float spread = (first - second).magnitude();
  if (pinchStart_ <= 0) {
    pinchStart_ = spread;
    return;
  }
  // Each doubling of the fingers' spread is one zoom step in, each halving one out.
  if (spread >= pinchStart_ * 2 && zoom_ < kMaxZoom) {
    ++zoom_;
    pinchStart_ = spread;
  } else if (spread <= pinchStart_ / 2 && zoom_ > kMinZoom) {
    --zoom_;
    pinchStart_ = spread;
  }
}

void MapView::OnScroll(engine::PointerEventData& e) {
  // One step for each event, whatever the scroll distance; the centre stays where it is.
  if (e.scrollDelta.y > 0) zoom_ = std::min(zoom_ + 1, kMaxZoom);
  if (e.scrollDelta.y < 0) zoom_ = std::max(zoom_ - 1, kMinZoom);
}

}  // namespace OrvoMobilePlayer::UI::Maps
