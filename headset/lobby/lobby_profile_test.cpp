// The lobby's profile-edit and country pages, driven with the controller ray and the on-screen keyboard
// against the local backend: what is saved, when, and where the back steps lead.
#include <string>

#include <gtest/gtest.h>

#include "headset/lobby/lobby_country_selector.h"
#include "headset/testing/lobby_world.h"

namespace {

using KestrionCommons::Lobby::LobbyCountrySelector;

constexpr const char* kEdit = "Lobby/ProfileEdit";
constexpr const char* kCountries = "Lobby/Country/List";

// Each test starts with a fresh account signed in and its edit form open. Typing, pointing and
// page checks come from LobbyWorld; this class adds ways to read labels, errors and the stored
// record.
class LobbyProfileTest : public headset_testing::LobbyWorld {
 protected:
  void SetUp() override {
    LobbyWorld::SetUp();
    // A fatal failure in the base SetUp ends that function alone, so it has to be checked before
    // manager and users are used.
    if (HasFatalFailure()) return;
    manager->LobbyClosed.AddListener([this] { ++closings; });
    // The account gets the first name "Kim" and no last name, so the form refuses to save until a
    // test types one.
    users->FirebaseRegister("kim@example.com", "pass-word", "Kim", "", "", "", false);
    // Signed in once the announcement has closed the lobby.
    ASSERT_TRUE(harness.RunUntil([this] { return closings == 1 && users->GetUser() != nullptr; }));
    // Signing in closed the lobby, so the profile is opened again; the page is shown from a
    // routine, and the frames give it time to run.
    manager->OnMyProfileSelected();
    ui.Frame(3);
    ASSERT_TRUE(Active("Lobby/Profile")) << ui.ScreenText();
    Point("Lobby/Profile/Edit");
    ASSERT_TRUE(Active(kEdit)) << ui.ScreenText();
  }

  std::string Text(const std::string& path) {
    auto* label = ui.Find<engine::StyledText>(path);
    return label ? label->text() : "";
  }
  // The message under a field, also once its page is hidden.
  std::string ErrorUnder(const std::string& field) {
    // activeSelf ignores inactive parents, which is what lets a message be read after its page was
    // hidden.
    auto* error = ui.Find(field + "/Error");
    return error && error->activeSelf() ? Text(field + "/Error") : "";
  }
  // The button of the country page that names the country.
  engine::SceneObject* CountryButton(const std::string& name) {
    for (engine::SceneObject* button : ui.Find(kCountries)->transform().children()) {
      // The argument true includes inactive labels, so a button is found even while the list is
      // hidden.
      for (auto* label : button->GetComponentsInChildren<engine::StyledText>(true)) {
        if (label->text() == name) return button;
      }
    }
    return nullptr;
  }
  void PointAtCountry(const std::string& name) {
    engine::SceneObject* button = CountryButton(name);
    // A failed assertion leaves this helper before the null button is dereferenced.
    ASSERT_NE(button, nullptr) << name;
    Point(*button, name);
  }
  // The user's record as the backend holds it.
  nlohmann::json Stored() {
    using Client = KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
    return backend.server().ReadDatabase(Client::ORVOVR_CONTENT_DB + Client::USER_SECTOR +
                                         users->GetUser()->LocalId.value_or(""));
  }
  // Once the backend holds the record's field, signs out and in again, so the record is read back.
  void SignInAgain(const std::string& field, const std::string& value) {
    ASSERT_TRUE(harness.RunUntil([&] {
      const auto stored = Stored();
      // Reading a named value from JSON that is not an object throws, so the type is checked first
      // while the record may still be missing.
      return stored.is_object() && stored.value(field, std::string()) == value;
    })) << Stored().dump();
    users->Logout();
    // Counted after the logout, so just a closing that follows the new sign-in ends the wait.
    const int before = closings;
    users->FirebaseLogin("kim@example.com", "pass-word");
    ASSERT_TRUE(harness.RunUntil([&] { return closings > before && users->GetUser() != nullptr; }));
  }

