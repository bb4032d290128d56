// The map view on its own: the projection, the drawn backdrop, markers placed and tapped, and the map
// panned, pinched and zoomed through the event system.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/type_registry.h"
#include "phone/map/map_backdrop.h"
#include "phone/map/map_types.h"
#include "phone/map/map_view.h"
#include "phone/map/pin_picture.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

using namespace OrvoMobilePlayer::UI::Maps;

TEST(MapProjection, PlacesPointsAroundTheCentreTheShortWayRound) {
  const struct {
    GeoPoint point, centre;
    int zoom;
    float east, north;
  } cases[] = {
      {{10, 20}, {10, 20}, 5, 0, 0},
      {{1, 0}, {0, 0}, 1, 512.0f / 360.0f, 0},            // 512 units round the world at zoom 1
      {{0, -1}, {0, 0}, 3, 0, -2048.0f / 360.0f},
      {{-179, 0}, {179, 0}, 1, 2 * 512.0f / 360.0f, 0},   // across the date line, not the long way
      {{179, 0}, {-179, 0}, 1, -2 * 512.0f / 360.0f, 0},
  };
  for (const auto& c : cases) {
    const auto at = OffsetFromCentre(c.point, c.centre, c.zoom);
    EXPECT_NEAR(at.x, c.east, 1e-3) << c.point.longitude << "," << c.point.latitude;
    EXPECT_NEAR(at.y, c.north, 1e-3) << c.point.longitude << "," << c.point.latitude;
    const GeoPoint back = PointAtOffset(c.centre, at, c.zoom);
    EXPECT_NEAR(back.longitude, Normalised(c.point).longitude, 1e-6);
    EXPECT_NEAR(back.latitude, c.point.latitude, 1e-6);
  }
  EXPECT_EQ(Normalised({190, 95}), (GeoPoint{-170, 90}));
  EXPECT_EQ(Normalised({-540, -100}), (GeoPoint{-180, -90}));
}

TEST(MapBackdrop, DrawsTheGraticuleTheAxesAndNothingBeyondThePoles) {
  // Lines at least 120 units apart, so a wider view never turns into a solid colour.
  EXPECT_EQ(GridStep(1, 120), 30);
  EXPECT_EQ(GridStep(13, 120), 0.05);  // 291 units; 0.02 degrees would be 116
  const BackdropStyle style;
  // Zoom 1: 512 units around, 1.42 per degree; a 512 x 512 view centred on (0, 0), one unit per pixel,
  // so the poles are 128 pixels above and below the middle.
  const auto picture = DrawBackdrop({0, 0}, 1, {512, 512}, 1, style);
  ASSERT_EQ(picture->width(), 512);
  ASSERT_EQ(picture->height(), 512);
  auto pixel = [&](int x, int y) {
    const auto* p = picture->pixels().data() + (static_cast<std::size_t>(y) * 512 + static_cast<std::size_t>(x)) * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  auto tone = [](engine::Color c) {
    return std::array<int, 3>{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                              static_cast<int>(std::lround(c.b * 255))};
  };
  EXPECT_EQ(pixel(256, 200), tone(style.axis));         // the prime meridian
  EXPECT_EQ(pixel(100, 256), tone(style.axis));         // the equator
  EXPECT_EQ(pixel(256 + 42, 200), tone(style.line));    // 30 degrees east (42.7 units)
  EXPECT_EQ(pixel(256 + 21, 256 + 21), tone(style.sea));
  EXPECT_EQ(pixel(20, 100), tone(style.beyondPoles));
}

TEST(PinPicture, TheTipIsTheBottomCentreAndTheCornersAreClear) {
  const auto pin = DrawPin({1, 0, 0, 1}, 48, 64);
  auto alpha = [&](int x, int y) { return pin->pixels()[(static_cast<std::size_t>(y) * 48 + static_cast<std::size_t>(x)) * 4 + 3]; };
  EXPECT_EQ(alpha(24, 62), 255);
  EXPECT_EQ(alpha(2, 62), 0);
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(24, 24), 255);
}

