#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "engine/pickers/scripted_pickers.h"
#include "engine/services/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll.h"
#include "phone/slots/profile_ui.h"
#include "phone/testing/phone_world.h"
#include "phone/upload/upload_content.h"

namespace {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using OrvoMobilePlayer::UI::ProfileUI;
using OrvoMobilePlayer::UI::UploadContent;

constexpr const char* kForm = "Canvas/MainUI/Pages/UploadForm/Scroll/Viewport/Form/";

class Uploads : public phone_testing::PhoneWorld {
 protected:
  void SetUp() override {
    PhoneWorld::SetUp();
    picker_ = new engine::ScriptedGalleryPicker();
    engine::GalleryPicker::SetCurrent(std::unique_ptr<engine::GalleryPicker>(picker_));
    picture_ = (root_ / "picture.png").string();
    std::ofstream(picture_, std::ios::binary) << engine::Texture(8, 4).EncodeToPNG();
    StartPhone();
    account_ = server_->CreateAccount("ada@example.org", "ada-secret-1");
    bool in = false;
    UserController::Instance()->FirebaseLogin(account_.email, "ada-secret-1", [&](const std::string&) { in = true; });
    ASSERT_TRUE(harness_->RunUntil([&] { return in; }, 30)) << harness_->Log().Joined();
    ProfileUI::gotoUploadcontentdetail.Invoke();
    driver_->Frame(3);
    form_ = UploadContent::Instance();
    ASSERT_NE(form_, nullptr);
  }
  void TearDown() override {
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
    scroll->SetVerticalNormalizedPosition(std::clamp(1.0f - top / travel, 0.0f, 1.0f));
    driver_->Frame(1);
    TapAndSettle(kForm + control, frames);
  }
  void Fill(const std::string& field, const std::string& text) {
    TapForm(field);
    driver_->Type(text);
    driver_->Frame(1);
  }
  void PickPicture(const std::string& button) {
    picker_->answers.push_back({engine::PickerPermission::Granted, picture_});
    TapForm(button, 4);
  }
  // A complete new item with a new author, ready to be published.
  void FillNewItem(const std::string& latitude) {
    Fill("Title", "Barn at dusk");
    Fill("Description", "The old barn");
    PickPicture("AddThumbnail");
    PickPicture("Add360");
    Fill("AuthorName", "Ann Author");
    PickPicture("AddLogo");
    if (!latitude.empty()) Fill("Latitude", latitude);
  }
  bool Settled() {
    return harness_->RunUntil([&] { return !form_->uploadrunning && harness_->RunUntilRequestsAnswered(1); }, 60);
  }
  std::string ErrorText() { return driver_->Find<engine::TextGraphic>(std::string(kForm) + "Error")->text(); }
  nlohmann::json Collection(const std::string& sector) {
    return server_->ReadDatabase(FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + sector.substr(0, sector.size() - 1));
  }

  engine::ScriptedGalleryPicker* picker_ = nullptr;
  std::string picture_;
  localbackend::TestAccount account_;
  UploadContent* form_ = nullptr;
};

TEST_F(Uploads, ANewImageWithANewAuthorIsWrittenInTheUsersName) {
  FillNewItem("");
  TapForm("Publish", 2);
  ASSERT_TRUE(Settled()) << harness_->Log().Joined();
  EXPECT_EQ(form_->uploadSuccessMsg->text(), "Your Image has been successfully uploaded");
  EXPECT_TRUE(Shows("Profile")) << "the hub moves on to the profile";

  std::string imageId, authorId;
  auto images = Collection(FirebaseDatabaseOrvovr::IMAGESADD_SECTOR);
  for (auto it = images.begin(); it != images.end(); ++it) {
    if (it->is_object() && it->value("title", "") == "Barn at dusk") imageId = it.key();
  }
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
  const auto mediaBefore = server_->ReadDatabase("flamelink/media/files");
  for (const char* bad : {"12,5", "north", "91"}) {
    FillNewItem(bad);
    TapForm("Publish", 2);
    EXPECT_NE(ErrorText().find("latitude"), std::string::npos) << bad << ": " << ErrorText();
    EXPECT_FALSE(form_->uploadrunning);
    form_->NewItem();
    driver_->Frame(1);
  }
  harness_->RunUntilRequestsAnswered(5);
  EXPECT_EQ(server_->ReadDatabase("flamelink/media/files"), mediaBefore);
}

TEST_F(Uploads, TheUserStateWritesNewTagsThroughTheForm) {
  UserController::Instance()->WriteNewTag("Cows");
  ASSERT_TRUE(harness_->RunUntil([&] { return !form_->Selected.empty(); }, 30)) << harness_->Log().Joined();
  EXPECT_EQ(form_->Selected.front()->title, "Cows");
  const std::string id = form_->Selected.front()->id.value_or("");
  EXPECT_EQ(id.size(), 13u);
  EXPECT_EQ(Collection(FirebaseDatabaseOrvovr::TAGSADD_SECTOR)[id]["__meta__"]["CreatedBy"], account_.local_id);
  EXPECT_TRUE(harness_->Log().Contains("Tag_Added"));
}

TEST_F(Uploads, LocalAuthorsAreLookedUpThroughTheHub) {
  const auto authors = Collection(FirebaseDatabaseOrvovr::AUTHORS_SECTOR);
  ASSERT_FALSE(authors.empty());
  const std::string known = authors.begin().key();
  UserController::Instance()->AddLocalAuthor(known);
  UserController::Instance()->AddLocalAuthor("not-in-the-catalogue");
  const auto mine = UserController::Instance()->getlocalauthors();
  ASSERT_TRUE(mine.has_value());
  ASSERT_EQ(mine->size(), 1u);
  EXPECT_EQ((*mine)[0]->id, authors.begin().value().value("id", known));
}

}  // namespace
