// The question board of the demo's scenario as the window draws it in the world: the page with its
// lettered options and buttons, then the marks of a judged submit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/spreadsheets/google_sheet_vantel.h"
#include "engine/data/scene_file.h"
#include "engine/data/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/test_pictures.h"
#include "engine/world/camera.h"
#include "testing/window_harness.h"
#include "vr/activities/boards/activity_sign.h"
#include "vr/activities/tutorial/vantel_tutorial.h"
#include "vr/testing/vr_test_world.h"
#include "vr/vr_types.h"

namespace KestrionCommons::Vr {
namespace {

using engine::Vector3;
using test_pictures::Near;
using test_pictures::Rgb;
using test_pictures::Show;
using testing_support::WindowHarness;

// kOption is also what an unpicked option's highlight strip is expected to show, since the strip
// must not be visible before a pick.
constexpr Rgb kPanel{26, 31, 46}, kOption{56, 66, 84}, kButton{51, 115, 204}, kPicked{255, 204, 51}, kRight{26, 204, 51},
    kWrong{230, 38, 26};

class BoardPixels : public ::testing::Test {
 protected:
  BoardPixels() : window_(640, 480) {}
  void SetUp() override {
    ORVO_REQUIRE_WINDOW(window_);
    // Done before the scene loads and again in TearDown, so static state is not carried from one
    // test into another.
    vr_test::VrTest::ResetStatics();
    // The scene file is made of these component types, so they have to be registered before it is
    // loaded.
    RegisterVrTypes(engine::TypeRegistry::Current());
    std::string error;
    // A fatal failure in SetUp makes googletest skip the test body, so the pixel checks don't run
    // on a scene that failed to load.
    ASSERT_TRUE(engine::SceneFile::Load(std::string(VR_SCENES_DIR) + "/ScenarioActivities.json", Harness().scene(), error))
        << error;
    // Past the tutorial, the player stands 1.5 m before the board, looking at it.
    Harness().AdvanceTime(0.5);
    ASSERT_TRUE(Find("Tutorial").activeSelf());
    Find("Tutorial").GetComponent<VantelTutorialUI>()->OnDonePressed();
    Find("PlayerRig").transform().SetPosition({1.6f, -0.1f, 4.7f});
    Harness().Step();
    // Hands the board its question directly, starting at row "farm1" of the sheet built below,
    // without waiting for a manager to match loaded questions to boards.
    Board().SetQuestionData(std::make_shared<Vantel::Scenarios::VantelQuestion>("farm", "farm1", Sheets()));
    Harness().AdvanceTime(3);  // the head-up progress of the quests' creation is gone by then
    ASSERT_FALSE(Find("StatusMenu/Face").activeSelf());
  }
  void TearDown() override { vr_test::VrTest::ResetStatics(); }

  testing_support::EngineHarness& Harness() { return window_.harness(); }
  // Accepts a root's name or a path below a root: "Board/Background" is split at the first slash
  // into the root "Board" and the child path "Background". If several roots share the name, the
  // search goes on until one of them has the child.
  engine::SceneObject& Find(const std::string& path) {
    const auto slash = path.find('/');
    for (engine::SceneObject* root : Harness().scene().GetRootObjects()) {
      if (root->name() == path) return *root;
      if (slash != std::string::npos && root->name() == path.substr(0, slash)) {
        if (engine::Transform* found = root->transform().Find(path.substr(slash + 1))) return found->sceneObject();
      }
    }
    ADD_FAILURE() << "no " << path;
    // The function returns a reference, so a failed search records the failure and still has to
    // give back a real object.
    return Harness().scene().CreateObject("missing");
  }
  ActivitySign& Board() { return *Find("Board").GetComponent<ActivitySign>(); }
  GoogleSheets::Connection::GoogleSheetVantelVRManager& Sheets() {
    engine::SceneObject& object = Harness().scene().CreateObject("Sheets");
    // Switched off before the reader is added, so the component joins an inactive object and
    // serves here as a holder for the rows filled in below.
    object.SetActive(false);
    auto& reader = object.AddComponent<GoogleSheets::Connection::GoogleSheetVantelVRManager>();
    reader.spreadSheet = std::make_shared<GoogleSheets::Model::SpreadSheet>();
    auto sheet = std::make_shared<GoogleSheets::Model::Sheet>();
    sheet->Properties.emplace().Title = "Farm";
    // Columns are id, id of the next question, question text, then the options. "farm1" names
    // "farm2" as its next question, and "Null" in "farm2" ends the chain, which gives the board
    // its two pages.
    sheet->Values.emplace().Values = std::vector<GoogleSheets::Model::Row>{
        {"id"}, {"farm1", "farm2", "Which animal gives milk?", "Cow", "Hen", "Sheep"},
        {"farm2", "Null", "Where does the crate go?", "On the shelf", "On the floor"}};
    reader.spreadSheet->Sheets.emplace().push_back(sheet);
    return reader;
  }
  // The screen point of a spot on a control: (u, v) from its lower left (0) to its upper right (1).
  std::array<int, 4> Pixel(const engine::Texture& shot, engine::SceneObject& control, float u = 0.5f, float v = 0.5f) {
    // Climbs from the control itself to the nearest object with a Canvas, stopping at the root if
    // there is none.
    engine::Transform* canvas = &control.transform();
    while (canvas->parent() != nullptr && canvas->sceneObject().GetComponent<engine::Canvas>() == nullptr) canvas = canvas->parent();
    // The rectangle is taken in the canvas's own units, so a spot goes through the canvas
    // transform to the world and then through the camera to the screen. With x 10 and width 200, a
    // u of 0.05 gives 10 + 200 * 0.05 = 20.
    const engine::Rect rect = control.GetComponent<engine::RectTransform>()->GetScreenRect();
    const Vector3 world = canvas->TransformPoint({rect.x + rect.width * u, rect.y + rect.height * v, 0});
    const Vector3 at = engine::Camera::main()->WorldToScreenPoint(world);
    return WindowHarness::PixelAt(shot, static_cast<int>(at.x), static_cast<int>(at.y));
  }
  // Counts in the order the options were loaded from the row, on whichever page is current at the
  // time of the call. An index past the end throws.
  ActivityOptionbutton& Option(int index) { return *Board().currentQuestionPage->OptionButtons().at(index); }

