// The sign-in page on the local backend: the forms' checks, guests and an offline phone, signing in
// wrong and right, registering, the reset mail, the masked passwords, and Back after a refused request.
#include <gtest/gtest.h>

#include "backend/database/firebase_database_orvovr.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "foundation/internet_controller.h"
#include "phone/accounts/accounts_world.h"
#include "phone/accounts/form_checks.h"
#include "phone/app/phone_app.h"
#include "phone/testing/phone_scene_setup.h"

namespace {

using namespace accounts_testing;
using OrvoMobilePlayer::UI::CheckRegistration;
using OrvoMobilePlayer::UI::CheckSignIn;
using OrvoMobilePlayer::UI::PasswordResetBody;
using OrvoMobilePlayer::UI::RegistrationForm;

// Each row fails one check at most, and the row order follows the order of the checks. The last
// two rows pass as a sign-in and fail only as a registration, which shows that the confirmation
// and the privacy tick concern registration alone.
TEST(LoginForms, TheFirstFailingCheckGivesItsMessage) {
  struct Case {
    std::string email, password, again;
    bool privacy;
    std::optional<std::string> signIn, registration;
  } cases[] = {
      {"", "secret", "secret", true, "Please enter an email address.", "Please enter an email address."},
      {"nobody.example", "secret", "secret", true, "Please enter a valid email.", "Please enter a valid email."},
      {"a@", "secret", "secret", true, std::nullopt, std::nullopt},  // the service judges the rest
      {"a@b.c", "five5", "five5", true, "Password must include more than 6 characters",
       "Password must include more than 6 characters"},
      {"a@b.c", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", true,
       std::nullopt, std::nullopt},  // six characters in twelve bytes
      {"a@b.c", "secret", "Secret", true, std::nullopt, "Password and confirm password does not match"},
      {"a@b.c", "secret", "secret", false, std::nullopt, "Please Accept terms and Conditions of Privacy Policy"},
  };
  for (const auto& c : cases) {
    // Both functions get the same address and password, so a row with an account error has to give
    // the same message twice.
    EXPECT_EQ(CheckSignIn(c.email, c.password), c.signIn) << c.email << " / " << c.password;
    EXPECT_EQ(CheckRegistration({c.email, c.password, c.again, c.privacy}), c.registration) << c.email << " / " << c.again;
  }
}

TEST(LoginForms, TheResetBodyHoldsThreeTextsInOrderAndEscapesTheAddress) {
  // The quote inside the address must come out escaped, or it would end the JSON text early. The
  // comparison is made on the whole string, so the order of the keys counts too.
  EXPECT_EQ(PasswordResetBody("a\"b@c.d"),
            R"({"email":"a\"b@c.d","requestType":"PASSWORD_RESET","returnSecureToken":"true"})");
}

// Leaves the start of the phone to each test, because these tests change the backend before or
// after it.
class SignInStart : public AccountsWorld {};

TEST_F(SignInStart, GuestsWaitForACatalogueWithVideos) {
  // Writing null removes the node. It has to happen before the scene is loaded, so that the first
  // catalogue read already finds no videos.
  server_->WriteDatabase("flamelink/environments/production/content/videos360", nullptr);
  // The scene file can be loaded only once its component types are known.
  phone_testing::RegisterSceneTypes();
  std::string error;
  ASSERT_TRUE(phone_testing::LoadPhoneScene(*driver_, *server_, "orvovr-demo.appspot.com",
                                            OrvoMobilePlayer::UI::PhoneMainSceneFile(PHONE_SCENES_DIR),
                                            root_ / "backend.json", error))
      << error;
  auto* client = KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr::Instance();
  // The catalogue comes as a reply from the server, so the test waits for the client's flag and
  // doesn't count frames. The few steps after it give the page time to react.
  ASSERT_TRUE(harness_->RunUntil([client] { return client->isInitialized; }, 60));
  harness_->Step(3);
  ASSERT_TRUE(Active(kHome)) << driver_->ScreenText();
  EXPECT_FALSE(client->Categories().empty()) << "the categories are there, only their videos are not";
  EXPECT_FALSE(driver_->Find<engine::Button>(kHome + "/Skip")->interactable()) << "no category has a video";
  // Checked beside Skip to show that only the guest's way in is held back, not the whole page.
  EXPECT_TRUE(driver_->Find<engine::Button>(kHome + "/SignIn")->interactable());
}