  int closings = 0;
};

// Covers both outcomes of the confirm button: with an empty first name the record stays as it was,
// with all names filled it is saved. The page goes back in both cases.
TEST_F(LobbyProfileTest, TheFormSavesTheTypedNamesAndAnEmptyOneIsRefusedYetGoesBack) {
  EXPECT_TRUE(Shows("Update User"));
  EXPECT_TRUE(Shows("Kim")) << "the form starts from the user's record";
  EXPECT_TRUE(Shows("Choose a country"));

  TypeInto("Lobby/ProfileEdit/UserName", "kimmy");
  TypeInto("Lobby/ProfileEdit/LastName", "Lee");
  // The other two fields are filled on purpose, so this empty one alone has to stop the save.
  TypeInto("Lobby/ProfileEdit/FirstName", "");
  Point("Lobby/Confirm");
  EXPECT_EQ(ErrorUnder("Lobby/ProfileEdit/FirstName"), "This field cannot be empty");
  EXPECT_TRUE(Active("Lobby/Profile")) << "a refused save still goes back one page";
  // "Lee" was typed, yet the record in memory still has no last name: a refused save writes none
  // of the fields.
  EXPECT_EQ(users->GetUser()->LastName.value_or(""), "");

  Point("Lobby/Profile/Edit");
  // Opening the form again refilled it from the unchanged record, so the names are typed anew.
  TypeInto("Lobby/ProfileEdit/FirstName", "Kim");
  TypeInto("Lobby/ProfileEdit/LastName", "Lee");
  TypeInto("Lobby/ProfileEdit/UserName", "kimmy");
  Point("Lobby/Confirm");
  ASSERT_TRUE(Active("Lobby/Profile"));
  EXPECT_TRUE(Shows("kimmy")) << "the profile's nickname is the new user name";
  EXPECT_TRUE(Shows("Kim Lee"));

  // Waits for the last name at the backend and signs in again, so the checks below read the stored
  // record and not the object the form changed.
  SignInAgain("lastname", "Lee");
  const auto user = users->GetUser();
  EXPECT_EQ(user->UserName.value_or(""), "kimmy");
  EXPECT_EQ(user->FirstName.value_or(""), "Kim");
  EXPECT_EQ(user->LastName.value_or(""), "Lee");
}

// A choice changes the form and the user in memory; the confirm button then sends it to the
// backend.
TEST_F(LobbyProfileTest, AChosenCountryShowsAtOnceAndReachesTheBackendWithTheNextSave) {
  TypeInto("Lobby/ProfileEdit/LastName", "Lee");  // a form with an empty name is never saved
  Point("Lobby/ProfileEdit/Location");
  ASSERT_TRUE(Active("Lobby/Country")) << ui.ScreenText();
  ASSERT_NE(CountryButton("United Kingdom"), nullptr);
  ASSERT_NE(CountryButton("Netherlands"), nullptr);
  EXPECT_EQ(ui.Find(kCountries)->transform().children().size(), 2u);

  PointAtCountry("United Kingdom");
  ASSERT_TRUE(Active(kEdit)) << "the edit page shows again";
  EXPECT_EQ(Text("Lobby/ProfileEdit/Location/Country"), "United Kingdom");
  EXPECT_FALSE(Active("Lobby/ProfileEdit/Location/Placeholder"));
  // The record holds the country's code, while the label above shows its name.
  EXPECT_EQ(users->GetUser()->Country.value_or(""), "GB");
  ASSERT_FALSE(manager->pageStack.empty());
  EXPECT_EQ(manager->pageStack.back().Get(), ui.Find<LobbyCountrySelector>("LobbyPages/Country"))
      << "the country page stays on top of the stack";

  // Two presses are needed: the country page is still on top of the stack, so the first back step
  // removes that page and leaves the edit form in view, and the second reaches the profile.
  Point("Lobby/Confirm");
  EXPECT_TRUE(Active(kEdit)) << "the first back step pops the country page";
  Point("Lobby/Confirm");
  EXPECT_TRUE(Active("Lobby/Profile"));
  EXPECT_TRUE(Shows("United Kingdom"));

  Point("Lobby/Profile/Edit");
  Point("Lobby/ProfileEdit/Location");
  EXPECT_EQ(ui.Find(kCountries)->transform().children().size(), 2u) << "a second visit adds no buttons";

  // The wait for "GB" at the backend shows that the country was really sent and not just kept in
  // memory.
  SignInAgain("country", "GB");
  EXPECT_EQ(users->GetUser()->Country.value_or(""), "GB");
}

// Letting go of a button after scrolling also counts as a click on it, so the page has to tell a
// scroll from a tap by how long the drag lasted.
TEST_F(LobbyProfileTest, TheCountryListRefusesOnlyTheReleaseOfALongDrag) {
  Point("Lobby/ProfileEdit/Location");
  auto* page = ui.Find<LobbyCountrySelector>("LobbyPages/Country");
  ASSERT_NE(page, nullptr);
  engine::SceneObject* netherlands = CountryButton("Netherlands");
  ASSERT_NE(netherlands, nullptr);
  struct Case {
    int dragFrames;  // at 60 frames a second
    bool picks;
  };
  // 18 frames are 0.3 seconds and must be refused; 6 frames are 0.1 seconds and must pick. The
  // refused case comes first because it leaves the country page open for the next one.
  for (const Case c : {Case{18, false}, Case{6, true}}) {
    page->OnBeginDrag();
    harness.Step(c.dragFrames);
    page->OnEndDrag();
    // Clicked directly, in the same frame as the end of the drag, as the release of a drag would
    // do.
    netherlands->GetComponent<engine::Button>()->onClick.Invoke();
    ui.Frame(2);
    EXPECT_EQ(Active(kEdit), c.picks) << c.dragFrames << " frames";
    if (!c.picks) {
      ASSERT_TRUE(Active("Lobby/Country"));
    }
  }
  // The short drag picked a country and led back to the form, so the list is opened again.
  Point("Lobby/ProfileEdit/Location");
  page->OnBeginDrag();
  harness.Step(18);
  page->OnEndDrag();
  // One frame passes between the end of the drag and the tap; without it the tap could not be told
  // from the release.
  ui.Frame();
  PointAtCountry("Netherlands");
  EXPECT_TRUE(Active(kEdit)) << "a later tap is not refused by the long drag before it";
  EXPECT_EQ(users->GetUser()->Country.value_or(""), "NL");
}

}  // namespace
