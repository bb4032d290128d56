/*
 * Drives the upload form from end to end: taps and typed text go in through the phone's screen,
 * and the results are read from a local backend's database, its mail outbox and the form's own
 * state. The fixture logs in, opens the form and offers helpers to fill it, pick pictures and set
 * up mail. A typical test fills the form, taps a button, waits in Settled until the upload has
 * ended, and then compares records. Since the work is asynchronous, results are polled with
 * RunUntil under a time limit, and a failed wait mostly prints the log.
 */
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "backend/model/tokens.h"
#include "engine/pickers/scripted_pickers.h"
#include "engine/services/app_paths.h"
#include "engine/services/secret_store.h"
#include "engine/services/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll.h"
#include "localbackend/testing/test_backend.h"
#include "phone/accounts/profile_ui.h"
#include "phone/testing/phone_world.h"
#include "phone/upload/upload_content.h"
#include "phone/upload/uploaded_files_ui.h"

namespace {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using OrvoMobilePlayer::UI::ProfileUI;
using OrvoMobilePlayer::UI::kMailPasswordSecret;
using OrvoMobilePlayer::UI::UploadContent;
using OrvoMobilePlayer::UI::UploadedFilesUI;

// Ends with a slash so that a control's name can be appended directly; code that needs the form
// itself cuts the last character off.
constexpr const char* kForm = "Canvas/MainUI/Pages/UploadForm/Scroll/Viewport/Form/";

// Each test starts with a logged-in account and an open, blank form. Helpers that use ASSERT
// return void, and a failed ASSERT leaves just the helper, so the test itself carries on after it.
class Uploads : public phone_testing::PhoneWorld {
 protected:
  void SetUp() override {
    PhoneWorld::SetUp();
    // Ownership passes to GalleryPicker on the next line. picker_ stays a plain pointer for
    // queueing answers and is usable until TearDown installs another picker.
    picker_ = new engine::ScriptedGalleryPicker();
    engine::GalleryPicker::SetCurrent(std::unique_ptr<engine::GalleryPicker>(picker_));
    picture_ = (root_ / "picture.png").string();
    // The temporary stream is closed at the end of the statement, so the whole PNG is on disk
    // before anything picks it. At 8 by 4 it has the two-to-one shape of a full 360 picture.
    std::ofstream(picture_, std::ios::binary) << engine::Texture(8, 4).EncodeToPNG();
    StartPhone();
    account_ = server_->CreateAccount("ada@example.org", "ada-secret-1");
    bool in = false;
    UserController::Instance()->FirebaseLogin(account_.email, "ada-secret-1", [&](const std::string&) { in = true; });
    // The login answers through a callback, so frames are run until it has set the flag. The form
    // is opened after that, because publishing needs the account's token.
    ASSERT_TRUE(harness_->RunUntil([&] { return in; }, 30)) << harness_->Log().Joined();
    ProfileUI::gotoUploadcontentdetail.Invoke();
    driver_->Frame(3);
    form_ = UploadContent::Instance();
    ASSERT_NE(form_, nullptr);
  }
  void TearDown() override {
    // Puts the desktop picker back, so that no later test meets this one's scripted answers.
    engine::GalleryPicker::SetCurrent(std::make_unique<engine::DesktopGalleryPicker>());
    PhoneWorld::TearDown();
  }
  // Scrolls the form so that the control is on screen, as a person would, and taps it.
  void TapForm(const std::string& control, int frames = 1) {
    auto* scroll = driver_->Find<engine::ScrollRect>("Canvas/MainUI/Pages/UploadForm/Scroll");
    auto* form = driver_->Find<engine::RectTransform>(std::string(kForm).substr(0, std::string(kForm).size() - 1));
    auto* target = driver_->Find<engine::RectTransform>(kForm + control);
    ASSERT_TRUE(scroll && form && target) << control;
    const float viewport = scroll->GetComponent<engine::RectTransform>()->rect().height;
    const float travel = form->rect().height - viewport;
    const float top = -target->anchoredPosition().y - 200;
    // The normalized position is 1 at the top and 0 at the bottom. With a form of 3000 and a
    // viewport of 1000 the travel is 2000; a control at y -1200 gives top 1000 and so 0.5. The
    // clamp covers controls close to either end, such as one at y -100, where top is negative.
    scroll->SetVerticalNormalizedPosition(std::clamp(1.0f - top / travel, 0.0f, 1.0f));
    driver_->Frame(1);
    TapAndSettle(kForm + control, frames);
  }
  // Typing adds to what the field already holds: " again" typed into "Barn at dusk" gives "Barn at
  // dusk again". A test that wants a fresh value has to blank the form first.
  void Fill(const std::string& field, const std::string& text) {
    TapForm(field);
    driver_->Type(text);
    driver_->Frame(1);
  }
  void PickPicture(const std::string& button) {
    // The answer is queued before the tap, because the button asks the picker for it. One answer
    // is queued for each picture.
    picker_->answers.push_back({engine::PickerPermission::Granted, picture_});
    TapForm(button, 4);
  }
  // A complete new item with a new author, ready to be published.
  void FillNewItem(const std::string& latitude) {
    // An empty latitude leaves the field untouched, which stands for an item without a position.
    // No category, tag or longitude is filled in.
    Fill("Title", "Barn at dusk");
    Fill("Description", "The old barn");
    PickPicture("AddThumbnail");
    PickPicture("Add360");
    Fill("AuthorName", "Ann Author");
    PickPicture("AddLogo");
    if (!latitude.empty()) Fill("Latitude", latitude);
  }
  bool Settled() {
    // First the form must have ended its run, then the requests still open must be answered. The
    // second wait is tried once uploadrunning is false, because the && stops before it otherwise.
    return harness_->RunUntil([&] { return !form_->uploadrunning && harness_->RunUntilRequestsAnswered(1); }, 60);
  }
  std::string ErrorText() { return driver_->Find<engine::TextGraphic>(std::string(kForm) + "Error")->text(); }
  nlohmann::json Collection(const std::string& sector) {
    // The sector constants end with a separator, as ImagePath relies on when it appends an id; it
    // is cut off here to read the collection as a whole.
    return server_->ReadDatabase(FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + sector.substr(0, sector.size() - 1));
  }

