// The map page on the local backend's catalogue, driven through the UI: pins for the located items,
// the info card, show-more into the detail pages and the favourite heart.
#include <gtest/gtest.h>

#include <set>

#include "backend/user/user_controller.h"
#include "engine/ui/graphic.h"
#include "foundation/image_manager.h"
#include "phone/bars/bottom_bar_ui.h"
#include "phone/detail/environment_detail_ui.h"
#include "phone/detail/image_options_ui.h"
#include "phone/map/map_gallery_ui.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"

namespace {

using namespace phone_testing;
using namespace OrvoMobilePlayer::UI;
using KestrionCommons::Controllers::UserController;

const std::string kMap = kPages + "/Map";
const std::string kCard = kMap + "/Card";
// UserRecord is read by this id, so it has to be the account SignInDemoUser signs in; otherwise
// the favourites checks would look at another record.
constexpr const char* kDemoUser = "demoUser0000000000000000000";

// OpenMap fills pins_, and PinOf, PathOf and ScaleOf read through it, so a test opens the map
// before using any of them.
class MapPage : public PhoneWorld {
 protected:
  void OpenMap() {
    TapAndSettle(kBottomBar + "/Map", 3);
    ASSERT_TRUE(driver_->Find(kMap)->activeSelf()) << driver_->ScreenText();
    pins_ = driver_->Find<PinControllersUI>(kMap + "/Gallery");
    ASSERT_NE(pins_, nullptr);
  }
  // Searches the pins by title. Null means the item has no entry at all; an entry whose Pin is
  // null belongs to an item without a place on the map. The pointer leads into _pins, so look it
  // up again after the page has been reopened.
  const PinControllersUI::ContentPin* PinOf(const std::string& title) const {
    for (const auto& [item, pin] : pins_->_pins) {
      if (item->Title() == title) return &pin;
    }
    return nullptr;
  }
  // Marker views are named from a running counter, so the path is resolved through the map at the
  // moment of use and not kept. An item without a marker gives an empty path.
  std::string PathOf(const std::string& title) {
    const auto* pin = PinOf(title);
    if (pin == nullptr || !pin->Pin) return {};
    auto* map = driver_->Find<Maps::MapView>(kMap + "/Map");
    return kMap + "/Map/Markers/" + map->ViewOf(*pin->Pin)->name();
  }
  float ScaleOf(const std::string& title) const { return PinOf(title)->Pin->scale; }
  // The exact comparison with 0 works because the slide clamps its last step to 1, and start.y +
  // (0 - start.y) * 1 is exactly 0.
  bool CardOpen() {
    return harness_->RunUntil([&] { return driver_->Find<engine::RectTransform>(kCard)->anchoredPosition().y == 0; }, 60);
  }
  // Whether the bottom bar slides to its open (or closed) place.
  bool BarSlides(bool open) {
    auto* bar = driver_->Find<BottomBarUI>(kBottomBar);
    const float y = open ? bar->openedPos.y : bar->closedPos.y;
    return harness_->RunUntil([&] { return bar->BottomPanel->anchoredPosition().y == y; }, 60);
  }
  std::string CardTitle() { return driver_->Find<engine::TextGraphic>(kCard + "/Title")->text(); }
  void SignInDemoUser() {
    bool signedIn = false;
    // The answer comes through a callback that writes to a local variable, so the helper waits for
    // it before returning.
    UserController::Instance()->FirebaseLogin("demo@orvovr.local", "orvovr-demo", [&](const std::string&) { signedIn = true; });
    ASSERT_TRUE(harness_->RunUntil([&] { return signedIn; }, 60)) << harness_->Log().Joined();
    harness_->Step(3);
  }

