/*
 * Drives the UI through simulated taps, drags and mouse moves and checks which objects get which
 * events. Most tests build a scene as JSON text from Box and ButtonBox, load it through the
 * fixture, act through the UI driver, then read the click counts and the recorded event names. The
 * last test skips scene text and input and calls the raycast directly. Positions are offsets from
 * the centre of a 1000 by 1000 screen, so a box at {0, 300} is tapped at (500, 800).
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/data/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/system.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

using engine::Vector2;

// Writes down every pointer event it gets.
class Recorder : public engine::Component,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  std::vector<std::string> events;
  void OnPointerEnter(engine::PointerEventData&) override { events.push_back("enter"); }
  void OnPointerExit(engine::PointerEventData&) override { events.push_back("exit"); }
  void OnPointerDown(engine::PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(engine::PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(engine::PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(engine::PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(engine::PointerEventData&) override {
    // Drag events in a row are recorded once, so the expected lists do not depend on how many
    // frames a drag takes.
    if (events.empty() || events.back() != "drag") events.push_back("drag");
  }
  void OnEndDrag(engine::PointerEventData&) override { events.push_back("end"); }
};

// Counts clicks of the button beside it.
class Clicks : public engine::Component {
 public:
  int count = 0;
  void Click() { ++count; }
  // Registers Click under a name, which is what lets the onClick entries in the scene text call
  // it.
  void Fields(engine::FieldVisitor& v) override { v.Operation("Click", this, &Clicks::Click); }
};

// Builds one object as JSON, with a RectTransform and an Image for rays to hit. The extra
// components are pasted straight after the Image, so that text must start with a comma; children
// are comma-separated objects without the brackets.
std::string Box(const std::string& name, Vector2 position, Vector2 size, const std::string& extra, const std::string& children = "",
                bool active = true) {
  return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [)" + std::to_string(position.x) + "," +
         std::to_string(position.y) + "], \"sizeDelta\": [" + std::to_string(size.x) + "," + std::to_string(size.y) +
         "]}}, {\"type\": \"Image\"}" + extra + "], \"children\": [" + children + "]}";
}

// A button at `path` (from the canvas) that counts its clicks and records its events.
std::string ButtonBox(const std::string& path, Vector2 position, const std::string& fields = "{}", const std::string& children = "",
                      bool active = true) {
  // The object is named by the last part of the path, so Group/Inner gives Inner, while the click
  // target below needs the full path.
  std::string name = path.substr(path.find_last_of('/') + 1);
  // The closing brace of the fields is cut off so that onClick can be appended inside the same
  // object. A comma goes in between unless the fields are just {}, which has length 2:
  // {"interactable": false} continues as {"interactable": false, "onClick": ...}.
  return Box(name, position, {200, 100},
             R"(, {"type": "Recorder"}, {"type": "Clicks"}, {"type": "Button", "fields": )" + fields.substr(0, fields.size() - 1) +
                 (fields.size() > 2 ? ", " : "") + R"("onClick": [{"target": "Canvas/)" + path + R"(", "method": "Click"}]}})",
             children, active);
}

class EventSystemTest : public ::testing::Test {
 protected:
  EventSystemTest() : ui_(harness_, {1000, 1000}) {
    // The types must be registered before a scene is loaded, because the scene text refers to them
    // by these names.
    engine::TypeRegistry::Current().RegisterComponent<Recorder>("Recorder");
    engine::TypeRegistry::Current().RegisterComponent<Clicks>("Clicks");
  }

  // Wraps the children in a canvas with a raycaster, next to an event system. Text for further
  // root objects is pasted after the canvas, so it must start with a comma.
  void Load(const std::string& canvasChildren, const std::string& canvasFields = "{}", const std::string& more = "") {
    std::string json = R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": )" + canvasFields +
                       R"(}, {"type": "GraphicRaycaster"}], "children": [)" + canvasChildren + "]}" + more + "]}";
    ASSERT_TRUE(ui_.LoadSceneText(json));
    // One frame runs before any input, which gives the event system its default module and the
    // canvas its first layout.
    ui_.Frame();
  }
  int ClicksOf(const std::string& path) { return ui_.Find<Clicks>(path)->count; }
  std::vector<std::string>& EventsOf(const std::string& path) { return ui_.Find<Recorder>(path)->events; }

  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_;
};

TEST_F(EventSystemTest, ATapPressesAndClicksTheButtonUnderIt) {
  // Both buttons share one spot and the later sibling lies on top. The label fills Ok but is no
  // raycast target, so the ray reaches the button itself.
  Load(ButtonBox("Back", {0, 0}, R"({})") + "," +
       ButtonBox("Ok", {0, 0}, "{}", R"({"name": "Label", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
                                         {"type": "Text", "fields": {"text": "OK", "raycastTarget": false}}]})"));
  ui_.Tap("Canvas/Ok");
  EXPECT_EQ(ClicksOf("Canvas/Ok"), 1);
  EXPECT_EQ(ClicksOf("Canvas/Back"), 0) << "only the topmost target takes the tap";
  EXPECT_EQ(EventsOf("Canvas/Ok"), (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
  EXPECT_TRUE(EventsOf("Canvas/Back").empty());
}

TEST_F(EventSystemTest, WhatIsCoveredInactiveOrLockedDoesNotReact) {
  // Cover spans y 650 to 950 and so hides Under (750 to 850) but not Back (450 to 550). Hidden
  // spans x 450 to 650 and overlaps Back, which ends at 600. Group ends at x 300, clear of Back's
  // left edge at 400.
  Load(ButtonBox("Back", {0, 0}) + "," + ButtonBox("Under", {0, 300}) + "," + Box("Cover", {0, 300}, {300, 300}, "") + "," +
       ButtonBox("Locked", {0, -300}, R"({"interactable": false})") + "," + ButtonBox("Hidden", {50, 0}, "{}", "", false) + "," +
       Box("Group", {-300, 0}, {200, 100}, R"(, {"type": "CanvasGroup", "fields": {"interactable": false}})", ButtonBox("Group/Inner", {0, 0})));
  ui_.TapAt({500, 800});  // Under, beneath Cover
  EXPECT_EQ(ClicksOf("Canvas/Under"), 0);
  EXPECT_EQ(ClicksOf("Canvas/Back"), 0) << "the cover takes the ray and has no handler above it";
  ui_.Tap("Canvas/Locked");
  EXPECT_EQ(ClicksOf("Canvas/Locked"), 0);
  EXPECT_EQ(EventsOf("Canvas/Locked"), (std::vector<std::string>{"enter", "down", "up", "click", "exit"}))
      << "a locked button still takes the events and swallows the tap";
  // This point lies inside both Hidden and Back, so a hit on Back shows that the inactive button
  // was passed over.
  ui_.TapAt({550, 500});  // where Hidden would be, over Back
  EXPECT_EQ(ClicksOf("Canvas/Back"), 1) << "an inactive button is not there";
  ui_.Tap("Canvas/Group/Inner");
  EXPECT_EQ(ClicksOf("Canvas/Group/Inner"), 0) << "its canvas group locks it";
}

TEST_F(EventSystemTest, AGroupThatDoesNotBlockLetsRaysThrough) {
  // Veil comes later and is larger, so its Image would take the ray if its group blocked raycasts.
  Load(ButtonBox("Under", {0, 0}) + "," + Box("Veil", {0, 0}, {500, 500}, R"(, {"type": "CanvasGroup", "fields": {"blocksRaycasts": false}})"));
  ui_.Tap("Canvas/Under");
  EXPECT_EQ(ClicksOf("Canvas/Under"), 1);
}

TEST_F(EventSystemTest, HigherSortingOrderWinsAcrossCanvases) {
  // At equal orders the later canvas would win, so the first one gets 5 against 1 to show that the
  // order decides.
  Load(ButtonBox("Low", {0, 0}), R"({"sortingOrder": 5})",
       R"(, {"name": "Canvas2", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 1}},
             {"type": "GraphicRaycaster"}], "children": [)" +
           [] {
             std::string b = ButtonBox("High", {0, 0});
             // ButtonBox writes click targets under Canvas, so the target is rewritten for the
             // second canvas; 11 is the length of "Canvas/High". Without this a click on High
             // would not be counted there.
             return b.replace(b.find("Canvas/High"), 11, "Canvas2/High");
           }() + "]}");
  ui_.TapAt({500, 500});
  EXPECT_EQ(ClicksOf("Canvas/Low"), 1) << "the first canvas sorts above the second, drawn later";
  EXPECT_EQ(ClicksOf("Canvas2/High"), 0);
}

TEST_F(EventSystemTest, NoRaycasterNoHits) {
  // Load would add a GraphicRaycaster, so this scene is written out without one.
  ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [{"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [)" +
                                ButtonBox("Ok", {0, 0}) + "]}]}"));
  ui_.Tap("Canvas/Ok");
  EXPECT_EQ(ClicksOf("Canvas/Ok"), 0);
}

TEST_F(EventSystemTest, MasksClipHits) {
  // View shows y 400 to 600. Outside is its child but spans 700 to 800, so the mask cuts it off
  // completely.
  Load(Box("View", {0, 0}, {200, 200}, R"(, {"type": "RectMask2D"})", ButtonBox("View/Inside", {0, 0}) + "," + ButtonBox("View/Outside", {0, 250})));
  ui_.TapAt({500, 750});
  EXPECT_EQ(ClicksOf("Canvas/View/Outside"), 0);
  ui_.Tap("Canvas/View/Inside");
  EXPECT_EQ(ClicksOf("Canvas/View/Inside"), 1);
}

// Rows out of a mask's view are skipped; one scrolled in is laid out before it takes a tap.
TEST_F(EventSystemTest, ARowScrolledIntoAMaskedViewIsLaidOutAndTakesTaps) {
  // With forced expansion off, the layout places the button without stretching it.
  const std::string rowLayout = R"(, {"type": "HorizontalLayoutGroup", "fields": {"childForceExpandWidth": false, "childForceExpandHeight": false}})";
  std::string rows;
  for (int i = 0; i < 10; ++i) {
    const std::string row = "Row" + std::to_string(i);
    // Until its row arranges it, the button sits far outside the view.
    rows += (i ? "," : "") + Box(row, {0, 0}, {200, 100}, rowLayout, ButtonBox("View/Content/" + row + "/Go", {5000, 0}));
  }
  Load(Box("View", {0, 0}, {200, 200}, R"(, {"type": "RectMask2D"})",
           Box("Content", {0, 0}, {200, 1000},
               R"(, {"type": "VerticalLayoutGroup", "fields": {"childForceExpandWidth": false, "childForceExpandHeight": false}})",
               rows)));
  // Ten rows of 100 fill the content from y 1000 down to 0, so Row4 spans 500 to 600, inside the
  // view's 400 to 600.
  ui_.Tap("Canvas/View/Content/Row4/Go");
  EXPECT_EQ(ClicksOf("Canvas/View/Content/Row4/Go"), 1);
  // Moving the content down by 400 brings Row0 from 900-1000 to 500-600, into the view. The frame
  // that follows lets its layout run before the tap.
  ui_.Find<engine::RectTransform>("Canvas/View/Content")->SetAnchoredPosition({0, -400});
  ui_.Frame();
  ui_.Tap("Canvas/View/Content/Row0/Go");
  EXPECT_EQ(ClicksOf("Canvas/View/Content/Row0/Go"), 1);
}

TEST_F(EventSystemTest, DragsPastTheThresholdAndOnlyThen) {
  Load(ButtonBox("Pad", {0, 0}));
  // The distance is the square root of 50, about 7, below the default threshold of 10.
  ui_.Drag({500, 500}, {505, 505}, 2);
  EXPECT_EQ(EventsOf("Canvas/Pad"), (std::vector<std::string>{"enter", "down", "up", "click", "exit"})) << "7 px stays a tap";
  // Cleared so that the second list holds the events of the second drag alone.
  EventsOf("Canvas/Pad").clear();
  // 60 px is past the threshold, and x 560 is still inside the pad, which ends at 600.
  ui_.Drag({500, 500}, {560, 500}, 3);
  EXPECT_EQ(EventsOf("Canvas/Pad"), (std::vector<std::string>{"enter", "down", "begin", "drag", "up", "click", "end", "exit"}))
      << "the same object took the press and the drag, so the click still comes";
}

TEST_F(EventSystemTest, TheMouseHoversEntersAndExits) {
  Load(ButtonBox("Ok", {0, 0}));
  auto& input = ui_.input();
  input.MovePointer({500, 500});
  ui_.Frame();
  // The button spans x 400 to 600 and y 450 to 550, so this point is off it and over no other
  // element.
  input.MovePointer({900, 900});
  ui_.Frame();
  EXPECT_EQ(EventsOf("Canvas/Ok"), (std::vector<std::string>{"enter", "exit"}));
  EXPECT_FALSE(engine::EventSystem::current()->IsPointerOverGameObject());
  input.MovePointer({500, 500});
  // Press and release both arrive before the next frame, and the click must still come through,
  // once.
  input.PressPointer();
  input.ReleasePointer();
  ui_.Frame(2);
  EXPECT_EQ(ClicksOf("Canvas/Ok"), 1);
  EXPECT_TRUE(engine::EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, PressingSelectsAndPressingElsewhereDeselects) {
  // Empty has an Image to take the ray but nothing that can be selected, so pressing it clears the
  // selection instead of moving it.
  Load(ButtonBox("A", {0, 200}) + "," + Box("Empty", {0, -200}, {200, 100}, ""));
  ui_.Tap("Canvas/A");
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), ui_.Find("Canvas/A"));
  EXPECT_EQ(ui_.Find<engine::Button>("Canvas/A")->currentSelectionState(), engine::Selectable::SelectionState::Selected);
  ui_.Tap("Canvas/Empty");
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, AnEventTriggerCallsWhatTheSceneWired) {
  // Both triggers call the same counter, one entry for the start and two for the end, so a total
  // of 3 shows that each fired once.
  Load(Box("Area", {0, 0}, {400, 400}, R"(, {"type": "Clicks"}, {"type": "Recorder"}, {"type": "EventTrigger", "fields": {"triggers": [
      {"eventID": 13, "callback": [{"target": "Canvas/Area", "method": "Click"}]},
      {"eventID": 14, "callback": [{"target": "Canvas/Area", "method": "Click"}, {"target": "Canvas/Area", "method": "Click"}]}]}})"));
  ui_.Drag({500, 500}, {500, 300}, 4);
  EXPECT_EQ(ClicksOf("Canvas/Area"), 3) << "one at the drag's start, two at its end";
  EXPECT_EQ(EventsOf("Canvas/Area"), (std::vector<std::string>{"enter", "down", "begin", "drag", "up", "click", "end", "exit"}))
      << "the other handlers of the object get the events too";
}

TEST_F(EventSystemTest, AClickMayDestroyTheButtonItCameFrom) {
  Load(ButtonBox("Ok", {0, 0}));
  auto& button = *ui_.Find<engine::Button>("Canvas/Ok");
  bool after = false;
  // Destroying the button runs the destructor of its event, which marks the running Invoke as
  // destroyed; Invoke then returns before it reaches the second listener.
  button.onClick.AddListener([&] { engine::DestroyImmediate(button.sceneObject()); });
  button.onClick.AddListener([&] { after = true; });
  ui_.Tap("Canvas/Ok");
  // The button reference is dangling by now, so the check looks the object up by path.
  EXPECT_EQ(ui_.Find("Canvas/Ok"), nullptr);
  EXPECT_FALSE(after) << "the event died with its button, so nothing after the destroying listener runs";
}

TEST(EventSystemFrame, HitTestingUsesTheLastLayout) {
  testing_support::EngineHarness harness;
  engine::UiSystem::Current().SetScreenSize({100, 100});
  engine::SceneObject& canvas = harness.scene().CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::GraphicRaycaster>();
  engine::SceneObject& child = canvas.CreateChild("Image");
  child.AddComponent<engine::RectTransform>().SetSizeDelta({10, 10});
  child.AddComponent<engine::Image>();
  // Raycast is called without running a frame, so the layout has to be computed here first.
  engine::UiSystem::Current().UpdateCanvases();
  auto hits = engine::UiSystem::Current().Raycast({50, 50});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(&hits[0]->graphic->sceneObject(), &child);
  // The 10 px image is centred at 50 and ends at x 55, so 56 just misses it.
  EXPECT_TRUE(engine::UiSystem::Current().Raycast({56, 50}).empty());
}

}  // namespace
