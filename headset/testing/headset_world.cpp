/*
 * Builds the world the headset tests run in and drives it through the simulated controller. SetUp
 * wires the app's backend objects to the local server, registers component types, loads the
 * shipped theme and the rig, and waits until the client is ready. Scene files are then loaded on
 * top and themed as they come in. Input follows one path: an element becomes a world point, Aim
 * turns the hand towards it, SetTrigger pulls or releases, and frames run in between so that each
 * change is seen. Typing is built from the same pointing, one key at a time.
 */
#include "headset/testing/headset_world.h"

#include <algorithm>
#include <cctype>

#include "backend/activity/activity_logger.h"
#include "backend/database/firebase_config.h"
#include "backend/library/content_library.h"
#include "engine/data/assets.h"
#include "engine/data/type_registry.h"
#include "engine/math/quaternion.h"
#include "engine/services/texture.h"
#include "headset/detail/detail_pictures.h"
#include "headset/home/home_placeholder.h"
#include "engine/ui/system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/xr/simulated_headset.h"
#include "engine/xr/xr_settings.h"
#include "engine/xr/xr_system.h"
#include "foundation/file_controller.h"
#include "foundation/image_manager.h"
#include "foundation/internet_controller.h"
#include "foundation/remote_task_status.h"
#include "foundation/scene_utils.h"
#include "foundation/behaviours/behaviour_types.h"
#include "headset/headset_types.h"
#include "playback/bundle_test_support.h"
#include "playback/ui_kit/keyboard_types.h"
#include "playback/ui_kit/lobby_input_field.h"
#include "playback/ui_kit/popup_types.h"
#include "playback/ui_kit/theme_themed.h"
#include "playback/ui_kit/theme_types.h"

