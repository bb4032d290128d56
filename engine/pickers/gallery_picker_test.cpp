/*
 * Checks loading, saving, the pictures folder lookup and scripted answers against real files in
 * the harness's data folder. The fixture points the process-wide pictures folder into that data
 * folder, so saves land there and not among the user's own pictures. Loading and saving come from
 * the base class, which is why a scripted picker can exercise them without showing a chooser.
 */
#include "engine/pickers/gallery_picker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/pickers/scripted_pickers.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class GalleryPickerTest : public ::testing::Test {
 protected:
  // The harness is a member, so it is already built when this body asks it for a folder.
  GalleryPickerTest() { GalleryPicker::SetPicturesFolder(harness.dataFolder() / "Pictures"); }
  // The override is a static that outlives the fixture; left set, it would leak into later tests.
  ~GalleryPickerTest() override { GalleryPicker::SetPicturesFolder({}); }
  fs::path WritePicture(const std::string& name, int width, int height) {
    fs::create_directories(harness.dataFolder());
    const fs::path path = harness.dataFolder() / name;
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // path is returned.
    std::ofstream(path, std::ios::binary) << Texture(width, height).EncodeToPNG();
    return path;
  }

  testing_support::EngineHarness harness;
  ScriptedGalleryPicker picker;
};

TEST_F(GalleryPickerTest, PicturesLoadAtFullSizeAndUnreadableOnesGiveNothing) {
  const auto texture = picker.LoadImageAtPath(WritePicture("wide.png", 30, 7));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 30);
  EXPECT_EQ(texture->height(), 7);
  std::ofstream(harness.dataFolder() / "broken.png") << "not a picture";
  EXPECT_EQ(picker.LoadImageAtPath(harness.dataFolder() / "broken.png"), nullptr);
  EXPECT_EQ(picker.LoadImageAtPath(harness.dataFolder() / "absent.png"), nullptr);
}

TEST_F(GalleryPickerTest, SavingCopiesIntoTheAlbumWithoutOverwriting) {
  const fs::path picture = WritePicture("shot.png", 4, 4);
  fs::path first, second;
  ASSERT_TRUE(picker.SaveImageToGallery(picture, "4711", "shot.png", &first));
  ASSERT_TRUE(picker.SaveImageToGallery(picture, "4711", "shot.png", &second));
  EXPECT_EQ(first, harness.dataFolder() / "Pictures" / "4711" / "shot.png");
  EXPECT_EQ(second, harness.dataFolder() / "Pictures" / "4711" / "shot 2.png");
  EXPECT_EQ(fs::file_size(second), fs::file_size(picture));
  // The first pair gives the list its type and the others convert to it. These names are refused
  // before a folder is made or a file copied.
  for (const auto& [album, name] : {std::pair{"..", "x.png"}, {"a/b", "x.png"}, {"a", "../x.png"}, {"a", ""}}) {
    EXPECT_FALSE(picker.SaveImageToGallery(picture, album, name)) << album << " " << name;
  }
  // Here both names are fine and the copy itself fails, since the source does not exist.
  EXPECT_FALSE(picker.SaveImageToGallery(harness.dataFolder() / "absent.png", "4711", "absent.png"));
  EXPECT_TRUE(fs::exists(first));
}

TEST_F(GalleryPickerTest, ThePicturesFolderFollowsTheUserFoldersFile) {
  // Drops the fixture's override, which would otherwise answer before the folders file is read.
  GalleryPicker::SetPicturesFolder({});
  const fs::path config = harness.configFolder();
  fs::create_directories(config);
  std::ofstream(config / "user-dirs.dirs") << "# made by a test\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied into a string because setenv may invalidate the pointer getenv returned.
  const std::optional<std::string> saved = oldConfig ? std::optional<std::string>(oldConfig) : std::nullopt;
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const fs::path home = std::getenv("HOME") ? fs::path(std::getenv("HOME")) : fs::temp_directory_path();
  EXPECT_EQ(GalleryPicker::PicturesFolder(), home / "Bilder");
  // The file still exists but has no pictures line, so the lookup falls back to the default name.
  std::ofstream(config / "user-dirs.dirs", std::ios::trunc) << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";
  EXPECT_EQ(GalleryPicker::PicturesFolder(), home / "Pictures");
  // The checks above are EXPECTs, which let the test go on after a failure, so this restore is
  // still reached.
  if (saved) setenv("XDG_CONFIG_HOME", saved->c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

TEST_F(GalleryPickerTest, ScriptedChoicesArriveOnTheNextFrame) {
  picker.answers.push_back({PickerPermission::Granted, "/pictures/cat.png"});
  std::optional<std::string> chosen;
  bool called = false;
  EXPECT_EQ(picker.GetImageFromGallery([&](std::optional<std::string> p) { called = true; chosen = p; }, "Pick", "image/png"),
            PickerPermission::Granted);
  EXPECT_FALSE(called);
  harness.Step();
  EXPECT_TRUE(called);
  EXPECT_EQ(chosen, "/pictures/cat.png");
  EXPECT_EQ(picker.mimeTypes.back(), "image/png");
  // The one answer is used up, so the second request finds an empty queue and must deliver no
  // path.
  called = false;
  picker.GetImageFromGallery([&](std::optional<std::string> p) { called = true; chosen = p; }, "Pick", "image/png");
  harness.Step();
  EXPECT_TRUE(called);
  EXPECT_EQ(chosen, std::nullopt);
}

}  // namespace
}  // namespace engine
