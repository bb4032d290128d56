// The profile page on the local backend: what a visitor sees, the record shown and saved, a picture
// picked, cropped and uploaded (and refused), the reset mail, the played-video list and the questions
// that guard signing out and deleting the account.
#include <fstream>

#include <gtest/gtest.h>
#include <httplib.h>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/storage/storage_upload.h"
#include "engine/pickers/scripted_pickers.h"
#include "engine/ui/dropdown.h"
#include "phone/accounts/accounts_world.h"
#include "phone/accounts/image_cropper.h"
#include "phone/accounts/profile_ui.h"

namespace {

using namespace accounts_testing;
using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using OrvoMobilePlayer::UI::ImageCropper;
using OrvoMobilePlayer::UI::ScriptedImageCropper;

// Scene paths of the page's parts. A test finds widgets by these names, so renaming an object in
// the scene means changing the path here.
const std::string kShow = kProfile + "/Show";
const std::string kEdit = kProfile + "/Edit";
const std::string kOptions = kProfile + "/PictureOptions/Panel";
const std::string kQuestion = kProfile + "/Confirm/Panel";
const std::string kButtons = kProfile + "/Buttons";

class ProfilePage : public AccountsWorld {
 protected:
  void SetUp() override {
    AccountsWorld::SetUp();
    auto cropper = std::make_unique<ScriptedImageCropper>();
    // The raw pointer is taken before ownership moves into SetCurrent. It lets a test script the
    // object and is valid only until TearDown replaces it.
    cropper_ = cropper.get();
    ImageCropper::SetCurrent(std::move(cropper));
    auto picker = std::make_unique<engine::ScriptedGalleryPicker>();
    picker_ = picker.get();
    engine::GalleryPicker::SetCurrent(std::move(picker));
  }
  void TearDown() override {
    // The scripted objects are removed before the base fixture is torn down, the reverse of SetUp.
    // Afterwards picker_ and cropper_ must not be used.
    engine::GalleryPicker::SetCurrent(nullptr);
    ImageCropper::SetCurrent(nullptr);
    AccountsWorld::TearDown();
  }
  // A user whose record holds `record`, signed in, on the profile page.
  void SignInAndOpen(const nlohmann::json& record = nlohmann::json::object()) {
    // The account and its record are written before the phone starts, so the first sign-in already
    // finds them.
    account_ = server_->CreateAccount("fay@orvovr.local", "fay-password");
    ASSERT_FALSE(account_.local_id.empty());
    nlohmann::json user = {{"localId", account_.local_id}, {"email", "fay@orvovr.local"}};
    // Fields given by the test are merged over the two defaults, so a test names only what it
    // cares about and may replace a default.
    user.update(record);
    server_->WriteDatabase(FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + FirebaseDatabaseOrvovr::USER_SECTOR + account_.local_id,
                           user);
    StartPhone();
    SignInWithForm("fay@orvovr.local", "fay-password");
    ASSERT_TRUE(SignedIn()) << harness_->Log().Joined();
    driver_->Frame(3);
    OpenProfile();
  }
  // From a gallery, as the profile button is not offered on the profile page itself.
  void OpenProfile() {
    TapAndSettle(phone_testing::kBottomBar + "/Videos", 3);
    TapAndSettle(phone_testing::kTopBar + "/Profile", 3);
    ASSERT_TRUE(Active(kShow)) << driver_->ScreenText();
  }
  // The user held in memory by the app. Tests compare it with Record() so that a change made in
  // only one of the two places is noticed.
  std::shared_ptr<UserController::User> User() { return UserController::Instance()->currentUser; }
  nlohmann::json Record() { return UserRecord(account_.local_id); }
  // Writes a picture file of the size and returns its path.
  std::string PictureFile(const std::string& name, int w, int h) {
    const auto path = root_ / name;
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before its path is handed out.
    std::ofstream(path, std::ios::binary) << engine::Texture(w, h).EncodeToPNG();
    return path.string();
  }
  // The picture options, which picture, then the gallery answering with `path`.
  void ChoosePicture(const char* which, const std::string& path) {
    // A refused file leaves the options open, because TakePicturePath returns before hiding them.
    // Closing them first lets each choice start from the same state.
    if (Active(kOptions)) TapAndSettle(kOptions + "/Close", 2);
    TapAndSettle(kShow + "/Change", 2);
    TapAndSettle(kOptions + "/" + std::string(which), 2);
    // The answer is queued before the tap, so it is waiting when the page asks the gallery.
    picker_->answers.push_back({engine::PickerPermission::Granted, path});
    TapAndSettle(kOptions + "/Gallery", 3);
  }
  // Means that the upload has ended, not that it succeeded, since a failure hides the overlay too.
  // Call it only once the overlay is up; before that the first wait would be over at once.
  bool Uploaded() {
    return harness_->RunUntil([&] { return !Active(kShow + "/Uploading"); }, 60) && harness_->RunUntilRequestsAnswered(60);
  }
  // The object name contains slashes and has to be escaped to fit into one path segment. Any
  // failure gives a text that is no picture, so a later LoadImage fails and the test can print
  // what came back.
  std::string Stored(const std::string& name) {
    httplib::Client http("127.0.0.1", server_->Port());
    auto reply = http.Get("/v0/b/orvovr-demo.appspot.com/o/" + KestrionCommons::Firebase::Storage::EscapeObjectName(name) +
                          "?alt=media");
    return reply && reply->status == 200 ? reply->body : std::string("<missing>");
  }

