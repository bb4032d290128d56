// The headset tests' world: the local backend with a small catalogue, the app's backend and user-state
// objects wired to it, the headset's scene files, and the simulated headset's controller ray to point
// at what a person would point at.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/testing/catalogue_fixture.h"
#include "backend/user/user_controller.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "foundation/internet_controller.h"
#include "playback/ui_kit/theme_assets.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"
#include "testing/window_harness.h"

namespace headset_testing {

class HeadsetWorld : public ::testing::Test {
 protected:
  using UserController = KestrionCommons::Controllers::UserController;
  using FirebaseDatabaseOrvovr = KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;

  HeadsetWorld() : HeadsetWorld(0, 0) {}
  // With a size: a real window of that size on a private X server draws what the headset shows.
  HeadsetWorld(int width, int height);

  void SetUp() override;
  void TearDown() override;

  // Loads one of the headset's scene files ("lobby.scene.json") into the test scene.
  void LoadHeadsetScene(const std::string& file);
  // Loads the lobby, then the menu that hears it, as the app's main scene holds them; `beforeMenu` runs
  // in between, for a test that must hear the lobby from its first frames.
  void LoadLobbyAndMenu(const std::function<void()>& beforeMenu = {});

  // The world point of a canvas element: its centre, or `within` its rectangle (-1 to 1 from the centre
  // to each edge).
  engine::Vector3 WorldPoint(const std::string& path, engine::Vector2 within = {0, 0});
  engine::Vector3 WorldPoint(engine::SceneObject& object, engine::Vector2 within = {0, 0});
  // Aims the right controller at the centre of the object and pulls and releases the trigger.
  void Point(const std::string& path);
  // The same for an object that its path does not name alone (one of several copies of a template).
  void Point(engine::SceneObject& object, const std::string& what);
  // Pulls the trigger at `from` within the element's rectangle, sweeps the ray to `to` and lets go.
  void Drag(const std::string& path, engine::Vector2 from, engine::Vector2 to);
  // Points at a lobby text field, empties it and types the text on the on-screen keyboard, key by key.
  void TypeInto(const std::string& path, const std::string& text);
  // Points at the keyboard's key that sends this character (switching layout or shift as a person would).
  void PressKey(char c);

  bool Shows(const std::string& text);
  // The lobby's on-screen keyboard (its own canvas below the lobby).
  inline static const std::string kKeyboard = "Keyboard";
  bool Active(const std::string& path);

  // The right controller's ray towards a world point, and its trigger.
  void Aim(engine::Vector3 at);
  void SetTrigger(bool pulled);

  // The small catalogue, with the 360 picture of its image (a 4 x 2 PNG) and its farm's scene bundle stored.
  static backend_testing::StorageFiles Pictures();
  backend_testing::LocalBackend backend{backend_testing::SmallCatalogue(), Pictures()};
  std::unique_ptr<testing_support::WindowHarness> window;
  std::unique_ptr<testing_support::EngineHarness> headless;
  testing_support::EngineHarness& harness;
  testing_support::UiDriver ui{harness, {1000, 1000}};
  UserController* users = nullptr;
  FirebaseDatabaseOrvovr* client = nullptr;
  KestrionCommons::Utils::InternetController* probe = nullptr;
  // The app's shipped theme, applied to every scene file loaded.
  std::shared_ptr<KRThemeLib::Theme> shippedTheme;
};

}  // namespace headset_testing