  WindowHarness window_;
};

TEST_F(BoardPixels, APageShowsItsOptionsAndAJudgedSubmitMarksThem) {
  auto shot = window_.Shot();
  WindowHarness::Keep(*shot, "board_first_page");
  // The spots lie away from the letters and captions, so that a sample meets the flat fill of a
  // control and not its text.
  const struct {
    const char* what;
    engine::SceneObject* control;
    float u, v;
    Rgb expected;
  } page[] = {
      {"panel, lower left", &Find("Board/Background"), 0.05f, 0.05f, kPanel},
      {"first option, beside its letter", &Option(0).sceneObject(), 0.2f, 0.5f, kOption},
      {"third option", &Option(2).sceneObject(), 0.6f, 0.2f, kOption},
      {"no option picked yet: no highlight strip", &Option(0).highlightColor->sceneObject(), 0.5f, 0.5f, kOption},
      {"Next on the first of two pages", &Find("Board/Next"), 0.1f, 0.5f, kButton},
  };
  for (const auto& p : page) {
    EXPECT_TRUE(Near(Pixel(*shot, *p.control, p.u, p.v), p.expected, 8)) << p.what << ": " << Show(Pixel(*shot, *p.control, p.u, p.v));
  }
  // Submit belongs to the last page; while another page follows, Next is shown.
  EXPECT_FALSE(Find("Board/Submit").activeSelf());
  // Letters follow the drawn order while Option counts in loaded order, so these two checks also
  // need the options to have kept the order of the sheet.
  EXPECT_EQ(Option(0).titleLetter->text(), "A");
  EXPECT_EQ(Option(2).titleLetter->text(), "C");

  // Right on the first page, wrong on the second: both are marked, and the board stays closed.
  Option(0).toggle->SetIsOn(true);
  Board().OnNextButton();
  // Fetched after the page change because Option reads the current page: this is "On the floor",
  // the second option of "farm2".
  ActivityOptionbutton& wrong = Option(1);
  wrong.toggle->SetIsOn(true);
  Board().OnSubmitButton();
  // Lets the marks reach the drawn frame before the next shot is taken.
  Harness().Step(2);
  shot = window_.Shot();
  WindowHarness::Keep(*shot, "board_wrong_answer");
  EXPECT_TRUE(Near(Pixel(*shot, *wrong.errorOverlay), kWrong, 8)) << Show(Pixel(*shot, *wrong.errorOverlay));
  EXPECT_TRUE(Near(Pixel(*shot, wrong.highlightColor->sceneObject()), kPicked, 8)) << "the picked option's strip";
  EXPECT_TRUE(Near(Pixel(*shot, Find("Board/Back"), 0.1f), kButton, 8)) << "Back and Submit on the last page";
  EXPECT_TRUE(Near(Pixel(*shot, Find("Board/Submit"), 0.1f), kButton, 8));
  EXPECT_FALSE(Board().ballPivot->IsOpened());

  // The first page was not showing when the answers were submitted, so going back proves that the
  // submit marked it as well. Option(0) now means "Cow" again.
  Board().OnBackButton();
  Harness().Step(2);
  shot = window_.Shot();
  WindowHarness::Keep(*shot, "board_right_answer");
  EXPECT_TRUE(Near(Pixel(*shot, *Option(0).correctOverlay), kRight, 8)) << Show(Pixel(*shot, *Option(0).correctOverlay));
}

}  // namespace
}  // namespace KestrionCommons::Vr
