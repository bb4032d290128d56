/*
 * Checks the picture types, the chooser's rows and the whole page under a mouse. The first two
 * tests need just the engine harness; the FileChooserWindow tests open the page through the
 * desktop gallery picker in a small window, click the centres of rows and buttons, and compare the
 * folder, the page and the answer. MakePictures lays out the same folder for each test, so the
 * expected rows follow from its file names. Some shots are kept as pictures, and one is compared
 * by pixel colour.
 */
#include "engine/pickers/file_chooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/pickers/gallery_picker.h"
#include "engine/pickers/jpeg_writer.h"
#include "engine/pickers/picture_types.h"
#include "engine/ui/rect_transform.h"
#include "testing/window_harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::WindowHarness;

// A pictures folder: pictures told by their content, a text file dressed as one, a hidden one, two folders.
void MakePictures(const fs::path& root, int extraPngs = 0) {
  fs::create_directories(root / "Trip");
  fs::create_directories(root / "empty");
  auto png = [](const fs::path& file) { std::ofstream(file, std::ios::binary) << Texture(4, 3).EncodeToPNG(); };
  png(root / "b.png");
  png(root / ".hidden.png");
  png(root / "Trip" / "c.png");
  std::string error;
  ASSERT_TRUE(WriteJpeg(Texture(5, 5), root / "A.jpg", 80, error)) << error;
  // The name says PNG and the content does not, so this file must be missing from the expected
  // rows.
  std::ofstream(root / "fake.png") << "not a picture";
  std::ofstream(root / "notes.txt") << "hello";
  // Counting from 10 keeps the numbers two digits long, so sorting by name is also sorting by
  // number: 8 extras are shot10 to shot17.
  for (int i = 0; i < extraPngs; ++i) png(root / ("shot" + std::to_string(10 + i) + ".png"));
}

std::vector<std::string> Names(const FileChooser& chooser) {
  std::vector<std::string> names;
  // Writes folders with a slash, as the row labels do. The "Up" row never shows here, as entries()
  // does not hold it.
  for (const auto& entry : chooser.entries()) names.push_back(entry.folder ? entry.name + "/" : entry.name);
  return names;
}

TEST(PictureTypes, ComeFromTheContentAndMatchWildcards) {
  testing_support::EngineHarness harness;
  const fs::path root = harness.dataFolder() / "Pictures";
  MakePictures(root);
  EXPECT_EQ(PictureMimeType(root / "b.png"), "image/png");
  EXPECT_EQ(PictureMimeType(root / "A.jpg"), "image/jpeg");
  EXPECT_EQ(PictureMimeType(root / "fake.png"), "");
  EXPECT_EQ(PictureMimeType(root / "absent.png"), "");
  const struct {
    const char* type;
    const char* asked;
    bool matches;
  } cases[] = {{"image/png", "image/png", true}, {"image/png", "image/jpeg", false}, {"image/png", "image/*", true},
               {"image/png", "*/*", true},       {"image/png", "video/*", false},   {"", "*/*", false},
               {"image/png", "image", false}};
  for (const auto& c : cases) EXPECT_EQ(MimeTypeMatches(c.type, c.asked), c.matches) << c.type << " " << c.asked;
}

TEST(FileChooserRows, AreTheFoldersThenThePicturesOfTheAskedType) {
  testing_support::EngineHarness harness;
  const fs::path root = harness.dataFolder() / "Pictures";
  MakePictures(root);
  // "empty/" ahead of "Trip/" proves that case is ignored: by plain byte order the capital T would
  // come first.
  const struct {
    const char* mimeType;
    std::vector<std::string> rows;
  } cases[] = {
      {"image/png", {"empty/", "Trip/", "b.png"}},
      {"image/jpeg", {"empty/", "Trip/", "A.jpg"}},
      {"image/*", {"empty/", "Trip/", "A.jpg", "b.png"}},
  };
  for (const auto& c : cases) {
    // A null callback is allowed; the chooser then closes without telling anyone.
    FileChooser& chooser = FileChooser::Open(harness.scene(), {"Pick", root, c.mimeType}, nullptr);
    EXPECT_EQ(Names(chooser), c.rows) << c.mimeType;
    EXPECT_EQ(chooser.RowOf("Up"), nullptr);
    Destroy(chooser.sceneObject());
    // Destruction is completed by a frame, so the step clears this chooser before the next one
    // opens.
    harness.Step();
  }
}