  localbackend::TestAccount account_;
  ScriptedImageCropper* cropper_ = nullptr;
  engine::ScriptedGalleryPicker* picker_ = nullptr;
};

TEST_F(ProfilePage, AVisitorIsOfferedSignInAndSignUp) {
  StartAsGuest();
  OpenProfile();
  EXPECT_TRUE(Active(kProfile + "/NoUser"));
  // Nobody is signed in, so there is no address to which a reset mail could go.
  EXPECT_FALSE(driver_->Find<engine::Button>(kButtons + "/ResetPass")->interactable());
  TapAndSettle(kProfile + "/NoUser/Register", 3);
  EXPECT_TRUE(Active(kRegister)) << driver_->ScreenText();
  driver_->Find<OrvoMobilePlayer::UI::ProfileUI>(kProfile + "/Logic")->OnBackClick();
}

TEST_F(ProfilePage, TheRecordIsShownAndSaveChangesOnlyWhatWasTypedOrChosen) {
  // The company is deliberately not one of the listed professions. The display must fall back to
  // Other while the stored text survives a save.
  SignInAndOpen({{"username", "fay"}, {"firstname", "Fay"}, {"lastname", "Wray"}, {"companyschool", "Acme Farms"}});
  EXPECT_EQ(Label(kShow + "/Nick"), "fay");
  EXPECT_EQ(Label(kShow + "/Names/First"), "Fay");
  EXPECT_EQ(Label(kShow + "/Email"), "fay@orvovr.local");
  EXPECT_EQ(Label(kShow + "/Profession"), "Other") << "a company outside the list shows as Other";

  TapAndSettle(kButtons + "/Edit", 2);
  ASSERT_TRUE(Active(kEdit));
  EXPECT_FALSE(driver_->Find<engine::InputField>(kEdit + "/Email")->interactable());
  // One name is emptied and the other changed, so a single save shows both rules: empty keeps the
  // old value, typed text replaces it.
  Fill(kEdit + "/FirstName", "");
  Fill(kEdit + "/LastName", "Ray");
  TapAndSettle(kEdit + "/Save", 1);
  ASSERT_TRUE(harness_->RunUntilRequestsAnswered(60));
  auto record = Record();
  EXPECT_EQ(record.value("firstname", ""), "Fay") << "an empty field keeps the stored name";
  EXPECT_EQ(record.value("lastname", ""), "Ray");
  EXPECT_EQ(record.value("companyschool", ""), "Acme Farms") << "nobody chose another profession";
  EXPECT_FALSE(record.contains("country")) << "nobody chose a country";
  EXPECT_TRUE(Active(kShow)) << "saving returns to the display";
  EXPECT_EQ(Label(kShow + "/Names/Last"), "Ray");
  EXPECT_TRUE(Shows("fay")) << "the top bar names the user";

  // Now a profession and a country are chosen from their lists.
  TapAndSettle(kButtons + "/Edit", 2);
  TapAndSettle(kEdit + "/Profession", 2);
  // List entries are named by index and text, so this path also checks the position of the entry.
  TapAndSettle(kEdit + "/Profession/Dropdown List/Viewport/Content/Item 0: Teacher", 2);
  TapAndSettle(kEdit + "/Country", 2);
  TapAndSettle(kEdit + "/Country/Dropdown List/Viewport/Content/Item 2: United Kingdom", 2);
  TapAndSettle(kEdit + "/Save", 1);
  ASSERT_TRUE(harness_->RunUntilRequestsAnswered(60));
  record = Record();
  EXPECT_EQ(record.value("companyschool", ""), "Teacher");
  // The record keeps the country code while the display shows the name, so both forms are checked.
  EXPECT_EQ(record.value("country", ""), "GB");
  EXPECT_EQ(Label(kShow + "/Location"), "United Kingdom");
  // Runs at the end so that the log of sign-in and both saves is covered.
  ExpectLogWithout({"fay-password", IdToken()});
}

TEST_F(ProfilePage, APickedPictureIsCroppedAndUploadedAndARefusedUploadKeepsTheOldOne) {
  SignInAndOpen();
  // Counts the stored profile pictures' records; the event is static, so the listener leaves with the test.
  struct Announcements {
    // The listener captures this, so the object must stay where it was built. Removing the token
    // in the destructor also covers a test that leaves early through a failed ASSERT.
    int count = 0;
    ListenerToken token = FirebaseDatabaseOrvovr::uploadProfilemedia.AddListener(
        [this](const std::shared_ptr<OrvoMobilePlayer::UI::ProfileUI::Media>&) { ++count; });
    ~Announcements() { FirebaseDatabaseOrvovr::uploadProfilemedia.RemoveListener(token); }
  } announced;

  // A file that is not a picture is refused with a message and nothing is cropped.
  const auto text = root_ / "notes.png";
  // The name ends in .png but the content is text, which shows that the refusal comes from
  // decoding the file and not from its extension.
  std::ofstream(text) << "not a picture";
  ChoosePicture("Profile", text.string());
  EXPECT_EQ(Label(kShow + "/PictureError"), "This file is not a picture that can be used: notes.png");
  EXPECT_TRUE(cropper_->requests.empty());

  ChoosePicture("Profile", PictureFile("me.png", 300, 200));
  ASSERT_EQ(cropper_->requests.size(), 1u);
  // A profile picture is requested with an oval selection and a ratio of 1 to 1, in contrast to
  // the cover test.
  EXPECT_TRUE(cropper_->requests[0].settings.ovalSelection);
  EXPECT_FLOAT_EQ(cropper_->requests[0].settings.selectionMaxAspectRatio, 1);
  // The choice covers the whole 300 x 200 picture. A square selection can keep at most the shorter
  // side, hence the 200 x 200 expected of the stored file below.
  cropper_->Choose({0, 0, 300, 200});
  // Lets the waiting routine notice the cropped picture and show the overlay.
  harness_->Step(2);
  EXPECT_TRUE(Active(kShow + "/Uploading"));
  // ApplyPicture waits two seconds before it uploads; 2.1 gets just past that.
  harness_->AdvanceTime(2.1);
  ASSERT_TRUE(Uploaded());
  ASSERT_EQ(announced.count, 1);
  ASSERT_TRUE(User()->ProfilePicture && User()->ProfilePicture->size() == 1u);
  const std::string first = User()->ProfilePicture->front();
  // A GUID text has 32 hexadecimal digits and 4 hyphens, 36 characters in all.
  EXPECT_EQ(first.size(), 36u) << "the media id is a GUID text";
  EXPECT_EQ(Record()["ProfilePicture"], nlohmann::json::array({first}));
  EXPECT_EQ(server_->ReadDatabase("flamelink/media/files/" + first).value("file", ""), first + "_profilepic.png");
  // The bytes are fetched from the storage and decoded, so the test checks what was really stored
  // and not only the record that names it.
  const std::string stored = Stored("flamelink/media/" + first + "_profilepic.png");
  engine::Texture decoded(1, 1);
  ASSERT_TRUE(decoded.LoadImage(stored)) << stored.substr(0, 40);
  EXPECT_EQ(decoded.width(), 200) << "the square selection of the crop";
  EXPECT_EQ(decoded.height(), 200);
  EXPECT_NE(driver_->Find<engine::Image>(kShow + "/Picture")->sprite, nullptr);

  // A cancelled crop ends its wait: the next one is uploaded once.
  ChoosePicture("Profile", PictureFile("other.png", 100, 100));
  ASSERT_EQ(cropper_->requests.size(), 2u);
  // The cancel sets a flag that ends the waiting routine before it shows the overlay or sends
  // anything.
  cropper_->Cancel();
  harness_->Step(2);
  EXPECT_FALSE(Active(kShow + "/Uploading"));

  // The storage refuses an upload with a token it did not issue: the old picture stays.
  UserController::Instance()->idToken->token = "not-a-token";
  ChoosePicture("Profile", PictureFile("refused.png", 100, 100));
  ASSERT_EQ(cropper_->requests.size(), 3u);
  cropper_->Choose({0, 0, 100, 100});
  harness_->Step(2);
  harness_->AdvanceTime(2.1);
  ASSERT_TRUE(Uploaded());
  EXPECT_EQ(announced.count, 1) << "one upload for two crops, the cancelled one not served later";
  // The list is emptied only in PictureUploaded, which a refused upload does not reach, so the
  // first id must remain both in memory and in the record.
  EXPECT_EQ(*User()->ProfilePicture, std::vector<std::string>{first});
  EXPECT_EQ(Record()["ProfilePicture"], nlohmann::json::array({first}));
  EXPECT_EQ(Label(kShow + "/PictureError"), "The picture could not be uploaded. Please try again");
  EXPECT_TRUE(Active(kShow + "/Change"));
  ExpectLogWithout({"fay-password"});
}

TEST_F(ProfilePage, ACoverPictureIsCroppedAsARectangleAndStoredInTheCoverList) {
  SignInAndOpen();
  ChoosePicture("Cover", PictureFile("wide.png", 600, 200));
  ASSERT_EQ(cropper_->requests.size(), 1u);
  const auto& settings = cropper_->requests[0].settings;
  EXPECT_FALSE(settings.ovalSelection);
  // The page passes 2.5 and 1 for a cover, and they arrive as minimum and maximum in that order.
  EXPECT_FLOAT_EQ(settings.selectionMinAspectRatio, 2.5f);
  EXPECT_FLOAT_EQ(settings.selectionMaxAspectRatio, 1);
  cropper_->Choose({0, 0, 600, 200});  // wider than 2.5: cut to 500 x 200
  harness_->Step(2);
  harness_->AdvanceTime(2.1);
  ASSERT_TRUE(Uploaded());
  ASSERT_TRUE(User()->BackgroundPicture && User()->BackgroundPicture->size() == 1u);
  const std::string id = User()->BackgroundPicture->front();
  EXPECT_TRUE(!User()->ProfilePicture || User()->ProfilePicture->empty());
  EXPECT_EQ(server_->ReadDatabase("flamelink/media/files/" + id).value("file", ""), id + "_backgroundpic.png");
  engine::Texture stored(1, 1);
  ASSERT_TRUE(stored.LoadImage(Stored("flamelink/media/" + id + "_backgroundpic.png")));
  // The chosen area has a ratio of 600 / 200 = 3. At height 200 the limit of 2.5 allows a width of
  // 2.5 x 200 = 500.
  EXPECT_EQ(stored.width(), 500);
  EXPECT_EQ(stored.height(), 200);
  EXPECT_NE(driver_->Find<engine::Image>(kShow + "/Cover")->sprite, nullptr);
  // The cover and the profile picture share the upload path, so this checks that the result was
  // not drawn in the wrong image.
  EXPECT_EQ(driver_->Find<engine::Image>(kShow + "/Picture")->sprite, nullptr);
}

TEST_F(ProfilePage, TheResetMailGoesToTheUsersAddress) {
  SignInAndOpen();
  // The notice must be hidden at first, or the wait below would be satisfied without any mail
  // being sent.
  EXPECT_FALSE(Active(kShow + "/MailSent"));
  TapAndSettle(kButtons + "/ResetPass", 1);
  ASSERT_TRUE(harness_->RunUntil([&] { return Active(kShow + "/MailSent"); }, 60));
  const auto outbox = server_->Outbox();
  ASSERT_EQ(outbox.size(), 1u);
  EXPECT_EQ(outbox[0]["to"], "fay@orvovr.local");
}

TEST_F(ProfilePage, PlayedVideosAreListedOnceNewestFirstAndSignInsAreNot) {
  SignInAndOpen();
  auto* users = UserController::Instance();
  int written = 0;
  // The prefix "Played Video: " is 14 characters long, so name[14] is the first letter of the
  // title: K for the first round, C for the second. Waiting for each write before starting the
  // next fixes their order, with the coral reef as the newest.
  for (const char* name : {"Played Video: Kelp forest", "Played Video: Coral reef dive"}) {
    users->WriteNewActivity(name, 50, [&](const std::string&) { ++written; });
    ASSERT_TRUE(harness_->RunUntil([&] { return written == (name[14] == 'K' ? 1 : 2); }, 60));
  }
  OpenProfile();
  ASSERT_TRUE(harness_->RunUntil([&] { return Shows("Played Video: Coral reef dive"); }, 60)) << driver_->ScreenText();
  const auto rows = ShownInOrder({"Played Video: Coral reef dive", "Played Video: Kelp forest"});
  EXPECT_EQ(rows, (std::vector<std::string>{"Played Video: Coral reef dive", "Played Video: Kelp forest"}));
  // Signing in is an activity too, but it must not appear among the played videos.
  EXPECT_FALSE(Shows("Logged in to"));
  // Opening the page again must rebuild the list and not append to it, so the same title is
  // counted afterwards and has to occur exactly once.
  OpenProfile();
  driver_->Frame(3);
  const auto texts = driver_->VisibleTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Played Video: Kelp forest"), 1);
}

TEST_F(ProfilePage, SigningOutAfterACancelledDeleteQuestionKeepsTheAccount) {
  SignInAndOpen();
  TapAndSettle(kButtons + "/Edit", 2);
  // Both questions use the same panel. Cancelling the delete question first checks that its action
  // is not still attached when Yes answers the logout question later.
  TapAndSettle(kEdit + "/DeleteAccount", 2);
  EXPECT_EQ(Label(kQuestion + "/Question"), "Are you sure you want to delete all local data & Account?");
  TapAndSettle(kQuestion + "/No", 2);
  EXPECT_FALSE(Active(kQuestion));
  OpenProfile();
  TapAndSettle(kButtons + "/Logout", 2);
  EXPECT_EQ(Label(kQuestion + "/Question"), "Do you want to logout?");
  TapAndSettle(kQuestion + "/Yes", 3);
  EXPECT_EQ(User(), nullptr);
  EXPECT_TRUE(Active(kHome)) << driver_->ScreenText();
  EXPECT_FALSE(Active(kLogin + "/Loader"));
  // OnUserLogout empties the password fields, so the next user of the phone finds nothing to
  // unmask.
  EXPECT_EQ(driver_->Find<engine::InputField>(kSignIn + "/Password")->text(), "") << "the password is not left behind";
  // An address can be registered only once, so an empty id from this attempt shows that the old
  // account still exists.
  EXPECT_TRUE(server_->CreateAccount("fay@orvovr.local", "again-password").local_id.empty()) << "the account is still there";
}

TEST_F(ProfilePage, DeletingTheAccountRemovesItThenSignsOut) {
  SignInAndOpen();
  // Deleting the local data has its own wording. Answering No here must leave the user signed in
  // for the steps that follow.
  TapAndSettle(kButtons + "/DeleteData", 2);
  EXPECT_EQ(Label(kQuestion + "/Question"), "Are you sure you want to delete all local data?");
  TapAndSettle(kQuestion + "/No", 2);
  TapAndSettle(kButtons + "/Edit", 2);
  TapAndSettle(kEdit + "/DeleteAccount", 2);
  TapAndSettle(kQuestion + "/Yes", 1);
  // Deletion goes through the server first, so the test waits for the user to disappear instead of
  // expecting it right after the tap.
  ASSERT_TRUE(harness_->RunUntil([&] { return User() == nullptr; }, 60)) << harness_->Log().Joined();
  driver_->Frame(3);
  EXPECT_TRUE(Active(kHome)) << driver_->ScreenText();
  // The reverse of the check in the previous test: the address can be registered again only if the
  // account was removed. It creates a new account, so it has to come last.
  EXPECT_FALSE(server_->CreateAccount("fay@orvovr.local", "again-password").local_id.empty()) << "the account is gone";
}

}  // namespace
