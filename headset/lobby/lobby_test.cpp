/*
 * Drives the lobby's sign-in pages from the first page to the closed lobby: registering, signing
 * in, skipping and opening the profile. The fixture records the manager's closed and skip events
 * in order, and the tests compare that list to see that each happened once and in the right
 * sequence. Since sign-in is answered later, tests wait with SignedIn before they look at the
 * user.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headset/lobby/lobby_login_register.h"
#include "headset/lobby/lobby_ui_orvo_manager.h"
#include "headset/testing/lobby_world.h"

namespace {

constexpr const char* kEmail = "Lobby/LoginRegister/Email";
constexpr const char* kPassword = "Lobby/LoginRegister/Password";
constexpr const char* kConfirm = "Lobby/Confirm";

class LobbyTest : public headset_testing::LobbyWorld {
 protected:
  void SetUp() override {
    LobbyWorld::SetUp();
    // The base SetUp may have stopped early, and manager must exist before listeners are added to
    // it.
    if (HasFatalFailure()) return;
    manager->LobbyClosed.AddListener([this] { events.push_back("closed"); });
    manager->SkipLobby.AddListener([this] { events.push_back("skip"); });
  }

  // An account on the backend, signed out again.
  void MakeAccount(const std::string& email, const std::string& password) {
    // The first name is left empty and the last name is "Lee", which the profile test relies on.
    users->FirebaseRegister(email, password, "", "Lee", "", "", false);
    ASSERT_TRUE(SignedIn());
    users->Logout();
    // Drops the closing caused by this registration, so a test's final comparison holds its own
    // events alone.
    events.clear();
    // The registration closed the lobby; signed out, this opens the first page again.
    manager->OnMyProfileSelected();
    ui.Frame(3);
  }

  // Waits until the sign-in has been announced and has closed the lobby.
  bool SignedIn() {
    // The user alone is not enough: the lobby closes in answer to the sign-in event, so the last
    // event must be "closed" as well.
    return harness.RunUntil([this] { return !events.empty() && events.back() == "closed" && users->GetUser(); });
  }

  std::string ErrorUnder(const std::string& field) {
    auto* label = ui.Find<engine::StyledText>(field + "/Error");
    // activeInHierarchy also requires the page to be visible, so an error on a hidden page reads
    // as "".
    return label && label->sceneObject().activeInHierarchy() ? label->text() : "";
  }

  std::vector<std::string> events;
};

TEST_F(LobbyTest, RegisteringThroughTheRaySignsInAndClosesTheLobby) {
  EXPECT_TRUE(Active("Lobby/WelcomeUser"));
  EXPECT_FALSE(Active("Lobby/Back")) << "the first page has no way back";
  Point("Lobby/WelcomeUser/Register");
  EXPECT_TRUE(Active("Lobby/LoginRegister")) << ui.ScreenText();
  EXPECT_TRUE(Shows("Register"));
  EXPECT_TRUE(Shows("CREATE ACCOUNT"));
  EXPECT_TRUE(Shows("Let's start"));
  EXPECT_FALSE(Active("Lobby/LoginRegister/Forgot"));
  EXPECT_TRUE(Active("Lobby/Back"));

  TypeInto(kEmail, "ray@example.com");
  TypeInto(kPassword, "secret-pass");
  TypeInto("Lobby/LoginRegister/FirstName", "Ray");
  Point(kConfirm);
  ASSERT_TRUE(SignedIn()) << ui.ScreenText();
  EXPECT_EQ(users->GetUser()->Email.value_or(""), "ray@example.com");
  EXPECT_EQ(users->GetUser()->FirstName.value_or(""), "Ray");
  EXPECT_FALSE(Active("Lobby"));
  // Exactly one entry: a sign-in closes the lobby once and does not count as a skip.
  EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
  // A page left on the stack would turn up as a back step the next time the lobby opens.
  EXPECT_TRUE(manager->pageStack.empty());
}

TEST_F(LobbyTest, SignInChecksItsFieldsAndShowsTheBackendsError) {
  MakeAccount("ada@example.com", "right-pass");
  Point("Lobby/WelcomeUser/Login");
  ASSERT_TRUE(Active("Lobby/LoginRegister"));
  EXPECT_TRUE(Shows("Login"));
  EXPECT_TRUE(Shows("LOGIN ACCOUNT"));
  EXPECT_TRUE(Active("Lobby/LoginRegister/Forgot"));

  struct Case {
    const char* email;
    const char* password;
    bool emailError, passwordError;
  };
  // First both fields are empty and both show the message; then the e-mail is filled, so its
  // message must vanish while the password's stays.
  for (const Case& c : {Case{"", "", true, true}, Case{"ada@example.com", "", false, true}}) {
    TypeInto(kEmail, c.email);
    TypeInto(kPassword, c.password);
    Point(kConfirm);
    EXPECT_EQ(ErrorUnder(kEmail), c.emailError ? "This field cannot be empty" : "") << c.email;
    EXPECT_EQ(ErrorUnder(kPassword), c.passwordError ? "This field cannot be empty" : "") << c.password;
  }
  // Gives a request that was sent by mistake some time to be answered before the user is checked.
  harness.Step(5);
  EXPECT_EQ(users->GetUser(), nullptr) << "nothing is sent while a field is empty";

  // The e-mail field still holds the address from the last round, so just the password is typed.
  TypeInto(kPassword, "wrong-pass");
  Point(kConfirm);
  // The backend's refusal is shown under the e-mail field, and no field is empty now, so this
  // message can only come from the backend.
  ASSERT_TRUE(harness.RunUntil([this] { return !ErrorUnder(kEmail).empty(); }));
  EXPECT_EQ(users->GetUser(), nullptr);
  EXPECT_TRUE(Active("Lobby"));

  TypeInto(kPassword, "right-pass");
  Point(kConfirm);
  ASSERT_TRUE(SignedIn());
  EXPECT_FALSE(Active("Lobby"));
  EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
}

TEST_F(LobbyTest, SkipClosesTheLobbyThenAnnouncesTheSkip) {
  Point("Lobby/WelcomeUser/Skip");
  EXPECT_FALSE(Active("Lobby"));
  // The order matters: listeners to the skip find the lobby already closed.
  EXPECT_EQ(events, (std::vector<std::string>{"closed", "skip"}));
}

TEST_F(LobbyTest, TheProfileShowsTheSignedInUserAndBackFromItClosesTheLobby) {
  // Skipping closes the lobby with nobody signed in, the state in which the profile button must
  // lead to the first page.
  manager->OnWelcomeSkipPressedEvent();
  manager->OnMyProfileSelected();
  ui.Frame(3);
  EXPECT_TRUE(Active("Lobby/WelcomeUser")) << "signed out, the profile button opens the first page";

  MakeAccount("lee@example.com", "pass-word");
  ASSERT_TRUE(Active("Lobby/WelcomeUser"));
  users->FirebaseLogin("lee@example.com", "pass-word");
  ASSERT_TRUE(SignedIn());
  EXPECT_FALSE(Active("Lobby"));
  manager->OnMyProfileSelected();
  ui.Frame(3);
  ASSERT_TRUE(Active("Lobby/Profile")) << ui.ScreenText();
  EXPECT_TRUE(Active("Lobby/Back"));
  EXPECT_TRUE(Shows("lee@example.com")) << "without a user name the e-mail is the nickname";
  // The account has no first name, so the full name is "Lee" without a space before it.
  EXPECT_TRUE(Shows("Lee")) << "a last name alone is the full name";
  EXPECT_TRUE(Active("Lobby/Profile/AddFirstName"));
  EXPECT_FALSE(Active("Lobby/Profile/AddLastName"));
  EXPECT_TRUE(Active("Lobby/Profile/AddCountry"));
  EXPECT_FALSE(Active("Lobby/Profile/Country")) << "no country is known for the user";

  // Removes the closing from the sign-in, so the list shows what the back button alone causes.
  events.clear();
  Point("Lobby/Back");
  EXPECT_FALSE(Active("Lobby"));
  EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
}

}  // namespace