// A 1080 x 1920 screen filled by the map, which opens on (0, 0) at zoom 4 (4096 units around).
class MapViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OrvoMobilePlayer::UI::RegisterMapTypes(engine::TypeRegistry::Current());
    ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [
        {"name": "Map", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "RawImage"}, {"type": "LocationService"},
          {"type": "MapView", "fields": {"longitude": 0, "latitude": 0, "zoom": 4, "locationService": "Canvas/Map:LocationService"}}]}]}]})"));
    map_ = ui_.Find<MapView>("Canvas/Map");
    ASSERT_NE(map_, nullptr);
    ui_.Frame();
  }
  std::shared_ptr<MapMarker> Add(GeoPoint at, std::function<void()> onTap = {}) {
    auto marker = map_->CreateMarker(DrawPin({1, 0, 0, 1}), at, 1.5f, std::move(onTap));
    map_->AddMarker(marker);
    ui_.Frame();
    return marker;
  }
  engine::Vector2 ScreenOf(const MapMarker& marker) {
    return ui_.CenterOf("Canvas/Map/Markers/" + map_->ViewOf(marker)->name());
  }
  double UnitsPerDegree() const { return WorldWidth(map_->Zoom()) / 360.0; }

  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_{harness_, {1080, 1920}};
  MapView* map_ = nullptr;
};

TEST_F(MapViewTest, MarkersStandOnTheirPositionScaleWithTheirScaleAndTakeTaps) {
  int tapped = 0;
  const auto east = Add({10, 0}, [&] { ++tapped; });
  const auto outside = Add({90, 0});
  // Anchored at the bottom centre: the picture's middle is half its height above the position.
  const float height = MapMarker::kMarkerHeight * 1.5f;
  const auto at = ScreenOf(*east);
  EXPECT_NEAR(at.x, 540 + 10 * UnitsPerDegree(), 1);
  EXPECT_NEAR(at.y, 960 + height / 2, 1);
  EXPECT_FALSE(map_->ViewOf(*outside)->activeSelf());

  ui_.Tap("Canvas/Map/Markers/" + map_->ViewOf(*east)->name());
  EXPECT_EQ(tapped, 1);

  east->scale = 3;
  ui_.Frame();
  EXPECT_NEAR(ScreenOf(*east).y, 960 + MapMarker::kMarkerHeight * 3 / 2, 1);

  map_->RemoveAllMarkers();
  ui_.Frame();
  EXPECT_TRUE(map_->markers().empty());
  EXPECT_EQ(ui_.Find("Canvas/Map/Markers")->transform().childCount(), 0);
}

TEST_F(MapViewTest, TheDeviceMarkerAppearsOnlyOnceAPositionIsKnown) {
  ui_.Frame(2);
  EXPECT_TRUE(map_->markers().empty());
  auto* service = ui_.Find<LocationService>("Canvas/Map");
  service->SetScriptedPosition(GeoPoint{-5, 5});
  ui_.Frame();
  const auto found = map_->FindMarker([&](const MapMarker& m) { return m.picture == service->markerTexture; });
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->position, (GeoPoint{-5, 5}));
  ui_.Frame(2);
  EXPECT_EQ(map_->markers().size(), 1u);
  Add({1, 1});
  map_->RemoveAllMarkers();
  ui_.Frame();
  EXPECT_EQ(map_->markers(), (std::vector<std::shared_ptr<MapMarker>>{found}));
}

TEST_F(MapViewTest, DraggingPansWheelAndPinchZoom) {
  ui_.Drag({540, 960}, {340, 960}, 8);  // 200 pixels to the left: the map's centre moves east
  const double east = map_->Centre().longitude * UnitsPerDegree();
  EXPECT_GT(east, 150);
  EXPECT_LT(east, 210);
  EXPECT_NEAR(map_->Centre().latitude, 0, 1e-6);

  map_->SetCenterAndZoom({0, 0}, 4);
  ui_.input().MovePointer({540, 960});
  ui_.input().Scroll({0, 1});
  ui_.Frame(2);
  EXPECT_EQ(map_->Zoom(), 5);

  // Two fingers spreading from 200 to 500 pixels apart: one step in, and the centre stays.
  auto& input = ui_.input();
  input.BeginTouch(1, {440, 960});
  input.BeginTouch(2, {640, 960});
  ui_.Frame();
  for (int i = 1; i <= 6; ++i) {
    input.MoveTouch(1, {440.0f - 25 * i, 960});
    input.MoveTouch(2, {640.0f + 25 * i, 960});
    ui_.Frame();
  }
  input.EndTouch(1);
  input.EndTouch(2);
  ui_.Frame();
  EXPECT_EQ(map_->Zoom(), 6);
  EXPECT_NEAR(map_->Centre().longitude, 0, 1e-6);
}

}  // namespace