  // Mails go to a mail server on `port` as the account below; the password sits in the secret store.
  void UseMailServer(int port, const std::string& password, int attempts = 3) {
    // The form reads its mail settings from a file, so the test writes one and points
    // mailSettingsFile at it. The file has to be complete before a publish, and the temporary
    // stream closes it at the end of the statement.
    const auto file = root_ / "settings.json";
    std::ofstream(file) << nlohmann::json{{"uploadMail", {{"host", "127.0.0.1"}, {"port", port},
                                                          {"user", "uploads@orvovr.example"}, {"senderName", "OrvoVR support"},
                                                          {"approvalLinkBase", "https://cms.example/images360/"},
                                                          {"security", "none"}, {"attempts", attempts},
                                                          {"retrySeconds", 2}}}}
                               .dump();
    form_->mailSettingsFile = file.string();
    // An empty password stores no secret, for a server that asks for no login.
    if (!password.empty()) {
      engine::SecretStore(engine::AppPaths::configPath(), engine::KeyKeeping::DesktopKeyring)
          .Set(kMailPasswordSecret, password);
    }
  }
  // A local backend whose only use is its mail sink.
  localbackend::Server& MailSink(int refuseFirst) {
    // Gets a folder of its own below root_, apart from the main backend's data. Port 0 lets the
    // system choose a free port, which the caller then asks for through SmtpPort. The server lives
    // in mail_ so that it is still running when the mails are sent.
    auto options = localbackend::testing::TestOptions(root_ / "mail");
    options.smtp_port = 0;
    options.smtp_user = "uploads@orvovr.example";
    options.smtp_password = "mail-secret";
    options.smtp_refuse_first = refuseFirst;
    mail_ = localbackend::testing::StartTestBackend(std::move(options));
    return *mail_;
  }
  // Returns the key of the first record with this title, or an empty string when there is none, so
  // tests also use it to show that nothing was published. Entries that are not objects are skipped
  // because value() throws on them.
  std::string PublishedId(const std::string& title) {
    auto images = Collection(FirebaseDatabaseOrvovr::IMAGESADD_SECTOR);
    for (auto it = images.begin(); it != images.end(); ++it) {
      if (it->is_object() && it->value("title", "") == title) return it.key();
    }
    return {};
  }
  std::string ImagePath(const std::string& id) {
    return FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + FirebaseDatabaseOrvovr::IMAGESADD_SECTOR + id;
  }

