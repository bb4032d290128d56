// The map page and the scenario detail page as the window draws them: the graticule, the pins, the
// card over the dimmed map, and the scenario's picture and action button.
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "phone/hub/video_player_ui_manager.h"
#include "phone/map/map_backdrop.h"
#include "phone/map/pin_controllers_ui.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"

namespace {

using namespace phone_testing;
using namespace OrvoMobilePlayer::UI;
using testing_support::WindowHarness;

constexpr int kWidth = 540, kHeight = 960;  // half the 1080 x 1920 reference
const std::string kMap = kPages + "/Map";
const std::string kDetail = kPages + "/ScenarioDetail";

std::array<int, 3> Tone(engine::Color c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255))};
}

bool Near(std::array<int, 4> p, std::array<int, 3> tone, int tolerance = 6) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::abs(p[i] - tone[i]) > tolerance) return false;
  }
  return true;
}

std::string Show(std::array<int, 4> p) { return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]); }

class MapPixels : public PhoneWorld {
 protected:
  void SetUp() override {
    UseWindow(kWidth, kHeight);
    PhoneWorld::SetUp();
    ORVO_REQUIRE_WINDOW(*window_);
  }
  engine::Vector2 Centre(const std::string& path) { return driver_->CenterOf(path); }
  std::array<int, 4> At(const engine::Texture& shot, engine::Vector2 p) {
    return WindowHarness::PixelAt(shot, static_cast<int>(p.x), static_cast<int>(p.y));
  }
  std::string MarkerPath(const std::string& title) {
    auto* pins = driver_->Find<PinControllersUI>(kMap + "/Gallery");
    for (const auto& [item, pin] : pins->_pins) {
      if (item->Title() == title && pin.Pin) return kMap + "/Map/Markers/" + pins->_map->ViewOf(*pin.Pin)->name();
    }
    return {};
  }

  const Maps::BackdropStyle style_;
  const std::array<int, 3> accent_ = Tone({0.949f, 0.388f, 0.298f, 1});
};

TEST_F(MapPixels, TheMapDrawsItsGridAndPinsAndTheCardOverTheDimmedMap) {
  StartAsGuest();
  driver_->Tap(kBottomBar + "/Map");
  harness_->Step(3);
  const std::string bay = MarkerPath("Bay at noon");
  ASSERT_FALSE(bay.empty());
  auto shot = window_->Shot();
  ASSERT_TRUE(shot);
  WindowHarness::Keep(*shot, "phone_map");

  // The map opens on (174.765, -36.847) at zoom 13, 5825 units (2912 pixels) a degree: the meridian
  // of 174.80 runs 102 pixels right of the middle, with open sea between it and the next.
  const auto middle = Centre(kMap);
  bool line = false;
  for (int dx = 99; dx <= 105; ++dx) line = line || Near(At(*shot, {middle.x + dx, middle.y + 200}), Tone(style_.line));
  EXPECT_TRUE(line);
  const auto sea = At(*shot, {middle.x + 160, middle.y + 200});
  EXPECT_TRUE(Near(sea, Tone(style_.sea))) << Show(sea);
  // The default pin (the category pictures are not stored yet on a first opening), drawn in its body
  // just below the head.
  const auto pin = At(*shot, {Centre(bay).x, Centre(bay).y - 5});
  EXPECT_TRUE(Near(pin, accent_, 10)) << Show(pin);

  driver_->Tap(bay);
  auto* layer = driver_->Find<engine::Image>(kMap + "/Map/Deselect");
  ASSERT_TRUE(harness_->RunUntil([&] {
    harness_->Step();
    return layer->color.a > 0.49f && driver_->Find<engine::RectTransform>(kMap + "/Card")->anchoredPosition().y == 0;
  }, 30));
  harness_->Step(2);
  auto open = window_->Shot();
  WindowHarness::Keep(*open, "phone_map_card");
  const auto dimmed = At(*open, {middle.x + 160, middle.y + 200});
  EXPECT_LT(dimmed[2], sea[2] * 0.6) << Show(dimmed);
  const auto card = At(*open, {Centre(kMap + "/Card").x + 20, Centre(kMap + "/Card/ShowMore").y + 70});
  EXPECT_TRUE(Near(card, Tone({0.118f, 0.137f, 0.184f, 1}))) << Show(card);
  // The chosen pin is drawn over the dimming, at full strength.
  const auto chosen = At(*open, {Centre(bay).x, Centre(bay).y - 8});
  EXPECT_TRUE(Near(chosen, accent_, 10)) << Show(chosen);
  EXPECT_TRUE(Shows("Bay at noon"));
}

TEST_F(MapPixels, TheScenarioPageDrawsItsPictureAndItsActionButton) {
  StartAsGuest();
  auto* hub = VideoPlayerUIManager::Instance();
  std::shared_ptr<Experience> scenario;
  for (const auto& e : hub->GetScenarios()) {
    if (e->Title() == "Reef survey scenario") scenario = e;
  }
  ASSERT_NE(scenario, nullptr);
  hub->OnScenarioSelected(scenario);
  const std::string frames = kDetail + "/Gallery/Viewport/Content";
  ASSERT_TRUE(harness_->RunUntil([&] {
    auto* content = driver_->Find(frames);
    if (content == nullptr || content->transform().children().empty()) return false;
    auto* picture = content->transform().children().front()->transform().children().front()->GetComponent<engine::Image>();
    return picture->sprite != nullptr;
  }, 60));
  harness_->Step(2);
  auto shot = window_->Shot();
  ASSERT_TRUE(shot);
  WindowHarness::Keep(*shot, "phone_scenario");
  const auto picture = At(*shot, Centre(kDetail + "/Gallery"));
  EXPECT_FALSE(Near(picture, Tone({0.118f, 0.137f, 0.184f, 1}))) << Show(picture);
  const auto play = At(*shot, {Centre(kDetail + "/Play").x - 150, Centre(kDetail + "/Play").y});
  EXPECT_TRUE(Near(play, Tone({0.180f, 0.549f, 0.941f, 1}))) << Show(play);
  EXPECT_TRUE(Shows("Reef survey scenario"));
}

}  // namespace
