// Where the shared core calls into the headset: the scene manager's return to the main scene skips
// the lobby for nobody signed in, and the theme referencer themes the gallery tiles made at run time.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/assets.h"
#include "engine/data/type_registry.h"
#include "engine/ui/graphic.h"
#include "headset/lobby/lobby_ui_manager.h"
#include "headset/menu/ui_controller.h"
#include "headset/testing/headset_world.h"
#include "playback/orvo_player_scenes_manager.h"
#include "playback/ui_kit/theme_asset_referencer.h"
#include "playback/ui_kit/theme_meta.h"
#include "playback/ui_kit/theme_types.h"
#include "playback/ui_kit/theme_widgets.h"

namespace {

using KestrionCommons::Lobby::LobbyUIManager;

class SeamsTest : public headset_testing::HeadsetWorld {
 protected:
  std::vector<std::string> events;

  // firstLoad and buildScenes are static and outlive a test's scene. They are put back here so
  // that a test which cleared firstLoad does not change how the next one starts.
  void TearDown() override {
    OrvoPlayerScenesManager::firstLoad = true;
    OrvoPlayerScenesManager::buildScenes.reset();
    HeadsetWorld::TearDown();
  }
};

TEST_F(SeamsTest, TheReturnToTheMainSceneSkipsTheLobbyForNobodySignedIn) {
  auto& scenes = harness.scene().CreateObject("Scenes").AddComponent<OrvoPlayerScenesManager>();
  OrvoPlayerScenesManager::firstLoad = false;  // a scenario's scene was opened and left
  LoadLobbyAndMenu([this] {
    LobbyUIManager::Instance()->LobbyClosed.AddListener([this] { events.push_back("closed"); });
    LobbyUIManager::Instance()->SkipLobby.AddListener([this] { events.push_back("skip"); });
  });
  ASSERT_TRUE(scenes.skipLobby) << "the lobby gave the scene manager its skip";
  // Waits for exactly two entries, so a missing event fails here; the comparison below then checks
  // that LobbyClosed came before SkipLobby.
  ASSERT_TRUE(harness.RunUntil([this] { return events.size() == 2; }));
  EXPECT_EQ(events, (std::vector<std::string>{"closed", "skip"}));
  EXPECT_FALSE(Active("Lobby"));
  ui.Frame(2);
  EXPECT_TRUE(Active("Menu/Main/Categories")) << ui.ScreenText();
  EXPECT_TRUE(LobbyUIManager::Instance()->pageStack.empty());
}

TEST_F(SeamsTest, ASignedInUserComingBackIsAnnouncedAndTheLobbyIsNotSkipped) {
  // Registration ends with its own sign-in; it has to land before the return is watched.
  bool registered = false;
  // The listener writes to a local variable, so its handle is kept and removed once the
  // registration has landed. Left in place, it would also run for the sign-in watched further
  // down.
  const auto watch = users->OnUserSignIn.AddListener([&registered](auto) { registered = true; });
  users->FirebaseRegister("ann@example.com", "pass-word", "Ann", "", "", "", false);
  // Both conditions are needed: the event must have been raised and the controller must hold the
  // user before the return is set up.
  ASSERT_TRUE(harness.RunUntil([&] { return registered && users->GetUser() != nullptr; }));
  users->OnUserSignIn.RemoveListener(watch);
  harness.scene().CreateObject("Scenes").AddComponent<OrvoPlayerScenesManager>();
  OrvoPlayerScenesManager::firstLoad = false;
  LoadLobbyAndMenu();
  LobbyUIManager::Instance()->SkipLobby.AddListener([this] { events.push_back("skip"); });
  users->OnUserSignIn.AddListener([this](auto) { events.push_back("signed in"); });
  // Either event ends the wait. A list holding just "signed in" therefore shows that the sign-in
  // came and that no skip had been raised by then.
  ASSERT_TRUE(harness.RunUntil([this] { return !events.empty(); }));
  EXPECT_EQ(events, (std::vector<std::string>{"signed in"}));
}

// Follows one colour through the theme: key 3 is blue in the written theme, the tile template gets
// a themed graphic with id 3, and the tiles copied from it must turn blue when the menu announces
// them to the referencer.
TEST_F(SeamsTest, TilesMadeAtRunTimeAreThemedByTheReferencer) {
  // The JSON below names its types as text, so the theme types have to be registered before the
  // assets are loaded.
  RegisterThemeTypes(engine::TypeRegistry::Current());
  const std::filesystem::path root = harness.dataFolder() / "assets";
  // The folder is made first because an output stream does not create missing directories. The
  // stream is a temporary, so the file is closed and complete when the statement ends.
  auto write = [&](const std::string& name, const std::string& json) {
    const auto file = root / (name + ".asset.json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  };
  write("themes/base", R"({"type": "Theme", "fields": {"_colors": {"_items": [{"_key": 3, "_value": [0, 0, 1, 1]}]}}})");
  write("themes/meta", R"({"type": "ThemeMeta", "fields": {"_theme": "themes/base"}})");
  engine::Assets::Current().SetRoot(root);
  auto& referencer = harness.scene().CreateObject("Assets").AddComponent<KestrionCommons::Theming::CommonsAssetReferencer>();
  // Has to follow SetRoot, since "themes/meta" is looked up below that root. The meta in turn
  // names "themes/base", which holds the colours.
  referencer._references.push_back(engine::Assets::Current().Load<KRThemeLib::ThemeMeta>("themes/meta"));
  LoadLobbyAndMenu();
  // Set on the template before the gallery is created, so that the tiles made next carry the
  // component with them.
  ui.Find("MenuTemplates/Tile")->AddComponent<KRThemeLib::ThemedGraphic>()._color._id = 3;

  ui.Find<OrvoVRPlayer::UI::UIController>("MenuController")->CreateCategoryVideoGallery();
  const auto tiles = ui.Find("Menu/Main/Categories/Grid")->transform().children();
  // Without this check an empty grid would let the loop pass with nothing compared.
  ASSERT_FALSE(tiles.empty());
  for (engine::SceneObject* tile : tiles) {
    EXPECT_EQ(tile->GetComponent<engine::Image>()->color, (engine::Color{0, 0, 1, 1})) << "themed as it was made";
  }
  // The template never goes through the announcement, so it must keep its own colour. This rules
  // out a pass in which everything had been painted blue.
  EXPECT_NE(ui.Find<engine::Image>("MenuTemplates/Tile")->color, (engine::Color{0, 0, 1, 1})) << "only the copies";
}

}  // namespace