  // Not owned; GalleryPicker holds the object.
  engine::ScriptedGalleryPicker* picker_ = nullptr;
  std::unique_ptr<localbackend::Server> mail_;
  std::string picture_;
  localbackend::TestAccount account_;
  UploadContent* form_ = nullptr;
};

// Checks the whole chain of records that one publish leaves: the image, its new author, the
// author's entry in the user's record, and the media files, with the account as creator wherever
// CreatedBy is read.
TEST_F(Uploads, ANewImageWithANewAuthorIsWrittenInTheUsersName) {
  FillNewItem("");
  TapForm("Publish", 2);
  ASSERT_TRUE(Settled()) << harness_->Log().Joined();
  EXPECT_EQ(form_->uploadSuccessMsg->text(), "Your Image has been successfully uploaded");
  EXPECT_TRUE(driver_->Find("Canvas/MainUI/Pages/Profile")->activeInHierarchy()) << "the hub moves on to the profile";

  std::string imageId, authorId;
  auto images = Collection(FirebaseDatabaseOrvovr::IMAGESADD_SECTOR);
  for (auto it = images.begin(); it != images.end(); ++it) {
    if (it->is_object() && it->value("title", "") == "Barn at dusk") imageId = it.key();
  }
  // Stops here when no record was found, because indexing the collection with an empty id would
  // insert a null entry and the later checks would fail with misleading messages.
  ASSERT_EQ(imageId.size(), 13u) << imageId;
  auto image = images[imageId];
  EXPECT_EQ(image["__meta__"]["CreatedBy"], account_.local_id);
  EXPECT_EQ(image["approved"], false);
  EXPECT_EQ(image["360ImageMono"], image["360Image"]) << "a mono item's mono copy is its 360 picture";
  EXPECT_FALSE(image.contains("latitude"));
  authorId = image["author"].get<std::string>();
  auto author = Collection(FirebaseDatabaseOrvovr::AUTHORS_SECTOR)[authorId];
  EXPECT_EQ(author["name"], "Ann Author");
  EXPECT_NE(author["fileUrl"].get<std::string>().find("Ann_Author_"), std::string::npos) << "the logo's object names the author";
  EXPECT_EQ(author["__meta__"]["CreatedBy"], account_.local_id);
  EXPECT_TRUE(UserRecord(account_.local_id)["localauthors"].contains(authorId));
  for (const char* media : {"thumbnail", "360Image"}) {
    const std::string mediaId = image[media][0];
    EXPECT_EQ(server_->ReadDatabase("flamelink/media/files/" + mediaId)["__meta__"]["CreatedBy"], account_.local_id)
        << media;
  }
}

TEST_F(Uploads, ABadLatitudeIsRefusedBeforeAnyPictureIsUploaded) {
  // A copy from before the attempts; comparing the whole collection afterwards also notices an
  // upload that no image record refers to.
  const auto mediaBefore = server_->ReadDatabase("flamelink/media/files");
  // A decimal comma, a word, and a number just past the largest latitude of 90: two texts that do
  // not read as a plain number and one that is out of range.
  for (const char* bad : {"12,5", "north", "91"}) {
    FillNewItem(bad);
    TapForm("Publish", 2);
    EXPECT_NE(ErrorText().find("latitude"), std::string::npos) << bad << ": " << ErrorText();
    EXPECT_FALSE(form_->uploadrunning);
    // Blanks the form for the next round; otherwise the next Fill would append, and "12,5" would
    // become "12,5north".
    form_->NewItem();
    driver_->Frame(1);
  }
  // Gives a request that had slipped out time to reach the server, so that the comparison below
  // would see it.
  harness_->RunUntilRequestsAnswered(5);
  EXPECT_EQ(server_->ReadDatabase("flamelink/media/files"), mediaBefore);
}

TEST_F(Uploads, TheUserStateWritesNewTagsThroughTheForm) {
  // Called on the user controller and not on the form, yet the finished tag shows up in the form's
  // Selected list.
  UserController::Instance()->WriteNewTag("Cows");
  ASSERT_TRUE(harness_->RunUntil([&] { return !form_->Selected.empty(); }, 30)) << harness_->Log().Joined();
  EXPECT_EQ(form_->Selected.front()->title, "Cows");
  const std::string id = form_->Selected.front()->id.value_or("");
  EXPECT_EQ(id.size(), 13u);
  EXPECT_EQ(Collection(FirebaseDatabaseOrvovr::TAGSADD_SECTOR)[id]["__meta__"]["CreatedBy"], account_.local_id);
  EXPECT_TRUE(harness_->Log().Contains("Tag_Added"));
}

// An id is the first 13 digits of a guid. The first guid gives 1234567890123, which is already in
// the database, so a second one is drawn and gives 9876543210984.
TEST_F(Uploads, ATakenIdIsDrawnAgainSoNoRecordIsOverwritten) {
  const std::string taken = FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + FirebaseDatabaseOrvovr::TAGSADD_SECTOR + "1234567890123";
  server_->WriteDatabase(taken, {{"id", "1234567890123"}, {"title", "Someone else's"}});
  std::vector<std::string> guids = {"12345678-9012-3abc-8def-000000000000", "98765432-1098-4765-8abc-def000000000"};
  form_->newGuid = [&guids] {
    const std::string next = guids.front();
    // The last guid is never removed, so further draws repeat it and front() is not called on an
    // empty vector.
    if (guids.size() > 1) guids.erase(guids.begin());
    return next;
  };
  UserController::Instance()->WriteNewTag("Cows");
  ASSERT_TRUE(harness_->RunUntil([&] { return !form_->Selected.empty(); }, 30)) << harness_->Log().Joined();
  EXPECT_EQ(form_->Selected.front()->id, "9876543210984");
  EXPECT_EQ(server_->ReadDatabase(taken)["title"], "Someone else's");
  EXPECT_EQ(Collection(FirebaseDatabaseOrvovr::TAGSADD_SECTOR)["9876543210984"]["title"], "Cows");
}

// Leaves both kinds of leftovers in the form, a selected tag with its chip and a half-finished
// edit, and then opens the form anew through the same event that SetUp uses.
TEST_F(Uploads, ANewItemStartsWithoutTheLastItemsTagsOrEdit) {
  const auto tag = std::make_shared<OrvoMobilePlayer::UI::Tag>();
  tag->id = "t-ocean";
  tag->title = "Ocean";
  form_->additem(tag);
  driver_->Frame(1);
  ASSERT_EQ(form_->selecteditems.size(), 1u);
  EXPECT_EQ(driver_->Find(std::string(kForm) + "Chips")->transform().children().size(), 1u);
  auto item = std::make_shared<OrvoMobilePlayer::UI::Image360>();
  // Has a title and an id but no pictures, categories or tags, so the prefill has little to wait
  // for and the edit state is in place after two frames.
  item->id = "i-draft";
  item->title = "Left half-edited";
  form_->StartRoutine(form_->InitializeImagedata(item));
  driver_->Frame(2);
  EXPECT_TRUE(form_->updatingEntry);

  ProfileUI::gotoUploadcontentdetail.Invoke();
  driver_->Frame(2);
  EXPECT_FALSE(form_->updatingEntry);
  EXPECT_EQ(form_->initializedImageData, nullptr);
  EXPECT_TRUE(form_->Selected.empty());
  EXPECT_TRUE(form_->selecteditems.empty());
  driver_->Frame(1);
  EXPECT_TRUE(driver_->Find(std::string(kForm) + "Chips")->transform().children().empty()) << "the chip went too";
  EXPECT_EQ(form_->Title->text(), "");
  EXPECT_FALSE(driver_->Find(std::string(kForm) + "DeleteCatalogue")->activeInHierarchy());
}

TEST_F(Uploads, LocalAuthorsAreLookedUpThroughTheHub) {
  const auto authors = Collection(FirebaseDatabaseOrvovr::AUTHORS_SECTOR);
  ASSERT_FALSE(authors.empty());
  const std::string known = authors.begin().key();
  UserController::Instance()->AddLocalAuthor(known);
  // An id with no author behind it is left out of the result, which is why two calls to
  // AddLocalAuthor give a list of one.
  UserController::Instance()->AddLocalAuthor("not-in-the-catalogue");
  const auto mine = UserController::Instance()->getlocalauthors();
  ASSERT_TRUE(mine.has_value());
  ASSERT_EQ(mine->size(), 1u);
  // The expected id is the record's own "id" field, or its key when the record lacks that field.
  EXPECT_EQ((*mine)[0]->id, authors.begin().value().value("id", known));
}

TEST_F(Uploads, BothMailsOfAPublishReachTheMailServer) {
  UseMailServer(MailSink(0).SmtpPort(), "mail-secret");
  FillNewItem("");
  TapForm("Publish", 2);
  ASSERT_TRUE(Settled()) << harness_->Log().Joined();
  const std::string id = PublishedId("Barn at dusk");
  ASSERT_FALSE(id.empty());
  // The mails go out apart from the upload, so a settled form does not mean they have arrived; the
  // outbox is polled until it holds both.
  ASSERT_TRUE(harness_->RunUntil([&] { return mail_->Outbox().size() == 2; }, 30)) << harness_->Log().Joined();
  const auto outbox = mail_->Outbox();
  // The approval request comes first and goes to the configured mail account itself; the
  // confirmation to the uploader follows. The indexes below depend on that order.
  EXPECT_EQ(outbox[0]["to"], "uploads@orvovr.example");
  EXPECT_EQ(outbox[0]["subject"], "Approve 360 Image");
  EXPECT_EQ(outbox[0]["body"], "Email: ada@example.org\n Image Name: Barn at dusk \n Use this link to approve: "
                               "https://cms.example/images360/" + id);
  EXPECT_EQ(outbox[0]["headerFrom"], "\"OrvoVR support\" <uploads@orvovr.example>");
  EXPECT_EQ(outbox[1]["to"], "ada@example.org");
  EXPECT_EQ(outbox[1]["subject"], "Upload Success");
  EXPECT_EQ(outbox[1]["body"],
            "Your Image has been successfully uploaded to server and will be approved for viewing within 1-2 business days.");
  // The password must not turn up in the log, not even as part of a longer line.
  EXPECT_EQ(harness_->Log().Joined().find("mail-secret"), std::string::npos);
}

TEST_F(Uploads, AMailServerThatRefusesIsRetriedThenGivenUpWithAMessage) {
  // Refusing 1000 times is far more than the six tries that two mails with three attempts make, so
  // no mail can get through by chance.
  UseMailServer(MailSink(1000).SmtpPort(), "mail-secret", 3);
  FillNewItem("");
  TapForm("Publish", 2);
  ASSERT_TRUE(Settled()) << harness_->Log().Joined();
  // Waits until the mailer has given up on both mails; counting earlier would miss attempts that
  // are still waiting for their retry.
  ASSERT_TRUE(harness_->RunUntil([&] { return form_->Mailer() && form_->Mailer()->Pending() == 0; }, 60));
  EXPECT_TRUE(mail_->Outbox().empty());
  const std::string log = harness_->Log().Joined();
  std::size_t failures = 0;
  for (auto at = log.find("Email error"); at != std::string::npos; at = log.find("Email error", at + 1)) ++failures;
  EXPECT_EQ(failures, 6u) << "three attempts of each mail";
  EXPECT_EQ(log.find("Email sent!"), std::string::npos);
  EXPECT_NE(ErrorText().find("mail could not be sent"), std::string::npos) << ErrorText();
}

TEST_F(Uploads, TheSameMailsReachAnIndependentMailServer) {
  // Debian's aiosmtpd, keeping what it receives in a mail folder.
  const auto maildir = root_ / "maildir";
  // A throwaway backend is started on port 0 to learn a free port. It is destroyed at the end of
  // the statement, which releases the port for the server started below.
  int port = 0;
  {
    auto probe = localbackend::testing::TestOptions(root_ / "probe");
    probe.smtp_port = 0;
    port = localbackend::testing::StartTestBackend(std::move(probe))->SmtpPort();
  }
  const std::string command = "/usr/bin/python3 -m aiosmtpd -n -l 127.0.0.1:" + std::to_string(port) +
                              " -c aiosmtpd.handlers.Mailbox " + maildir.string() + " & echo $! > " +
                              (root_ / "aiosmtpd.pid").string();
  // The server runs in the background, so this result is that of the echo and says nothing about
  // the server. The wait for the mail folder further down shows that it came up.
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Ends the server when the test is left, also through a failed ASSERT, since the destructor runs
  // on each way out of the function.
  struct Stop {
    std::filesystem::path pid;
    ~Stop() { std::system(("kill $(cat " + pid.string() + ")").c_str()); }
  } stop{root_ / "aiosmtpd.pid"};
  ASSERT_TRUE(harness_->RunUntil([&] { return std::filesystem::exists(maildir / "new"); }, 20));
  UseMailServer(port, "");
  FillNewItem("");
  TapForm("Publish", 2);
  ASSERT_TRUE(Settled()) << harness_->Log().Joined();
  std::vector<std::string> messages;
  ASSERT_TRUE(harness_->RunUntil([&] {
    // Emptied on every poll, because each pass reads the folder from the start and would otherwise
    // count the same mail twice.
    messages.clear();
    for (const auto& entry : std::filesystem::directory_iterator(maildir / "new")) {
      std::ifstream in(entry.path());
      messages.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return messages.size() == 2;
  }, 30)) << harness_->Log().Joined();
  // A directory lists its files in no fixed order, so the two mails are joined and searched as one
  // text.
  std::string both = messages[0] + messages[1];
  EXPECT_NE(both.find("Subject: Approve 360 Image"), std::string::npos) << both;
  EXPECT_NE(both.find("Subject: Upload Success"), std::string::npos);
  EXPECT_NE(both.find(" Image Name: Barn at dusk \n Use this link to approve: https://cms.example/images360/" +
                      PublishedId("Barn at dusk")),
            std::string::npos);
}

TEST_F(Uploads, AFailedPictureUploadLeavesTheFormUsable) {
  FillNewItem("");
  auto* users = UserController::Instance();
  const auto token = users->idToken;
  // Swaps the login token for one the server does not accept, which makes the upload fail after
  // the form's own checks have passed. The real token is kept aside for the second try.
  users->idToken = std::make_shared<KestrionCommons::Firebase::Response::Token>("not-a-token", 3600.0f);
  TapForm("Publish", 2);
  ASSERT_TRUE(Settled()) << harness_->Log().Joined();
  EXPECT_NE(ErrorText().find("The upload failed"), std::string::npos) << ErrorText();
  EXPECT_FALSE(driver_->Find("Canvas/MainUI/Pages/UploadForm/Progress")->activeInHierarchy());
  EXPECT_TRUE(PublishedId("Barn at dusk").empty());

  users->idToken = token;
  // Nothing is filled in again: the second publish succeeds with the texts and pictures that
  // survived the failure.
  TapForm("Publish", 2);
  ASSERT_TRUE(Settled()) << harness_->Log().Joined();
  EXPECT_FALSE(PublishedId("Barn at dusk").empty()) << ErrorText();
}

TEST_F(Uploads, ADraftIsEditedPublishedListedAndDeletedFromTheCatalogue) {
  FillNewItem("");
  TapForm("Draft", 2);
  ASSERT_TRUE(Settled()) << harness_->Log().Joined();
  EXPECT_TRUE(PublishedId("Barn at dusk").empty()) << "a draft stays out of the catalogue";
  const std::string gallery = "Canvas/MainUI/Pages/Uploads/List/Scroll/Viewport/Content";
  driver_->Frame(3);
  std::string tile = TileWithTitle(gallery, "Barn at dusk");
  ASSERT_FALSE(tile.empty()) << driver_->ScreenText();

  // The edit: the draft's own pictures, a new title, published with a PATCH.
  TapAndSettle(tile, 3);
  // The title is typed after the prefill has ended, so the prefill cannot overwrite it.
  ASSERT_TRUE(harness_->RunUntil([&] { return form_->prefillDone; }, 20));
  EXPECT_TRUE(form_->updatingEntry);
  EXPECT_EQ(form_->uploadbuttontext->text(), "Publish");
  Fill("Title", " again");
  // Forgets the requests of the draft, so that a PATCH found below belongs to this publish.
  server_->ClearRequests();
  TapForm("Publish", 2);
  ASSERT_TRUE(Settled()) << harness_->Log().Joined();
  const std::string id = PublishedId("Barn at dusk again");
  ASSERT_FALSE(id.empty()) << ErrorText();
  bool patched = false;
  for (const auto& request : server_->Requests()) patched |= request.method == "PATCH" && request.path.find(id) != std::string::npos;
  EXPECT_TRUE(patched);
  // Read before the deletion and kept, because the media ids are needed later, when the record
  // itself is gone.
  auto record = server_->ReadDatabase(ImagePath(id));
  EXPECT_EQ(record["isdraft"], false);
  driver_->Frame(3);
  tile = TileWithTitle(gallery, "Barn at dusk again");
  ASSERT_FALSE(tile.empty()) << driver_->ScreenText();

  // The deletion: the record and its media leave the catalogue, the item stays as a draft.
  TapAndSettle(tile, 3);
  ASSERT_TRUE(harness_->RunUntil([&] { return form_->prefillDone; }, 20));
  EXPECT_EQ(form_->uploadbuttontext->text(), "Update");
  TapForm("DeleteCatalogue", 2);
  ASSERT_TRUE(Settled()) << harness_->Log().Joined();
  EXPECT_TRUE(server_->ReadDatabase(ImagePath(id)).is_null());
  for (const char* media : {"thumbnail", "360Image"}) {
    EXPECT_TRUE(server_->ReadDatabase("flamelink/media/files/" + record[media][0].get<std::string>()).is_null()) << media;
  }
  const auto uploads = UserController::Instance()->getuploadedimages().value_or(OrvoMobilePlayer::UI::List<OrvoMobilePlayer::UI::Image360>{});
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_TRUE(uploads[0]->draft);

  // Published again: its media records are gone, so the pictures are chosen and uploaded anew.
  const std::string deleted = record["360Image"][0];
  // The client's own media index has to notice the deletion too. The prefill asks that index
  // whether a picture is still there, and an old entry would mark it as already added.
  ASSERT_TRUE(harness_->RunUntil([&] { return FirebaseDatabaseOrvovr::Instance()->GetMedia(deleted) == nullptr; }, 30));
  driver_->Frame(3);
  tile = TileWithTitle(gallery, "Barn at dusk again");
  ASSERT_FALSE(tile.empty()) << driver_->ScreenText();
  TapAndSettle(tile, 3);
  ASSERT_TRUE(harness_->RunUntil([&] { return form_->prefillDone; }, 20));
  EXPECT_FALSE(form_->image_360_added);
  PickPicture("AddThumbnail");
  PickPicture("Add360");
  TapForm("Publish", 2);
  ASSERT_TRUE(Settled()) << harness_->Log().Joined();
  record = server_->ReadDatabase(ImagePath(id));
  ASSERT_TRUE(record.is_object()) << ErrorText();
  const std::string media = record["360Image"][0];
  EXPECT_TRUE(server_->ReadDatabase("flamelink/media/files/" + media).is_object());
}

TEST_F(Uploads, AnotherUsersItemCannotBeChanged) {
  const auto bob = server_->CreateAccount("bob@example.org", "bob-secret-1");
  nlohmann::json theirs = {{"id", "9999999999999"}, {"title", "Bob's barn"}, {"description", "Not yours"},
                           {"__meta__", {{"CreatedBy", bob.local_id}}}, {"approved", false},
                           {"360Image", {"m-pano"}}, {"360ImageMono", {"m-pano"}}, {"thumbnail", {"m-pano"}}};
  // Written straight into the server's database, so the record has another account as its creator
  // and the form's rules are not involved.
  server_->WriteDatabase(ImagePath("9999999999999"), theirs);
  auto item = std::make_shared<OrvoMobilePlayer::UI::Image360>();
  item->id = "9999999999999";
  item->title = "Bob's barn";
  item->description = "Not yours";
  item->imageId = item->imagemonoId = item->thumbnail = std::vector<std::string>{"m-pano"};
  // Listing the item among this user's uploads and invoking the select event opens it for editing,
  // as if it were the user's own.
  UserController::Instance()->AddMyUploadImages("9999999999999", item);
  UploadedFilesUI::OnImageSavedSelect.Invoke(item);
  // Waits for the thumbnail's sprite as well, since prefillDone also becomes true when a picture
  // has failed to load.
  ASSERT_TRUE(harness_->RunUntil([&] { return form_->prefillDone && form_->Thumbnail->sprite; }, 20));
  Fill("Title", " (mine now)");
  Fill("AuthorName", "Eve");
  PickPicture("AddLogo");
  TapForm("Publish", 2);
  ASSERT_TRUE(Settled()) << harness_->Log().Joined();
  EXPECT_NE(ErrorText().find("The upload failed"), std::string::npos) << ErrorText();
  // The message alone would not show that the record was spared, so its title is read back from
  // the server.
  EXPECT_EQ(server_->ReadDatabase(ImagePath("9999999999999"))["title"], "Bob's barn");
}

}  // namespace