namespace headset_testing {

// Called while `backend`, the first data member, is being initialised, so it can't use the window,
// the harness or the scene driver.
backend_testing::StorageFiles HeadsetWorld::Pictures() {
  return {{"flamelink/media/barn 360.jpg", engine::Texture(4, 2).EncodeToPNG()},
          {"flamelink/media/farm.bundle", bundle_testing::BundleText("Farm.scene.json", "Cow")}};
}

// A width above zero makes a window harness, otherwise a headless one is made, and `harness`
// refers to whichever exists. This relies on the header declaring window, headless and harness in
// that order, because members are initialised in declaration order.
HeadsetWorld::HeadsetWorld(int width, int height)
    : window(width > 0 ? std::make_unique<testing_support::WindowHarness>(width, height) : nullptr),
      headless(window ? nullptr : std::make_unique<testing_support::EngineHarness>()),
      harness(window ? window->harness() : *headless) {}

void HeadsetWorld::SetUp() {
  ASSERT_TRUE(backend.started());
  OrvoVRPlayer::ResetHeadsetStatics();
  // A request the previous world left in flight would keep this one's busy indicator on.
  KestrionCommons::Utils::RemoteTaskStatus::remoteTasks.clear();
  auto& server = backend.server();
  engine::SceneObject& app = harness.scene().CreateObject("App");
  // The object stays inactive while its components are added and their addresses and key filled
  // in. It goes active only once all of them are in place.
  app.SetActive(false);
  app.AddComponent<KestrionCommons::Utils::FileController>();
  probe = &app.AddComponent<KestrionCommons::Utils::InternetController>();
  probe->ProbeUrl = server.BaseUrl() + "probe";
  probe->CheckTime = 0.2f;
  auto& config = app.AddComponent<OrvoVRFirebaseConfig>();
  config.DATABASE_ENDPOINT = server.DatabaseRoot();
  config.DB_STORAGE_BASE = backend.StorageRoot();
  config.KEY = server.ApiKey();
  config.identityServiceRoot = server.BaseUrl();
  config.accountServiceRoot = server.BaseUrl();
  config.tokenServiceRoot = server.BaseUrl();
  client = &app.AddComponent<FirebaseDatabaseOrvovr>();
  client->firebaseConfig = engine::Ref<KestrionCommons::Firebase::Config::FirebaseConfig>(&config);
  app.AddComponent<KestrionCommons::Firebase::Database::FirebaseActivityLogger>();
  app.AddComponent<OrvoVRPlayer::Library::OrvoPlayerLibrary>();
  app.AddComponent<KestrionCommons::Utils::ImageManager>();
  users = &app.AddComponent<UserController>();
  app.SetActive(true);
  // The types are registered before the rig, the first scene file to be read.
  auto& registry = engine::TypeRegistry::Current();
  OrvoVRPlayer::RegisterHeadsetTypes(registry);
  KestrionCommons::Utils::RegisterBehaviourTypes(registry);
  RegisterPopupTypes(registry);
  RegisterKeyboardTypes(registry);
  RegisterThemeTypes(registry);
  // The app's assets as shipped beside it (theme, button sounds): the app's main scene loads the theme,
  // the single scene files do not.
  engine::Assets::Current().SetRoot(ORVO_APP_ASSETS_DIR);
  shippedTheme = engine::Assets::Current().Load<KRThemeLib::Theme>("theme/orvo_commons");
  ASSERT_NE(shippedTheme, nullptr);
  // Aim and SetTrigger look this device up by its type, so it must be loaded before either is
  // used.
  engine::XRSettings::LoadDeviceByName(engine::XRSettings::kSimulatedHeadset);
  engine::XRSettings::SetEnabled(true);
  OrvoVRPlayer::AddHomePlaceholder();
  OrvoVRPlayer::AddDetailPictures();
  ASSERT_TRUE(ui.LoadScene(std::string(ORVO_HEADSET_SCENES_DIR) + "/rig.scene.json"));
  // Tests start with an initialised client and a probe that reports online, so they don't race
  // with the start-up requests.
  ASSERT_TRUE(harness.RunUntil([this] { return client->isInitialized && probe->IsOnline(); }));
}

// SetUp resets the same statics, so a test neither inherits them from the one before nor leaves
// them to the next.
void HeadsetWorld::TearDown() { OrvoVRPlayer::ResetHeadsetStatics(); }

void HeadsetWorld::LoadHeadsetScene(const std::string& file) {
  {
    // Themed before anything wakes, as in the app's scene, whose theme loads after every widget; a test's
    // own theme asset stays the current one.
    engine::CreationBatch batch;
    ASSERT_TRUE(ui.LoadScene(std::string(ORVO_HEADSET_SCENES_DIR) + "/" + file));
    // The search covers the whole scene and not just the new file, so files loaded earlier get the
    // shipped theme again. A test that applies another theme must do so after its last load.
    for (engine::Component* component : KRCommonLib::SceneUtils::FindAllComponents<engine::Component>()) {
      if (auto* themed = dynamic_cast<KRThemeLib::IThemed*>(component)) themed->ApplyTheme(*shippedTheme);
    }
  }
  // The batch ended with the block above, so the first frames run on widgets that already have
  // their colours.
  ui.Frame(3);
}

void HeadsetWorld::LoadLobbyAndMenu(const std::function<void()>& beforeMenu) {
  LoadHeadsetScene("lobby.scene.json");
  // A failed ASSERT inside LoadHeadsetScene returns only from that method, so the failure has to
  // be checked here to stop the menu from loading.
  if (::testing::Test::HasFatalFailure()) return;
  if (beforeMenu) beforeMenu();
  LoadHeadsetScene("menu.scene.json");
}

void HeadsetWorld::Point(const std::string& path) {
  engine::SceneObject* target = ui.Find(path);
  ASSERT_NE(target, nullptr) << path;
  Point(*target, path);
}

void HeadsetWorld::Point(engine::SceneObject& object, const std::string& path) {
  engine::SceneObject* target = &object;
  ASSERT_TRUE(target->activeInHierarchy()) << path << " is not shown\n" << ui.ScreenText();
  engine::UiSystem::Current().UpdateCanvases();
  // WorldPoint gives the origin for an object outside a canvas, and the ray would then be aimed
  // there without a word.
  ASSERT_NE(target->GetComponentInParent<engine::Canvas>(), nullptr) << path;
  Aim(WorldPoint(*target));
  // Hover, press and release each get their own frame. Pulling and releasing with no frame in
  // between would leave no press to be seen.
  ui.Frame();
  SetTrigger(true);
  ui.Frame();
  SetTrigger(false);
  ui.Frame(3);
}

void HeadsetWorld::Drag(const std::string& path, engine::Vector2 from, engine::Vector2 to) {
  ASSERT_TRUE(Active(path)) << path << " is not shown\n" << ui.ScreenText();
  constexpr int kSteps = 8;
  Aim(WorldPoint(path, from));
  ui.Frame();
  SetTrigger(true);
  ui.Frame();
  for (int step = 1; step <= kSteps; ++step) {
    const float t = static_cast<float>(step) / kSteps;
    // The point is worked out again at each step, so it follows the element if the drag moves it.
    // From x -1 to 1 the steps give -0.75, -0.5 and so on, and the eighth lands on 1.
    Aim(WorldPoint(path, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
    ui.Frame();
  }
  SetTrigger(false);
  ui.Frame(3);
}

// The hand is at (0.2, 1.2, 0.3) in the world, which becomes (0.2, 0.2, 0.3) relative to the rig.
// The direction is taken from world points and passed on unchanged, which holds as long as the rig
// is raised but not turned. If the rig's height changes, the subtracted metre must change too.
void HeadsetWorld::Aim(engine::Vector3 at) {
  auto* headset = engine::XRSystem::Current().Device<engine::SimulatedHeadset>();
  const engine::Vector3 hand{0.2f, 1.2f, 0.3f};
  // Poses are given relative to the rig, which stands one metre up.
  headset->SetControllerPose(engine::XRNode::RightHand,
                             engine::Pose{hand - engine::Vector3{0, 1, 0}, engine::Quaternion::LookRotation(at - hand)});
}

void HeadsetWorld::SetTrigger(bool pulled) {
  engine::XRSystem::Current().Device<engine::SimulatedHeadset>()->SetTrigger(engine::XRNode::RightHand, pulled ? 1 : 0);
}

engine::Vector3 HeadsetWorld::WorldPoint(const std::string& path, engine::Vector2 within) {
  engine::SceneObject* target = ui.Find(path);
  return target ? WorldPoint(*target, within) : engine::Vector3{};
}

engine::Vector3 HeadsetWorld::WorldPoint(engine::SceneObject& object, engine::Vector2 within) {
  engine::SceneObject* target = &object;
  auto* canvas = target->GetComponentInParent<engine::Canvas>();
  if (canvas == nullptr) return {};
  // Brings the layout up to date first, so that changes made since the last frame are in the
  // rectangles read below.
  engine::UiSystem::Current().UpdateCanvases();
  // A world-space canvas lays its rectangles out in its own units; the canvas transform places them.
  const auto rect = engine::ComputeSpaceOf(*target).Screen();
  // The offset is measured from the canvas centre. For example, an element centred at (300, 200)
  // and 100 wide, with `within` (1, 0), gives (350, 200); on a canvas centred at (500, 500) the
  // offset is (-150, -300).
  const engine::Vector2 offset = rect.center() + engine::Vector2{within.x * rect.width / 2, within.y * rect.height / 2} -
                                 engine::ComputeSpaceOf(canvas->sceneObject()).Screen().center();
  return canvas->transform().TransformPoint({offset.x, offset.y, 0});
}

void HeadsetWorld::TypeInto(const std::string& path, const std::string& text) {
  Point(path);
  auto* field = ui.Find<engine::InputField>(path);
  ASSERT_NE(field, nullptr) << path;
  ASSERT_TRUE(Active(kKeyboard + "/Board")) << "the keyboard opens for " << path << "\n" << ui.ScreenText();
  // Back is pressed at most once for each byte the field held at the start, so the loop ends even
  // if the key does nothing. The check after it then reports the text left over.
  for (std::size_t left = field->text().size(); left > 0 && !field->text().empty(); --left) Point(kKeyboard + "/Board/Back");
  ASSERT_EQ(field->text(), "") << path;
  for (char c : text) {
    PressKey(c);
    // Stops at the first key that fails, since PressKey's own ASSERT returns only from PressKey.
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(field->text(), text) << path;
}

namespace {

// The key under `parent` whose label is the character, in either case.
engine::SceneObject* KeyFor(engine::SceneObject* parent, char c) {
  if (parent == nullptr) return nullptr;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  const auto lower = [](char x) { return static_cast<char>(std::tolower(static_cast<unsigned char>(x))); };
  for (engine::SceneObject* key : parent->transform().children()) {
    auto* label = key->GetComponentInChildren<engine::Text>(true);
    // Only labels of a single character count, so keys with longer labels are passed over.
    if (label && label->text().size() == 1 && lower(label->text()[0]) == lower(c)) return key;
  }
  return nullptr;
}

}  // namespace

void HeadsetWorld::PressKey(char c) {
  const std::string board = kKeyboard + "/Board";
  auto* generic = ui.Find<UIGenericKeyboard>(kKeyboard);
  ASSERT_NE(generic, nullptr);
  // Read once, before any key is pressed, to tell which layout is showing.
  const bool standardShown = Active(board + "/Standard");
  // Each layout has its own space key, so a space never switches layout.
  if (c == ' ') {
    Point(board + (standardShown ? "/Standard/Space" : "/Alternate/AltSpace"));
    return;
  }
  // The standard layout is searched first, even while the other one is showing. With the alternate
  // layout up and shift off, 'A' presses ToStd, then Shift, then the letter.
  for (const char* row : {"/Standard/Letters", "/Standard/Numbers"}) {
    engine::SceneObject* key = KeyFor(ui.Find(board + row), c);
    if (key == nullptr) continue;
    if (!standardShown) Point(board + "/Alternate/ToStd");
    const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
    const bool upper = letter && std::isupper(static_cast<unsigned char>(c)) != 0;
    // Shift is pressed only when its present state differs from the case wanted, and digits leave
    // it alone. The state is read afresh for each character, after any layout switch.
    if (letter && upper != generic->isShiftOn) Point(board + "/Standard/Shift");
    Point(board + row + "/" + key->name());
    return;
  }
  engine::SceneObject* symbol = KeyFor(ui.Find(board + "/Alternate/Symbols"), c);
  ASSERT_NE(symbol, nullptr) << "no key types '" << c << "'";
  if (standardShown) Point(board + "/Standard/ToAlt");
  Point(board + "/Alternate/Symbols/" + symbol->name());
}

bool HeadsetWorld::Shows(const std::string& text) {
  // The whole text of an element must match, so "Log" is not found in "Log in".
  const auto texts = ui.VisibleTexts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool HeadsetWorld::Active(const std::string& path) {
  engine::SceneObject* o = ui.Find(path);
  // A path that finds nothing counts as not active, the same as a hidden object.
  return o && o->activeInHierarchy();
}


}  // namespace headset_testing
