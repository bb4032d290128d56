// The lobby's activity page against the local backend: the signed-in user's log in the order it
// arrives, a divider after each row, no row twice, both activity lists emptied on sign-out and filled
// by one read of the log.
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/scroll.h"
#include "headset/testing/lobby_world.h"
#include "playback/ui_kit/activity_entry.h"

namespace {

constexpr const char* kLog = "Lobby/Activities/Log/Viewport/Content";
constexpr const char* kProfileList = "Lobby/Profile/Log/Viewport/Activities";
constexpr const char* kEmail = "kim@example.com";
constexpr const char* kPassword = "pass-word";
constexpr const char* kLogin = "Logged in to OrvoVR";

class LobbyActivitiesTest : public headset_testing::LobbyWorld {
 protected:
  void SetUp() override {
    LobbyWorld::SetUp();
    if (HasFatalFailure()) return;
    // Counts closings instead of keeping a flag, and a test that signs in again resets it to wait
    // for a new one.
    manager->LobbyClosed.AddListener([this] { ++closings; });
    // Registering also signs the user in, and that sign-in writes the first log entry, so each
    // test starts with one activity.
    users->FirebaseRegister(kEmail, kPassword, "Kim", "", "", "", false);
    ASSERT_TRUE(SignedInWithActivities(1));
  }

  // Waits until a sign-in closed the lobby and its own entry joined the user's log.
  bool SignedInWithActivities(std::size_t count) {
    return harness.RunUntil([&] {
      // The condition is polled from before a user exists, so the pointers are tested before the
      // size is read.
      auto user = users->GetUser();
      return closings > 0 && user && user->Activities && user->Activities->size() == count;
    });
  }

  void Write(const std::string& activity) {
    // Stays empty until one of the two callbacks answers, so the wait below ends on a failure as
    // well as on a success.
    std::optional<std::string> key;
    users->WriteNewActivity(activity, 100, [&](const std::string& k) { key = k; },
                            [&](const std::string& error) { key = "failed: " + error; });
    ASSERT_TRUE(harness.RunUntil([&] { return key.has_value(); }));
    // rfind with position 0 returns 0 only when the text starts with "failed", so a normal key
    // passes.
    ASSERT_NE(key->rfind("failed", 0), 0u) << *key;
  }

  // A list as a person reads it: each activity row's text, "-" for a divider.
  std::vector<std::string> Rows(const std::string& list) {
    std::vector<std::string> rows;
    for (engine::SceneObject* child : ui.Find(list)->transform().children()) {
      auto* entry = child->GetComponent<ActivityEntry>();
      auto* name = entry ? entry->activityName.Get() : nullptr;
      // An entry with a label gives its text and a child whose name starts with "Divider" gives
      // "-". Whatever else turns up gives "?" and its name, so an unexpected child is visible in
      // the failure message.
      rows.push_back(name ? name->text() : child->name().rfind("Divider", 0) == 0 ? "-" : "?" + child->name());
    }
    return rows;
  }
  // The count includes dividers: three activities make 6 rows on the activity page but 3 in the
  // profile's list, which has none.
  bool RowsAre(const std::string& list, std::size_t count) {
    return harness.RunUntil([&] { return Rows(list).size() == count; });
  }

  // Through the menu's profile button, then the profile's activity button.
  void OpenActivities() {
    manager->OnMyProfileSelected();
    ui.Frame(3);
    ASSERT_TRUE(Active("Lobby/Profile")) << ui.ScreenText();
    Point("Lobby/Profile/MyActivities");
    ASSERT_TRUE(Active("Lobby/Activities")) << ui.ScreenText();
  }

  std::size_t ActivityReads() {
    std::size_t reads = 0;
    for (const auto& request : backend.server().Requests()) {
      // Writing an activity touches the log too, so the method is compared as well and only reads
      // are counted.
      if (request.method == "GET" && request.path.find(FirebaseDatabaseOrvovr::ACTIVITIES_SECTOR) != std::string::npos) {
        ++reads;
      }
    }
    return reads;
  }

