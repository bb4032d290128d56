/*
 * Checks the camera and gallery components against scripted pickers, and the texture helpers
 * against real files on disk. A picker test queues answers, starts a capture or pick and steps the
 * engine so the answer arrives, then reads the component's fields, the log and the files. Camera
 * tests fix the GUID, which makes the digits and the copy's name predictable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/pickers/scripted_pickers.h"
#include "playback/device/access_camera.h"
#include "playback/device/access_gallery.h"
#include "playback/device/texture_utilities.h"
#include "testing/engine_harness.h"

namespace {

namespace fs = std::filesystem;

// Scripted pickers in place of the device's, pictures in the test's data folder.
class AccessTest : public ::testing::Test {
 protected:
  AccessTest() {
    auto cameraPicker = std::make_unique<engine::ScriptedCameraPicker>();
    auto galleryPicker = std::make_unique<engine::ScriptedGalleryPicker>();
    // Kept as plain pointers because SetCurrent takes ownership; they stay usable until the
    // destructor resets the pickers.
    camera = cameraPicker.get();
    gallery = galleryPicker.get();
    engine::CameraPicker::SetCurrent(std::move(cameraPicker));
    engine::GalleryPicker::SetCurrent(std::move(galleryPicker));
    engine::GalleryPicker::SetPicturesFolder(harness.dataFolder() / "Pictures");
    fs::create_directories(Shots());
  }
  // The pickers and the pictures folder are global state, so they are reset for the tests that
  // follow.
  ~AccessTest() override {
    engine::CameraPicker::SetCurrent(nullptr);
    engine::GalleryPicker::SetCurrent(nullptr);
    engine::GalleryPicker::SetPicturesFolder({});
  }
  fs::path Shots() const { return harness.dataFolder() / "shots"; }
  std::string Picture(const std::string& name, int width, int height) {
    // PNG bytes are written whatever the name's extension. The temporary stream closes at the end
    // of this statement, so the file is complete when its path is returned.
    std::ofstream(Shots() / name, std::ios::binary) << engine::Texture(width, height).EncodeToPNG();
    return (Shots() / name).string();
  }
  AccessCamera& Camera(std::string guid) {
    AccessCamera& access = harness.scene().CreateObject("Camera").AddComponent<AccessCamera>();
    // Awake fills newGuid when it is empty, so this assignment holds whether it comes before or
    // after.
    access.newGuid = [guid] { return guid; };
    return access;
  }

  testing_support::EngineHarness harness;
  engine::ScriptedCameraPicker* camera = nullptr;
  engine::ScriptedGalleryPicker* gallery = nullptr;
};

TEST_F(AccessTest, ACapturedPictureIsReportedAndCopiedBesideItselfAndIntoAnAlbum) {
  const std::string shot = Picture("IMG.jpg", 6, 4);
  camera->answers.push_back({engine::PickerPermission::Granted, shot});
  AccessCamera& access = Camera("0471a1b0-2c3d-4e5f-8a9b-cdef01234567");
  engine::RoutineHandle capture = access.StartRoutine(access.CaptureImage());
  EXPECT_TRUE(capture.IsRunning());
  harness.Step(2);
  EXPECT_FALSE(capture.IsRunning());
  EXPECT_TRUE(access.gotfilepath);
  EXPECT_EQ(access.filepath, shot);
  // The GUID's first 13 decimal digits are 0471102345890; the leading 0 becomes 1, which is also
  // what logs "converted".
  const std::string digits = "1471102345890";
  EXPECT_TRUE(harness.Log().Contains("converted"));
  EXPECT_TRUE(harness.Log().Contains("Image path: " + shot));
  EXPECT_TRUE(harness.Log().Contains("Permission result: Granted"));
  const fs::path copy = shot + digits + ".png";
  ASSERT_TRUE(fs::exists(copy));
  const auto texture = TextureUtilities::loadPhotoToTexture(copy.string());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 6);
  EXPECT_TRUE(fs::exists(harness.dataFolder() / "Pictures" / digits / copy.filename()));

  // A second capture ends its wait at once: the first one's path is still there.
  engine::RoutineHandle again = access.StartRoutine(access.CaptureImage());
  EXPECT_FALSE(again.IsRunning());
}

// Without a queued answer the picker reports no picture, which leaves filepath empty and the
// routine waiting. Both routines wait on the same field, so the second one's picture ends them
// both.
TEST_F(AccessTest, ACancelledCaptureKeepsWaitingUntilALaterOneDelivers) {
  camera->hasCamera = false;
  AccessCamera& access = Camera("12345678-1234-1234-1234-123456789abc");
  engine::RoutineHandle first = access.StartRoutine(access.CaptureImage());
  harness.Step(3);
  EXPECT_TRUE(harness.Log().Contains("Device has no camera"));
  EXPECT_TRUE(harness.Log().Contains("Image path: "));
  EXPECT_TRUE(first.IsRunning());
  EXPECT_FALSE(access.gotfilepath);
  camera->hasCamera = true;
  // ShouldAsk still comes with a picture here: the permission is logged and does not decide the
  // outcome.
  camera->answers.push_back({engine::PickerPermission::ShouldAsk, Picture("later.png", 2, 2)});
  engine::RoutineHandle second = access.StartRoutine(access.CaptureImage());
  harness.Step(2);
  EXPECT_FALSE(first.IsRunning());
  EXPECT_FALSE(second.IsRunning());
  EXPECT_TRUE(harness.Log().Contains("Permission result: ShouldAsk"));
}

TEST_F(AccessTest, RandomDigitsComeFromTheGuidInOrder) {
  // In order: cut after 13 digits, "01" turned into "11", and no digits at all.
  struct Case {
    const char* guid;
    const char* digits;
  } cases[] = {
      {"12345678-9abc-def0-1234-56789abcdef0", "1234567890123"},
      {"0abcdef1-aaaa-bbbb-cccc-dddddddddddd", "11"},
      {"abcdefab-cdef-abcd-efab-cdefabcdefab", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Camera(c.guid).randomgen(), c.digits) << c.guid;
  }
}

TEST_F(AccessTest, GalleryPicksArriveLaterAndThePreviousPickIsReturned) {
  AccessGallery& access = harness.scene().CreateObject("Gallery").AddComponent<AccessGallery>();
  EXPECT_EQ(AccessGallery::Instance(), &access);
  gallery->answers.push_back({engine::PickerPermission::Granted, "/pictures/one.png"});
  gallery->answers.push_back({engine::PickerPermission::Granted, "/pictures/two.png"});
  gallery->answers.push_back({engine::PickerPermission::Denied, std::nullopt});
  // filepath is still empty at the first call. An answer arrives with the next step, so each call
  // returns the pick before it.
  EXPECT_EQ(access.PickImage(), "");
  EXPECT_EQ(gallery->titles.back(), "Select a PNG image");
  EXPECT_EQ(gallery->mimeTypes.back(), "image/png");
  EXPECT_TRUE(harness.Log().Contains("Permission result: Granted"));
  harness.Step();
  EXPECT_TRUE(access.filepathreceived);
  EXPECT_EQ(access.PickImage(), "/pictures/one.png");
  harness.Step();
  EXPECT_EQ(access.filepath, "/pictures/two.png");
  // PickImage does not clear the flag, so it is cleared here to show that a denied pick leaves it
  // alone.
  access.filepathreceived = false;
  access.PickImage();
  harness.Step();
  EXPECT_TRUE(harness.Log().Contains("Permission result: Denied"));
  EXPECT_FALSE(access.filepathreceived);
  EXPECT_EQ(access.filepath, "/pictures/two.png");
}

TEST_F(AccessTest, PicturesOnDiskBecomeTexturesAndSprites) {
  const auto texture = TextureUtilities::loadPhotoToTexture(Picture("wide.png", 12, 5));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 12);
  EXPECT_EQ(texture->height(), 5);
  // No rectangle is passed, so the sprite must cover the whole 12 by 5 texture, while the pivot
  // stays the given fraction.
  const auto sprite = TextureUtilities::TextureToSprite(texture, {0.25f, 1});
  EXPECT_FLOAT_EQ(sprite->rect().width, 12);
  EXPECT_FLOAT_EQ(sprite->rect().height, 5);
  EXPECT_FLOAT_EQ(sprite->rect().x, 0);
  EXPECT_FLOAT_EQ(sprite->pivot().x, 0.25f);
  const std::string missing = (Shots() / "none.png").string();
  EXPECT_EQ(TextureUtilities::loadPhotoToTexture(missing), nullptr);
  EXPECT_TRUE(harness.Log().Contains(missing + " does not exist"));
  // This file exists but holds no image, so the null comes from reading its content and not from
  // the missing-file case above.
  std::ofstream(Shots() / "text.png") << "hello";
  EXPECT_EQ(TextureUtilities::loadPhotoToTexture((Shots() / "text.png").string()), nullptr);
}

}  // namespace