  // Also the owner of the tests' listeners to static events, which go with the scene.
  PinControllersUI* pins_ = nullptr;
};

TEST_F(MapPage, LocatedItemsGetPinsATappedPinOpensTheCardAndTheLayerClosesIt) {
  StartAsGuest();
  OpenMap();
  EXPECT_FALSE(driver_->Find(kSearchBar)->activeSelf());
  for (const char* located : {"Coral reef dive", "Forest walk", "City flyover (HD only)", "Bay at noon"}) {
    ASSERT_NE(PinOf(located), nullptr) << located;
    EXPECT_NE(PinOf(located)->Pin, nullptr) << located;
    EXPECT_EQ(ScaleOf(located), PinControllersUI::PinScale);
  }
  for (const char* unlocated : {"Kelp forest", "lagoon at dawn", "Harbour panorama"}) {
    ASSERT_NE(PinOf(unlocated), nullptr) << unlocated;
    EXPECT_EQ(PinOf(unlocated)->Pin, nullptr) << unlocated;
  }
  // This item gets no entry, unlike the unlocated ones above, which keep an entry with an empty
  // Pin.
  EXPECT_EQ(PinOf("Unapproved upload"), nullptr);

  std::vector<bool> selections;
  MapGalleryUI::MarkerSelected.AddListener(*pins_, [&](bool selected) { selections.push_back(selected); });
  TapAndSettle(PathOf("Bay at noon"));
  ASSERT_TRUE(CardOpen());
  EXPECT_EQ(CardTitle(), "Bay at noon");
  EXPECT_EQ(ScaleOf("Bay at noon"), PinControllersUI::SelectedPinScale);
  EXPECT_TRUE(driver_->Find(kMap + "/Map/Deselect")->activeSelf());
  EXPECT_TRUE(harness_->Log().Contains("Pin Selected: Bay at noon"));
  EXPECT_TRUE(BarSlides(false));

  // Another pin moves the selection (the three videos share one spot; the reef's pin is on top);
  // tapping the chosen one again keeps it large.
  TapAndSettle(PathOf("Coral reef dive"));
  // Every selection starts the slide again from the closed place, even when the card was already
  // up, so the test waits for it once more.
  ASSERT_TRUE(CardOpen());
  EXPECT_EQ(CardTitle(), "Coral reef dive");
  EXPECT_EQ(ScaleOf("Bay at noon"), PinControllersUI::PinScale);
  TapAndSettle(PathOf("Coral reef dive"));
  EXPECT_EQ(ScaleOf("Coral reef dive"), PinControllersUI::SelectedPinScale);
  // Three taps give three true values. Moving from one pin to another raises no false in between,
  // because only HideAll raises it.
  EXPECT_EQ(selections, (std::vector<bool>{true, true, true}));

  // The dimmed layer, away from the pins and above the card, closes the card.
  const auto centre = driver_->CenterOf(kMap);
  driver_->TapAt({centre.x - 400, centre.y + 450});
  // The layer is switched off only at the end of its fade. With the default times that takes 0.5,
  // longer than the card's slide of 0.2, so the card's position can be checked straight
  // afterwards.
  ASSERT_TRUE(harness_->RunUntil([&] { return !driver_->Find(kMap + "/Map/Deselect")->activeSelf(); }, 120));
  EXPECT_LT(driver_->Find<engine::RectTransform>(kCard)->anchoredPosition().y, -500);
  EXPECT_EQ(ScaleOf("Coral reef dive"), PinControllersUI::PinScale);
  EXPECT_EQ(selections.back(), false);
  EXPECT_TRUE(BarSlides(true));

  // Leaving the page with the card closed says nothing more.
  const auto said = selections.size();
  TapAndSettle(kBottomBar + "/Videos", 3);
  // HideAll returns at once when the card is already closed, so it cannot announce a second false.
  EXPECT_EQ(selections.size(), said);
}

TEST_F(MapPage, PinsShowTheirCategorysPictureOnceTheCacheHoldsIt) {
  StartAsGuest();
  OpenMap();
  // On the first opening the pin is expected to carry the default picture, which is the baseline
  // for the comparison after reopening.
  const auto first = PinOf("Bay at noon")->CommonPin;
  EXPECT_EQ(first, pins_->DefaultAuthorThubmnail->texture());
  auto* images = KestrionCommons::Utils::ImageManager::Instance();
  const std::string address = pins_->_pins.begin()->first->PinCategory();
  ASSERT_FALSE(address.empty());
  // Waits for the cached file itself, since it is the next opening of the page that is expected to
  // pick the picture up.
  ASSERT_TRUE(harness_->RunUntil([&] { return images->IsFileCached(address); }, 30));
  TapAndSettle(kBottomBar + "/Videos", 3);
  OpenMap();
  const auto second = PinOf("Bay at noon")->CommonPin;
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, pins_->DefaultAuthorThubmnail->texture());
  // The marker on the map must share the very texture recorded in the entry, not merely an equal
  // one.
  EXPECT_EQ(PinOf("Bay at noon")->Pin->picture, second);
}

TEST_F(MapPage, ShowMoreOpensTheDetailPageOfTheChosenKind) {
  StartAsGuest();
  OpenMap();
  // Both kinds are counted, so that an event of the wrong kind fails the test as surely as a
  // missing one.
  int videos = 0, images = 0;
  MapGalleryUI::GoMarkerVideoSelected.AddListener(*pins_, [&](const std::shared_ptr<Video>&) { ++videos; });
  MapGalleryUI::GoMarkerEnvironmentSelected.AddListener(*pins_, [&](const std::shared_ptr<Image360>&) { ++images; });
  TapAndSettle(PathOf("Bay at noon"));
  ASSERT_TRUE(CardOpen());
  TapAndSettle(kCard + "/ShowMore", 3);
  EXPECT_EQ(images, 1);
  EXPECT_EQ(videos, 0);
  ASSERT_TRUE(driver_->Find(kImageDetail)->activeSelf()) << driver_->ScreenText();
  EXPECT_EQ(driver_->Find<engine::TextGraphic>(kImageDetail + "/Title")->text(), "Bay at noon");
  EXPECT_TRUE(BarSlides(true));

  OpenMap();
  TapAndSettle(PathOf("Coral reef dive"));
  ASSERT_TRUE(CardOpen());
  TapAndSettle(kCard + "/Thumbnail", 3);  // the picture is the second show-more
  EXPECT_EQ(videos, 1);
  EXPECT_EQ(driver_->Find<engine::TextGraphic>(kVideoDetail + "/Title")->text(), "Coral reef dive");
}