  int closings = 0;
};

TEST_F(LobbyActivitiesTest, TheLogIsShownInTheOrderItArrivesWithADividerAfterEachRow) {
  Write("Played Video: Reef");
  Write("Viewed Image: Dunes");
  // Changed on the signed-in user's object before the page opens, so the check below finds this
  // name only if the page takes it from there.
  users->GetUser()->UserName = "kimmy";
  OpenActivities();
  // The sign-in and two written activities make three entries, and with a divider after each that
  // is 6 rows.
  ASSERT_TRUE(RowsAre(kLog, 6)) << ::testing::PrintToString(Rows(kLog));
  EXPECT_EQ(Rows(kLog), (std::vector<std::string>{kLogin, "-", "Played Video: Reef", "-", "Viewed Image: Dunes", "-"}));
  EXPECT_TRUE(Shows("kimmy")) << "the page names the user";
  EXPECT_FALSE(Active("Lobby/Confirm"));
  EXPECT_TRUE(Active("Lobby/Back"));
  // Checks the shape of the stamp, not its value. regex_match has to cover the whole text, so an
  // extra character fails too.
  const std::regex stamp(R"(\d\d/\d\d/\d{4} \d\d:\d\d)");
  for (engine::SceneObject* row : ui.Find(kLog)->transform().children()) {
    auto* entry = row->GetComponent<ActivityEntry>();
    // Dividers carry no ActivityEntry and have no date to check.
    if (entry == nullptr) continue;
    ASSERT_NE(entry->activityDate.Get(), nullptr) << "each row shows its date";
    EXPECT_TRUE(std::regex_match(entry->activityDate->text(), stamp)) << entry->activityDate->text();
  }

  Point("Lobby/Back");
  EXPECT_TRUE(Active("Lobby/Profile")) << "back leads to the profile";
}

TEST_F(LobbyActivitiesTest, ShowingThePageAgainAddsOnlyWhatIsNew) {
  Write("Played Video: Reef");
  OpenActivities();
  ASSERT_TRUE(RowsAre(kLog, 4));
  Point("Lobby/Back");
  Point("Lobby/Profile/MyActivities");
  // Written while the page is open, which is then left and opened again. That reopening is where
  // known entries could be added a second time.
  Write("Played Video: Cows");
  Point("Lobby/Back");
  Point("Lobby/Profile/MyActivities");
  // The newest entry arriving shows that the known ones came again before it.
  ASSERT_TRUE(RowsAre(kLog, 6)) << ::testing::PrintToString(Rows(kLog));
  EXPECT_EQ(Rows(kLog), (std::vector<std::string>{kLogin, "-", "Played Video: Reef", "-", "Played Video: Cows", "-"}));
  EXPECT_EQ(Rows(kProfileList), (std::vector<std::string>{"Played Video: Cows", "Played Video: Reef", kLogin}))
      << "the profile's list shows the newest first";
}

TEST_F(LobbyActivitiesTest, SignOutEmptiesBothListsAndTheNextSignInFillsThemAgain) {
  Write("Played Video: Reef");
  OpenActivities();
  ASSERT_TRUE(RowsAre(kLog, 4));
  ASSERT_TRUE(RowsAre(kProfileList, 2));
  Point("Lobby/Back");
  Point("Lobby/Profile/SignOut");
  ASSERT_TRUE(Active("Lobby/WelcomeUser"));
  EXPECT_TRUE(Rows(kLog).empty()) << ::testing::PrintToString(Rows(kLog));
  EXPECT_TRUE(Rows(kProfileList).empty()) << ::testing::PrintToString(Rows(kProfileList));

  // The sign-in in SetUp already raised this count. Without the reset, the wait below could take
  // that old closing for the new one.
  closings = 0;
  users->FirebaseLogin(kEmail, kPassword);
  // The first sign-in, the written activity and the entry of this new sign-in make three.
  ASSERT_TRUE(SignedInWithActivities(3));
  OpenActivities();
  ASSERT_TRUE(RowsAre(kLog, 6)) << "the rows shown before the sign-out are shown again";
  EXPECT_EQ(Rows(kLog), (std::vector<std::string>{kLogin, "-", "Played Video: Reef", "-", kLogin, "-"}));
  EXPECT_EQ(Rows(kProfileList).size(), 3u);
}

TEST_F(LobbyActivitiesTest, OneReadOfTheLogFillsBothLists) {
  Write("Played Video: Reef");
  // Drops the requests made by the setup and the write, so the counts below start from zero.
  backend.server().ClearRequests();
  manager->ShowCanvas(true);
  // Opens the activity page directly instead of through the profile, so the profile's list has not
  // been shown when its rows are checked.
  manager->OnMyActivitiesPressed();
  ui.Frame(3);
  ASSERT_TRUE(Active("Lobby/Activities"));
  ASSERT_TRUE(RowsAre(kLog, 4));
  EXPECT_EQ(Rows(kProfileList), (std::vector<std::string>{"Played Video: Reef", kLogin}))
      << "the profile's list, never shown, heard the same entries";
  // The log holds two entries, so two reads mean one per entry; if each list read for itself there
  // would be four.
  EXPECT_EQ(ActivityReads(), 2u) << "each entry was read once";

  Write("Played Video: Cows");
  manager->OnMyProfileSelected();
  ui.Frame(3);
  ASSERT_TRUE(RowsAre(kProfileList, 3));
  EXPECT_EQ(Rows(kProfileList).front(), "Played Video: Cows");
  // Two earlier reads plus one for the new entry. Reading the whole log again would have added
  // three and given five.
  EXPECT_EQ(ActivityReads(), 3u) << "the profile read only the new entry";
  EXPECT_EQ(Rows(kLog).size(), 6u) << "and the activity page took it too";
}

TEST_F(LobbyActivitiesTest, ALongLogScrollsUnderTheControllersDrag) {
  for (const char* title : {"Reef", "Cows", "Dunes", "Farm", "Volcano", "Glacier"}) Write(std::string("Played Video: ") + title);
  OpenActivities();
  // Six titles and the sign-in make seven entries, and with their dividers 14 rows.
  ASSERT_TRUE(RowsAre(kLog, 14));
  auto* scroll = ui.Find<engine::ScrollRect>("Lobby/Activities/Log");
  ASSERT_NE(scroll, nullptr);
  // Position 1 is the top of the list and 0 the bottom, and the oldest entry is the first row.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "the list opens on its oldest entry";
  Drag("Lobby/Activities/Log", {0, -0.8f}, {0, 0.8f});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 0.01) << "dragged up, the list shows its newest entry";
}

}  // namespace