TEST_F(SignInStart, OfflineTheFormsDoNotOpen) {
  StartPhone();
  auto* probe = KestrionCommons::Utils::InternetController::Instance();
  // Without this, a phone that never came online would also pass the offline checks below.
  ASSERT_TRUE(probe->IsOnline());
  int asked = 0;
  const auto token = probe->InternetNeededOnActivity.AddListener([&] { ++asked; });
  server_->Stop();
  harness_->AdvanceTime(6);
  // The probe notices the stopped server only after a while. Tapping earlier would still find the
  // phone online and open the form.
  ASSERT_TRUE(harness_->RunUntil([probe] { return !probe->IsOnline(); }, 60));
  TapAndSettle(kHome + "/SignIn", 2);
  // The panel that says so lies over everything until its OK.
  ASSERT_TRUE(Active("Canvas/OnTop/InternetNeeded")) << driver_->ScreenText();
  TapAndSettle("Canvas/OnTop/InternetNeeded/Panel/Ok", 2);
  TapAndSettle(kHome + "/Register", 2);
  // One request for each of the two refused taps, SignIn and Register.
  EXPECT_EQ(asked, 2) << "the no-connection popup is asked for";
  EXPECT_TRUE(Active(kHome));
  EXPECT_FALSE(Active(kSignIn));
  EXPECT_FALSE(Active(kRegister));
  // The listener refers to the local counter, so it must be gone before the test returns.
  probe->InternetNeededOnActivity.RemoveListener(token);
}

// Starts each test on the home page of a running phone.
class SignInPage : public AccountsWorld {
 protected:
  void SetUp() override {
    AccountsWorld::SetUp();
    StartPhone();
    // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
    // without the home page.
    ASSERT_TRUE(Active(kHome)) << driver_->ScreenText();
  }
};

TEST_F(SignInPage, ARefusedFormSendsNothingAndAWrongPasswordShowsTheServiceTextWithBack) {
  const auto account = server_->CreateAccount("ana@orvovr.local", "right-password");
  ASSERT_FALSE(account.local_id.empty());
  // Forgets the traffic so far, so that the later counts cover only what the form sends.
  server_->ClearRequests();
  TapAndSettle(kHome + "/SignIn", 2);
  EXPECT_TRUE(Active(kSignIn));
  EXPECT_TRUE(Active(kLogin + "/Back"));
  // The address has no @ sign while the password is good, so the message can come only from the
  // address check.
  Fill(kSignIn + "/Email", "ana.orvovr.local");
  Fill(kSignIn + "/Password", "right-password");
  TapAndSettle(kSignIn + "/Confirm", 2);
  EXPECT_EQ(Label(kSignIn + "/Error"), "Please enter a valid email.");
  EXPECT_EQ(RequestsTo("verifyPassword"), 0u);

  // Now the form passes its own checks and the refusal has to come from the service.
  Fill(kSignIn + "/Email", "ana@orvovr.local");
  Fill(kSignIn + "/Password", "wrong-password");
  // Clicked within the frame, so the loader is looked at before any reply can be taken in.
  driver_->Find<engine::Button>(kSignIn + "/Confirm")->onClick.Invoke();
  // While the request is out, the loader stands in place of the form.
  EXPECT_TRUE(Active(kLogin + "/Loader"));
  EXPECT_FALSE(Active(kSignIn));
  ASSERT_TRUE(Answered());
  EXPECT_TRUE(Active(kSignIn));
  EXPECT_EQ(Label(kSignIn + "/Error"), "Invalid password. Please try again.");
  EXPECT_TRUE(Active(kLogin + "/Back")) << "a refused sign-in can be left";
  // A refusal must not leave a half signed-in user behind.
  EXPECT_EQ(KestrionCommons::Controllers::UserController::Instance()->currentUser, nullptr);

  TapAndSettle(kLogin + "/Back", 2);
  EXPECT_TRUE(Active(kHome));
  EXPECT_FALSE(Active(kSignIn));
  // Back also clears the message, so the form doesn't open with an old error next time.
  EXPECT_EQ(Label(kSignIn + "/Error"), "");
  // Neither password may reach the log, the refused one included.
  ExpectLogWithout({"right-password", "wrong-password"});
}