TEST_F(MapPage, TheHeartOfAnImageChangesOnlyTheImageFavouritesAndTellsTheSavedPage) {
  StartPhone();
  SignInDemoUser();
  // Taken before any tap, to prove later that favouriting an image leaves the video list as it
  // was.
  const auto videosBefore = UserRecord(kDemoUser)["favoriteVideos"];
  OpenMap();
  int listUpdates = 0;
  ImageOptionsUI::OnImageListUpdated.AddListener(*pins_, [&](const FavouriteMap&) { ++listUpdates; });
  TapAndSettle(PathOf("Bay at noon"));
  ASSERT_TRUE(CardOpen());
  auto* heart = driver_->Find<engine::Image>(kCard + "/Heart");
  // Read while the item is not yet a favourite, so this is the colour the heart must return to
  // after the second tap.
  const engine::Color plain = heart->color;

  TapAndSettle(kCard + "/Heart", 2);
  EXPECT_EQ(heart->color, MapMarkerInfoUI::kFavouriteColor);
  EXPECT_EQ(listUpdates, 1);
  // The stored record may lag behind the heart on the card, so it is polled instead of being read
  // once.
  ASSERT_TRUE(harness_->RunUntil([&] { return UserRecord(kDemoUser)["favoriteImages"].contains("i-bay"); }, 60))
      << UserRecord(kDemoUser).dump();
  EXPECT_EQ(UserRecord(kDemoUser)["favoriteVideos"], videosBefore);

  // The detail page shows the same heart.
  TapAndSettle(kCard + "/ShowMore", 3);
  auto* detail = driver_->Find<EnvironmentDetailUI>(kImageDetail + "/Logic");
  EXPECT_EQ(driver_->Find<engine::Image>(kImageDetail + "/Heart")->color, detail->selectedColor);

  OpenMap();
  TapAndSettle(PathOf("Bay at noon"));
  ASSERT_TRUE(CardOpen());
  // Choosing the pin again has refreshed the heart from the user's favourites, so this tap removes
  // the image instead of adding it a second time.
  TapAndSettle(kCard + "/Heart", 2);
  EXPECT_EQ(heart->color, plain);
  EXPECT_EQ(listUpdates, 2);
  ASSERT_TRUE(harness_->RunUntil([&] { return !UserRecord(kDemoUser)["favoriteImages"].contains("i-bay"); }, 60));
}

TEST_F(MapPage, TheDeviceMarkerTakesTheLocationServicesScaleOnce) {
  StartAsGuest();
  OpenMap();
  auto* service = driver_->Find<Maps::LocationService>(kMap + "/Map");
  auto* map = driver_->Find<Maps::MapView>(kMap + "/Map");
  service->SetScriptedPosition(Maps::GeoPoint{174.765, -36.847});
  // The map creates the device's marker in its late update, so frames have to pass before it can
  // be found.
  driver_->Frame(2);
  const auto device = map->FindMarker([&](const Maps::MapMarker& m) { return m.picture == service->markerTexture; });
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->scale, service->markerScale);
  // A value other than the service's shows whether later frames write the scale again; they must
  // leave it alone.
  device->scale = 1;
  driver_->Frame(2);
  EXPECT_EQ(device->scale, 1);
  // Opening the page again rebuilds the pins; the device's marker stays as it was.
  TapAndSettle(kBottomBar + "/Videos", 3);
  OpenMap();
  // Compares the marker objects themselves: RemoveAllMarkers has to keep the device's marker, not
  // drop it and make a similar one.
  EXPECT_EQ(map->FindMarker([&](const Maps::MapMarker& m) { return m.picture == service->markerTexture; }), device);
  EXPECT_EQ(map->markers().size(), 5u);  // the four located items and the device
}

TEST_F(MapPage, AGuestsHeartDoesNothing) {
  StartAsGuest();
  OpenMap();
  TapAndSettle(PathOf("Coral reef dive"));
  ASSERT_TRUE(CardOpen());
  auto* heart = driver_->Find<engine::Image>(kCard + "/Heart");
  const engine::Color plain = heart->color;
  TapAndSettle(kCard + "/Heart", 3);
  // OnFavToggle returns before touching a list when no user is present, so the colour stays.
  EXPECT_EQ(heart->color, plain);
  EXPECT_TRUE(driver_->Find(kMap)->activeSelf());  // not sent to the profile page
}

}  // namespace