// The desktop gallery picker's page in a 400 x 300 window.
class FileChooserWindow : public ::testing::Test {
 protected:
  // Root() asks the window's harness for its data folder, so the window has to be built first. The
  // pictures folder is set through a static function and outlives the fixture, which is why the
  // destructor resets it.
  FileChooserWindow() : window(400, 300) { GalleryPicker::SetPicturesFolder(Root()); }
  ~FileChooserWindow() override { GalleryPicker::SetPicturesFolder({}); }
  fs::path Root() { return window.harness().dataFolder() / "Pictures"; }
  FileChooser* Open(const std::string& mimeType) {
    // Forgets the answer of an earlier Open, since one test may open the chooser more than once.
    answered = false;
    chosen.reset();
    EXPECT_EQ(picker.GetImageFromGallery([this](std::optional<std::string> path) { answered = true; chosen = path; },
                                         "Select a PNG image", mimeType),
              PickerPermission::Granted);
    // Gives the new page a frame before the tests read its screen rectangles to aim their clicks.
    window.harness().Step();
    auto found = FindObjectsOfType<FileChooser>();
    return found.empty() ? nullptr : found.front();
  }
  void ClickRow(FileChooser& chooser, const std::string& label) {
    SceneObject* row = chooser.RowOf(label);
    ASSERT_NE(row, nullptr) << label;
    window.Click(row->GetComponent<RectTransform>()->GetScreenRect().center());
  }
  // A shot after a frame of its own: the shot draws what the last frame's canvas update saw, and the rows a
  // click replaced are gone since that frame's end.
  std::shared_ptr<Texture> Shot() {
    window.harness().Step();
    return window.Shot();
  }
  void ClickButton(FileChooser& chooser, const std::string& path) {
    // The path is made of object names below the chooser's root, such as "Bar/Cancel". Inactive
    // buttons are found as well.
    Transform* button = chooser.sceneObject().transform().Find(path);
    ASSERT_NE(button, nullptr) << path;
    window.Click(button->sceneObject().GetComponent<RectTransform>()->GetScreenRect().center());
  }

  WindowHarness window;
  DesktopGalleryPicker picker;
  bool answered = false;
  std::optional<std::string> chosen;
};

TEST_F(FileChooserWindow, TheMouseOpensAFolderAndChoosesAPicture) {
  ORVO_REQUIRE_WINDOW(window);
  MakePictures(Root());
  FileChooser* chooser = Open("image/png");
  ASSERT_NE(chooser, nullptr);
  const auto shot = window.Shot();
  WindowHarness::Keep(*shot, "file_chooser_pictures");
  // Backdrop at the top right, a folder row and the picture row as the page lays them out.
  auto near = [](std::array<int, 4> p, int r, int g, int b) {
    // A tolerance of 4 per channel takes up rounding and blending.
    return std::abs(p[0] - r) <= 4 && std::abs(p[1] - g) <= 4 && std::abs(p[2] - b) <= 4;
  };
  // The backdrop's colour times 255: 0.11, 0.12 and 0.15 give about 28, 31 and 38. The point lies
  // in the margin outside the rows, which are 40 narrower than the window.
  EXPECT_TRUE(near(WindowHarness::PixelAt(*shot, 395, 295), 28, 31, 38));
  const Rect trip = chooser->RowOf("Trip/")->GetComponent<RectTransform>()->GetScreenRect();
  const Rect picture = chooser->RowOf("b.png")->GetComponent<RectTransform>()->GetScreenRect();
  // Screen y grows upwards, so the higher row has the larger y.
  EXPECT_GT(trip.y, picture.y);  // folders above pictures
  // Sampled 4 in from the right edge, clear of the label at the left. The folder colour 0.20,
  // 0.30, 0.48 comes to 51, 77, 122, and the file colour on the next line to 61, 64, 71.
  EXPECT_TRUE(near(WindowHarness::PixelAt(*shot, static_cast<int>(trip.xMax()) - 4, static_cast<int>(trip.center().y)), 51, 77, 122));
  EXPECT_TRUE(near(WindowHarness::PixelAt(*shot, static_cast<int>(picture.xMax()) - 4, static_cast<int>(picture.center().y)), 61, 64, 71));

  ClickRow(*chooser, "Trip/");
  EXPECT_EQ(chooser->folder(), Root() / "Trip");
  EXPECT_EQ(Names(*chooser), std::vector<std::string>{"c.png"});
  ASSERT_NE(chooser->RowOf("Up"), nullptr);
  WindowHarness::Keep(*Shot(), "file_chooser_trip");
  ClickRow(*chooser, "Up");
  EXPECT_EQ(chooser->folder(), Root());
  ClickRow(*chooser, "Trip/");
  // Walking through folders must not answer; only the click on a file does.
  EXPECT_FALSE(answered);
  ClickRow(*chooser, "c.png");
  EXPECT_TRUE(answered);
  EXPECT_EQ(chosen, (Root() / "Trip" / "c.png").string());
  EXPECT_TRUE(FindObjectsOfType<FileChooser>().empty());
}