TEST_F(SignInPage, TheRightPasswordSignsInAndTheHubGoesToTheGallery) {
  server_->CreateAccount("ben@orvovr.local", "ben-password");
  SignInWithForm("ben@orvovr.local", "ben-password");
  ASSERT_TRUE(SignedIn()) << harness_->Log().Joined();
  // The hub changes pages some frames after the sign-in is done.
  driver_->Frame(3);
  EXPECT_TRUE(Shows("Featured")) << driver_->ScreenText();
  EXPECT_FALSE(Active(kLogin));
  // The two tokens exist only after the sign-in, so they are read here and looked for in the log
  // together with the password.
  ExpectLogWithout({"ben-password", IdToken(), KestrionCommons::Controllers::UserController::Instance()->RefreshToken()});
}

TEST_F(SignInPage, ThePasswordIsMaskedUntilItsToggleShowsIt) {
  TapAndSettle(kHome + "/SignIn", 2);
  Fill(kSignIn + "/Password", "hidden1");
  // One star for each typed character, seven here. The second tap on Look must bring the mask
  // back.
  EXPECT_EQ(Label(kSignIn + "/Password/Text"), "*******");
  TapAndSettle(kSignIn + "/Look", 2);
  EXPECT_EQ(Label(kSignIn + "/Password/Text"), "hidden1");
  TapAndSettle(kSignIn + "/Look", 2);
  EXPECT_EQ(Label(kSignIn + "/Password/Text"), "*******");
}

TEST_F(SignInPage, TheResetMailIsAskedForTheTypedAddress) {
  server_->CreateAccount("cleo@orvovr.local", "cleo-password");
  TapAndSettle(kHome + "/SignIn", 2);
  TapAndSettle(kSignIn + "/Reset", 2);
  // The reset needs only an address, so the empty password is not complained about.
  EXPECT_EQ(Label(kSignIn + "/Error"), "Please enter an email.");
  EXPECT_EQ(RequestsTo("getOobConfirmationCode"), 0u);

  Fill(kSignIn + "/Email", "cleo@orvovr.local");
  // One settling step sends the request; Answered then waits for the reply before the label is
  // read.
  TapAndSettle(kSignIn + "/Reset", 1);
  ASSERT_TRUE(Answered());
  EXPECT_EQ(Label(kSignIn + "/Error"), "Reset Password sent to: cleo@orvovr.local");
  const auto outbox = server_->Outbox();
  ASSERT_EQ(outbox.size(), 1u) << outbox.dump();
  EXPECT_EQ(outbox[0]["to"], "cleo@orvovr.local");
  EXPECT_EQ(outbox[0]["requestType"], "PASSWORD_RESET");

  // The service's own words are not shown for an unknown address.
  Fill(kSignIn + "/Email", "nobody@orvovr.local");
  TapAndSettle(kSignIn + "/Reset", 1);
  ASSERT_TRUE(Answered());
  EXPECT_EQ(Label(kSignIn + "/Error"), "An error has occurred. Please try again");
  // Still the one mail from before: the unknown address added none.
  EXPECT_EQ(server_->Outbox().size(), 1u);
}

