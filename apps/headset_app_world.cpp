/*
 * Brings up the headset app's main scene against a local backend, then works it by aiming, pulling
 * the trigger and running frames until the screen answers. SetUp comes before any gesture: it
 * starts the server, points the configuration at it, registers the scene and waits until database
 * and internet probe are ready. Engine work goes through one harness, whether it has a window or
 * not. A failed ASSERT in a helper leaves just that helper, so a test that depends on its result
 * has to check HasFatalFailure before going on.
 */
#include "apps/headset_app_world.h"

#include <chrono>
#include <thread>

#include "apps/app_configuration.h"
#include "apps/front_end.h"
#include "apps/main_scene.h"
#include "apps/ui_gestures.h"
#include "backend/database/firebase_database_orvovr.h"
#include "engine/core/scene.h"
#include "engine/data/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/system.h"
#include "engine/xr/simulated_headset.h"
#include "engine/xr/xr_system.h"
#include "foundation/internet_controller.h"
#include "foundation/remote_task_status.h"
#include "headset/headset_types.h"
#include "localbackend/testing/test_backend.h"

namespace app_testing {

namespace fs = std::filesystem;

// Exactly one of the two harnesses is made, and the width alone decides which. `harness` refers
// into it, so it has to stay declared after both.
HeadsetAppWorld::HeadsetAppWorld(int width, int height)
    : window(width > 0 ? std::make_unique<testing_support::WindowHarness>(width, height) : nullptr),
      headless(window ? nullptr : std::make_unique<testing_support::EngineHarness>()),
      harness(window ? window->harness() : *headless) {}

// The engine goes before the backend it sends requests to, and the scratch folder both write into
// goes after them, as a member.
HeadsetAppWorld::~HeadsetAppWorld() {
  window.reset();
  headless.reset();
  server_.reset();
}

void HeadsetAppWorld::SetUp() {
  // Started first, because its address is known only once it runs and the configuration needs it.
  server_ = localbackend::testing::StartTestBackend(
      localbackend::testing::TestOptions(root_ / "backend", {ORVOVR_DEMO_SEED_DIR, ORVOVR_DEMO_MEDIA_DIR}));

  // Statics outlive a test within the same process, so they are reset before the scene is built.
  OrvoVRPlayer::ResetHeadsetStatics();
  // A request the previous world left in flight would keep this one's busy indicator on.
  KestrionCommons::Utils::RemoteTaskStatus::remoteTasks.clear();
  using orvovr::app::Front;
  std::string error;
  orvovr::app::AppConfiguration configuration;
  ASSERT_TRUE(configuration.Load(fs::path(APPS_SOURCE_DIR) / "config" / "demo.json", error)) << error;
  // Pointed at the local server before the backend file is made from it; in the other order the
  // file would miss the local address.
  configuration.UseBackend(server_->BaseUrl());
  const fs::path backendFile = configuration.BackendFile(root_ / "backend-configuration.json", error);
  ASSERT_FALSE(backendFile.empty()) << error;
  const auto frontEnd = orvovr::app::FrontEndOf(Front::Headset, ORVOVR_SCENES_DIR);
  // Types, front end and scene are all registered before the load, which names the scene and
  // nothing else.
  orvovr::app::RegisterAppTypes(Front::Headset, engine::TypeRegistry::Current());
  orvovr::app::PrepareFrontEnd(frontEnd);
  orvovr::app::RegisterMainScene({frontEnd, fs::path(ORVOVR_SCENES_DIR) / "Main.json", backendFile, configuration, {}});
  engine::SceneManager::LoadSceneNow("Main");
  // Online before the half second after which a catalogue missing from the device asks for the
  // internet: the panel that asks is a test of its own.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto* probe = KestrionCommons::Utils::InternetController::Instance();
  ASSERT_NE(probe, nullptr);
  while (!probe->IsOnline() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A tiny game step against a real pause of at least 1 ms: 100 rounds take 100 ms or more for
    // the request to be answered, but move the game clock by just 0.01 s.
    harness.Step(1, 0.0001);
  }
  // The loop above gives up quietly after its ten seconds; this wait is the one that fails the
  // test, and it also covers the database.
  ASSERT_TRUE(harness.RunUntil([] {
    auto* client = KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr::Instance();
    auto* probe = KestrionCommons::Utils::InternetController::Instance();
    return client && client->isInitialized && probe && probe->IsOnline();
  }, 30)) << harness.Log().Joined();
}

void HeadsetAppWorld::TearDown() { OrvoVRPlayer::ResetHeadsetStatics(); }

void HeadsetAppWorld::OpenVideo(const std::string& category, const std::string& video) {
  Point("Lobby/WelcomeUser/Skip");
  // PointText fails at once when the text is not there, so each step waits for its label first.
  ASSERT_TRUE(harness.RunUntil([&] { return Shows(category); })) << ui.ScreenText();
  PointText(category);
  ASSERT_TRUE(harness.RunUntil([&] { return Shows(video); })) << ui.ScreenText();
  PointText(video);
  ASSERT_TRUE(harness.RunUntil([&] { return Text("Menu/Main/Videos/Detail/VideoTitle") == video; })) << ui.ScreenText();
}

void HeadsetAppWorld::GoOffline() {
  // Stopped but kept, so the server object can still be asked for what it recorded.
  server_->Stop();
  auto* probe = KestrionCommons::Utils::InternetController::Instance();
  ASSERT_NE(probe, nullptr);
  // The probe asks again every few seconds of game time.
  for (int tries = 0; tries < 40 && probe->IsOnline(); ++tries) {
    // At most 40 rounds of 0.5 s, 20 s of game time. Advancing the clock makes the probe ask;
    // waiting for the requests lets the failure reach it.
    harness.AdvanceTime(0.5);
    harness.RunUntilRequestsAnswered();
  }
  ASSERT_FALSE(probe->IsOnline());
}

void HeadsetAppWorld::Point(const std::string& path) {
  engine::SceneObject* target = orvovr::app::FindShown(path);
  ASSERT_NE(target, nullptr) << path << " is not shown\n" << ui.ScreenText();
  Point(*target, path);
}

void HeadsetAppWorld::Point(engine::SceneObject& object, const std::string& what) {
  ASSERT_TRUE(object.activeInHierarchy()) << what << " is not shown\n" << ui.ScreenText();
  ASSERT_TRUE(orvovr::app::AimAt(object)) << what << " is on no world-space canvas";
  // Aim, pull and release each get a frame of their own, since a pull and release within one frame
  // would leave the UI no change to see. The last frames let the click's effects settle.
  ui.Frame();
  orvovr::app::PullTrigger(true);
  ui.Frame();
  orvovr::app::PullTrigger(false);
  ui.Frame(3);
}

void HeadsetAppWorld::PointText(const std::string& text) {
  engine::SceneObject* label = orvovr::app::FindShownText(text);
  ASSERT_NE(label, nullptr) << "no \"" << text << "\" is shown\n" << ui.ScreenText();
  Point(*label, text);
}

void HeadsetAppWorld::PressButton(engine::XRButton button) {
  auto* headset = engine::XRSystem::Current().Device<engine::SimulatedHeadset>();
  ASSERT_NE(headset, nullptr);
  // Without this the ray would still rest on the last target.
  orvovr::app::ReleaseAim();
  headset->SetButton(engine::XRNode::RightHand, button, true);
  ui.Frame(2);
  headset->SetButton(engine::XRNode::RightHand, button, false);
  ui.Frame(2);
}

// `within` runs from -1 to 1 across the element, with {0, 0} its centre and {1, 0} the middle of
// its right edge. Without a canvas the result is the zero vector.
engine::Vector3 HeadsetAppWorld::WorldPoint(engine::SceneObject& object, engine::Vector2 within) {
  auto* canvas = object.GetComponentInParent<engine::Canvas>();
  if (canvas != nullptr) canvas = canvas->rootCanvas();
  if (canvas == nullptr) return {};
  // Brings the layout up to date, so the rectangles below are not those of an earlier frame.
  engine::UiSystem::Current().UpdateCanvases();
  const auto rect = engine::ComputeSpaceOf(object).Screen();
  // For an element 200 wide centred at x 300 on a canvas centred at x 500, within.x 0.5 gives 300
  // + 50 - 500 = -150, a point in the canvas's own space that its transform then takes to the
  // world.
  const engine::Vector2 offset = rect.center() + engine::Vector2{within.x * rect.width / 2, within.y * rect.height / 2} -
                                 engine::ComputeSpaceOf(canvas->sceneObject()).Screen().center();
  return canvas->transform().TransformPoint({offset.x, offset.y, 0});
}

// False for a missing object as well as a hidden one.
bool HeadsetAppWorld::Active(const std::string& path) {
  engine::SceneObject* o = ui.Find(path);
  return o && o->activeInHierarchy();
}

bool HeadsetAppWorld::Shows(const std::string& text) { return orvovr::app::FindShownText(text) != nullptr; }

// A missing object, one without text and an empty label all give "", so a comparison with ""
// cannot tell them apart.
std::string HeadsetAppWorld::Text(const std::string& path) {
  engine::SceneObject* o = ui.Find(path);
  if (o == nullptr) return "";
  if (auto* styled = o->GetComponent<engine::StyledText>()) return styled->text();
  if (auto* plain = o->GetComponent<engine::Text>()) return plain->text();
  return "";
}

}  // namespace app_testing