TEST_F(FileChooserWindow, CancelAnswersNothingAndOneChooserIsOpenAtATime) {
  ORVO_REQUIRE_WINDOW(window);
  MakePictures(Root());
  FileChooser* chooser = Open("image/*");
  ASSERT_NE(chooser, nullptr);
  bool second = false;
  // Starts with a value so that the check below can tell an empty answer from a callback that
  // never set it.
  std::optional<std::string> secondPath = "unset";
  picker.GetImageFromGallery([&](std::optional<std::string> p) { second = true; secondPath = p; }, "Again", "image/png");
  window.harness().Step();
  EXPECT_TRUE(second);
  EXPECT_EQ(secondPath, std::nullopt);
  // The second request was turned away with nothing and left the first page open, still waiting
  // for its own answer.
  EXPECT_EQ(FindObjectsOfType<FileChooser>().size(), 1u);
  ClickButton(*chooser, "Bar/Cancel");
  EXPECT_TRUE(answered);
  EXPECT_EQ(chosen, std::nullopt);
  EXPECT_TRUE(FindObjectsOfType<FileChooser>().empty());
  // Once closed, the picker opens a new one.
  EXPECT_NE(Open("image/png"), nullptr);
}

TEST_F(FileChooserWindow, ManyPicturesArePagedWithNextAndPrevious) {
  ORVO_REQUIRE_WINDOW(window);
  // Eight extras and "b.png" make the nine pictures; "c.png" lies in "Trip" and does not count in
  // the root.
  MakePictures(Root(), 8);
  FileChooser* chooser = Open("image/png");
  ASSERT_NE(chooser, nullptr);
  // 300 high: 132 for title and bar leaves room for 3 rows of 44; 2 folders and 9 pictures make 4 pages.
  EXPECT_EQ(chooser->rowsPerPage(), 3);
  EXPECT_EQ(chooser->pageCount(), 4);
  // Previous stays in the tree on the first page and is merely inactive, so Find still returns it.
  EXPECT_FALSE(chooser->sceneObject().transform().Find("Bar/Previous")->sceneObject().activeSelf());
  EXPECT_NE(chooser->RowOf("Trip/"), nullptr);
  ClickButton(*chooser, "Bar/Next");
  // Pages count from 0. The first holds "empty/", "Trip/" and "b.png", so the second starts at
  // "shot10.png".
  EXPECT_EQ(chooser->page(), 1);
  EXPECT_EQ(chooser->RowOf("Trip/"), nullptr);
  EXPECT_NE(chooser->RowOf("shot10.png"), nullptr);
  WindowHarness::Keep(*Shot(), "file_chooser_page_2");
  ClickButton(*chooser, "Bar/Previous");
  EXPECT_EQ(chooser->page(), 0);
  // A row must still answer correctly after the rows have been rebuilt twice by paging.
  ClickRow(*chooser, "b.png");
  EXPECT_EQ(chosen, (Root() / "b.png").string());
}

}  // namespace
}  // namespace engine