TEST_F(SignInPage, RegistrationChecksTheFormThenCreatesTheAccountWithItsDetails) {
  TapAndSettle(kHome + "/Register", 2);
  ASSERT_TRUE(Active(kRegister));
  EXPECT_FALSE(driver_->Find<engine::Toggle>(kRegister + "/Privacy")->isOn()) << "the person must tick it";
  Fill(kRegister + "/Email", "dev@orvovr.local");
  Fill(kRegister + "/Password", "dev-password");
  // Differs from the password in the case of a single letter, so the comparison has to be
  // case-sensitive.
  Fill(kRegister + "/PasswordAgain", "dev-Password");
  TapAndSettle(kRegister + "/Confirm", 2);
  EXPECT_TRUE(Active(kRegister + "/Error"));
  EXPECT_EQ(Label(kRegister + "/Error/Text"), "Password and confirm password does not match");

  // The same texts with different masking pass.
  TapAndSettle(kRegister + "/AgainLook", 2);
  Fill(kRegister + "/PasswordAgain", "dev-password");
  TapAndSettle(kRegister + "/Confirm", 2);
  // The passwords agree now, so the next check in order gives its message.
  EXPECT_EQ(Label(kRegister + "/Error/Text"), "Please Accept terms and Conditions of Privacy Policy");
  // Neither of the two refused attempts has reached the service.
  EXPECT_EQ(RequestsTo("signupNewUser"), 0u);

  Fill(kRegister + "/FirstName", "Dev");
  Fill(kRegister + "/LastName", "Ops");
  Fill(kRegister + "/Learning", "Soil");
  // The profession chosen in the list is what goes as company or school.
  TapAndSettle(kRegister + "/Profession", 2);
  auto* list = driver_->Find<engine::Dropdown>(kRegister + "/Profession")->list();
  // Stops here if the list did not open, before an item in it is tapped.
  ASSERT_NE(list, nullptr);
  TapAndSettle(kRegister + "/Profession/Dropdown List/Viewport/Content/Item 0: Teacher", 2);
  TapAndSettle(kRegister + "/News", 2);
  TapAndSettle(kRegister + "/Privacy", 2);
  TapAndSettle(kRegister + "/Confirm", 2);
  ASSERT_TRUE(SignedIn()) << harness_->Log().Joined();
  const std::string localId = *KestrionCommons::Controllers::UserController::Instance()->currentUser->LocalId;
  // The account's details may be stored later than the sign-in is reported, so the test waits
  // until the record is there.
  ASSERT_TRUE(harness_->RunUntil([&] { return UserRecord(localId).is_object(); }, 60));
  const auto record = UserRecord(localId);
  // A missing key reads as the empty default and fails the comparison with a readable message; a
  // plain lookup would not give that.
  EXPECT_EQ(record.value("firstname", ""), "Dev") << record.dump();
  EXPECT_EQ(record.value("lastname", ""), "Ops");
  // The choice from the profession list is stored under this key.
  EXPECT_EQ(record.value("companyschool", ""), "Teacher");
  EXPECT_EQ(record.value("learningarea", ""), "Soil");
  EXPECT_EQ(record.value("email", ""), "dev@orvovr.local");
  // The default is false, so the check passes only if the ticked News toggle was really stored.
  EXPECT_EQ(record.value("newsupdates", false), true);
  driver_->Frame(3);
  EXPECT_TRUE(Shows("Featured")) << driver_->ScreenText();
  ExpectLogWithout({"dev-password", IdToken()});
}

TEST_F(SignInPage, ATakenAddressIsRefusedWithTheServiceTextAndBackShown) {
  server_->CreateAccount("eve@orvovr.local", "eve-password");
  TapAndSettle(kHome + "/Register", 2);
  Fill(kRegister + "/Email", "eve@orvovr.local");
  Fill(kRegister + "/Password", "other-password");
  Fill(kRegister + "/PasswordAgain", "other-password");
  TapAndSettle(kRegister + "/Privacy", 2);
  // All the form's own checks pass, so the refusal below is the service's answer to a request that
  // was sent.
  TapAndSettle(kRegister + "/Confirm", 1);
  ASSERT_TRUE(Answered());
  EXPECT_TRUE(Active(kRegister));
  EXPECT_TRUE(Active(kRegister + "/Error"));
  EXPECT_EQ(Label(kRegister + "/Error/Text"), "Email already exists. Please Login");
  // As after a refused sign-in, the person must be able to leave the page.
  EXPECT_TRUE(Active(kLogin + "/Back"));
  // "I have an account" goes to the sign-in form with the privacy toggle on.
  TapAndSettle(kRegister + "/HaveAccount", 2);
  EXPECT_TRUE(Active(kSignIn));
  EXPECT_TRUE(driver_->Find<engine::Toggle>(kRegister + "/Privacy")->isOn());
  ExpectLogWithout({"other-password"});
}

}  // namespace
