/*
 * Drives the UI widgets the way a user would and checks what they do. Each test builds a small
 * scene as JSON, loads it under a 1000 x 1000 canvas, then taps, drags or types through the UI
 * driver and compares widget state, visible texts and recorded events. Events are observed through
 * a Log component that the scene's listeners name as their target, so the tests cover the wiring
 * from scene text as well as the widgets. Positions given to the driver are screen points, and a
 * rectangle at {0, 0} with default anchors is centred on (500, 500).
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/data/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll.h"
#include "engine/ui/slider.h"
#include "engine/ui/system.h"
#include "engine/ui/toggle.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

using engine::Color;
using engine::Vector2;

// Records what the widgets' events hand over, in order.
class Log : public engine::Component {
 public:
  std::vector<std::string> lines;
  void Note(const std::string& s) { lines.push_back(s); }
  // Published by name so that a listener in the scene text can call it with "method": "Note".
  void Fields(engine::FieldVisitor& v) override { v.Operation("Note", this, &Log::Note); }
};

class Widgets : public ::testing::Test {
 protected:
  // Log has to be known to the registry before Load meets a component of "type": "Log".
  Widgets() : ui_(harness_, {1000, 1000}) { engine::TypeRegistry::Current().RegisterComponent<Log>("Log"); }

  // A screen canvas (1000 x 1000 units) with the given children and an event system.
  void Load(const std::string& children) {
    std::string json = R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
       "children": [)" + children + "]}]}";
    // A fatal assertion returns from the function it stands in, which is why Load has to return
    // void.
    ASSERT_TRUE(ui_.LoadSceneText(json));
    // Tests start from a scene that has already been through one frame.
    ui_.Frame();
  }
  // `more` is pasted inside the "fields" object after sizeDelta, so it has to begin with a comma,
  // as in the scroll view test's anchors. With default anchors, {0, 0} and {200, 100} cover x
  // 400..600 and y 450..550 of the canvas.
  static std::string Rect(Vector2 position, Vector2 size, const std::string& more = "") {
    return R"({"type": "RectTransform", "fields": {"anchoredPosition": [)" + std::to_string(position.x) + "," +
           std::to_string(position.y) + "], \"sizeDelta\": [" + std::to_string(size.x) + "," + std::to_string(size.y) + "]" + more + "}}";
  }
  template <class T> T& Get(const std::string& path) {
    T* t = ui_.Find<T>(path);
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }

  // Declared before ui_, which is built from it: members are constructed in the order of
  // declaration and destroyed in reverse.
  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_;
};

// Follows the button through normal, pressed, selected and disabled. Each state has its own colour
// in the scene and the multiplier is 1, so the tint read back tells which state was applied. The
// scene sets no target graphic, which leaves the button to find the Image on its own object.
TEST_F(Widgets, ButtonTintsItsGraphicByState) {
  Load(R"({"name": "Ok", "components": [)" + Rect({0, 0}, {200, 100}) + R"(, {"type": "Image"},
        {"type": "Button", "fields": {"colors": {"normalColor": [1, 1, 1, 1], "highlightedColor": [0, 1, 0, 1],
          "pressedColor": [1, 0, 0, 1], "disabledColor": [0.5, 0.5, 0.5, 0.5], "selectedColor": [0, 0, 1, 1], "colorMultiplier": 1}}}]})");
  auto& button = Get<engine::Button>("Canvas/Ok");
  auto& image = Get<engine::Image>("Canvas/Ok");
  EXPECT_EQ(button.targetGraphic.Get(), &image) << "the graphic beside it by default";
  EXPECT_EQ(image.tint(), Color::white());
  // The centre of the button. The touch is held over a whole frame so that the pressed state can
  // be seen before the release.
  ui_.input().BeginTouch(0, {500, 500});
  ui_.Frame();
  EXPECT_EQ(image.tint(), Color::red()) << "pressed";
  ui_.input().EndTouch(0);
  ui_.Frame();
  EXPECT_EQ(image.tint(), Color::blue()) << "selected after the tap";
  // No frame follows, so the disabled tint has to be in place when the call returns.
  button.SetInteractable(false);
  EXPECT_EQ(image.tint(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(image.displayedColor(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(Widgets, ToggleGroupSwitchesTheOthersOffBeforeTheNewOneAnnounces) {
  std::string toggles;
  // The toggles are centred at x = 200, 500 and 800, with only T0 on. The listener's argument is a
  // fixed name, so a log line tells which toggle changed, not whether it went on or off.
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i);
    toggles += R"(,{"name": "T)" + n + R"(", "components": [)" + Rect({-300.0f + 300 * i, 0}, {100, 100}) +
               R"(, {"type": "Image"}, {"type": "Toggle", "fields": {"isOn": )" + (i == 0 ? "true" : "false") +
               R"(, "group": "Canvas/Group", "onValueChanged": [{"target": "Canvas/Group", "method": "Note", "argument": "T)" + n +
               R"("}]}}]})";
  }
  Load(R"({"name": "Group", "components": [{"type": "RectTransform"}, {"type": "ToggleGroup"}, {"type": "Log"}]})" + toggles);
  auto& log = Get<Log>("Canvas/Group").lines;
  // Drops whatever was noted while the scene loaded; only the taps count.
  log.clear();
  // T2 stores its new state and tells the group, which calls SetIsOn(false) on the others. T0 goes
  // off and notes "T0"; T1 is off already, so its Set returns early and notes nothing. Only then
  // does T2 raise its own event.
  ui_.Tap("Canvas/T2");
  EXPECT_EQ(log, (std::vector<std::string>{"T0", "T2"})) << "T0 goes off first, then T2 says it is on";
  EXPECT_FALSE(Get<engine::Toggle>("Canvas/T0").isOn());
  EXPECT_TRUE(Get<engine::Toggle>("Canvas/T2").isOn());

  log.clear();
  // The click asks T2 to go off, but then none would be on, so Set puts it back to true. Once
  // switching off is allowed below, the same tap leaves the group with none on.
  ui_.Tap("Canvas/T2");
  EXPECT_TRUE(Get<engine::Toggle>("Canvas/T2").isOn()) << "the group keeps one on";
  Get<engine::ToggleGroup>("Canvas/Group").SetAllowSwitchOff(true);
  ui_.Tap("Canvas/T2");
  EXPECT_FALSE(Get<engine::Toggle>("Canvas/T2").isOn());
  EXPECT_FALSE(Get<engine::ToggleGroup>("Canvas/Group").AnyTogglesOn());
}

// T0 is loaded off, T1 and T2 on. The group's EnsureValidState keeps the first active toggle and
// switches the later ones off, so T1 is the one that stays. Nothing is tapped here, so the toggles
// need neither an image nor a size.
TEST_F(Widgets, GroupStartsWithExactlyOneOn) {
  std::string toggles;
  for (int i = 0; i < 3; ++i) {
    toggles += R"(,{"name": "T)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform"},
                {"type": "Toggle", "fields": {"isOn": )" + (i == 0 ? "false" : "true") + R"(, "group": "Canvas/Group"}}]})";
  }
  Load(R"({"name": "Group", "components": [{"type": "RectTransform"}, {"type": "ToggleGroup"}]})" + toggles);
  EXPECT_FALSE(Get<engine::Toggle>("Canvas/T0").isOn());
  EXPECT_TRUE(Get<engine::Toggle>("Canvas/T1").isOn());
  EXPECT_FALSE(Get<engine::Toggle>("Canvas/T2").isOn());
}

TEST_F(Widgets, SliderFollowsPressAndDragWithinItsLimits) {
  // A track 400 wide (300..700) whose handle area is the whole track.
  Load(R"({"name": "Slider", "components": [)" + Rect({0, 0}, {400, 40}) + R"(, {"type": "Image"}, {"type": "Log"},
        {"type": "Slider", "fields": {"minValue": 10, "maxValue": 20, "value": 12, "wholeNumbers": true,
          "handleRect": "Canvas/Slider/Area/Handle", "fillRect": "Canvas/Slider/Fill",
          "onValueChanged": [{"target": "Canvas/Slider", "method": "Note", "argument": "changed"}]}}],
      "children": [{"name": "Fill", "components": [)" + Rect({0, 0}, {0, 0}) + R"(]},
                   {"name": "Area", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
                    "children": [{"name": "Handle", "components": [)" + Rect({0, 0}, {20, 40}) + R"(, {"type": "Image"}]}]}]})");
  auto& slider = Get<engine::Slider>("Canvas/Slider");
  std::vector<float> values;
  slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
  EXPECT_EQ(slider.value(), 12);
  // The fill ends at the value's share of the range: (12 - 10) / (20 - 10) = 0.2. The handle's
  // anchor further down follows the same rule, 0.9 for 19.
  EXPECT_EQ(Get<engine::RectTransform>("Canvas/Slider/Fill").anchorMax().x, 0.2f);
  ui_.TapAt({650, 500});  // 87.5 % along: 18.75, rounded
  EXPECT_EQ(slider.value(), 19);
  EXPECT_EQ(Get<engine::RectTransform>("Canvas/Slider/Area/Handle").anchorMin().x, 0.9f);
  // The value 19 puts the handle's centre at 300 + 0.9 * 400 = 660, so the pointer at 650 holds it
  // 10 to the left. The four steps of 112.5 bring the pointer to 537.5, 425, 312.5 and 200, and
  // the centre to 547.5, 435, 322.5 and 210. That gives 16.19, 13.38, 10.56 and a value below the
  // minimum, hence 16, 13, 11 and 10.
  ui_.Drag({650, 500}, {200, 500}, 4);
  EXPECT_EQ(slider.value(), 10) << "clamped at the minimum";
  // Beyond the maximum of 20: the value is clamped, and the listeners hear 20 rather than 25.
  slider.SetValue(25);
  EXPECT_EQ(slider.value(), 20);
  slider.SetValueWithoutNotify(15);
  // The drag grabbed the handle 10 px left of its centre, and keeps it so.
  EXPECT_EQ(values, (std::vector<float>{19, 16, 13, 11, 10, 20})) << "each change once; none without notice";
  // The listener in code was added after loading, the scene's was there from the start. Equal
  // counts therefore also show that loading the value 12 raised no event.
  EXPECT_EQ(Get<Log>("Canvas/Slider").lines.size(), values.size()) << "the scene's listener hears the same";
}

// The change listener is marked "dynamic", so it receives the field's text, while the other two
// pass a fixed word. One log thus shows both the order of the events and the text at each change.
TEST_F(Widgets, InputFieldTakesTypedTextAsItsContentTypeAllows) {
  Load(R"({"name": "Field", "components": [)" + Rect({0, 0}, {400, 60}) + R"(, {"type": "Image"}, {"type": "Log"},
        {"type": "InputField", "fields": {"textComponent": "Canvas/Field/Text", "placeholder": "Canvas/Field/Hint", "characterLimit": 5,
          "onValueChanged": [{"target": "Canvas/Field", "method": "Note", "dynamic": true}],
          "onEndEdit": [{"target": "Canvas/Field", "method": "Note", "argument": "end"}],
          "onSelect": [{"target": "Canvas/Field", "method": "Note", "argument": "select"}]}}],
      "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                   {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "Name"}}]}]})");
  auto& field = Get<engine::InputField>("Canvas/Field");
  auto& log = Get<Log>("Canvas/Field").lines;
  EXPECT_EQ(ui_.VisibleTexts(), (std::vector<std::string>{"Name"}));
  // Typed before the field has been tapped, so nothing may arrive.
  ui_.Type("ignored");
  EXPECT_EQ(field.text(), "") << "not focused yet";
  ui_.Tap("Canvas/Field");
  EXPECT_TRUE(field.isFocused());
  // The limit counts characters, not bytes: "héllo" is five characters but six bytes in UTF-8. The
  // whole input arrives as one change, which is why the log holds "héllo" once and no shorter
  // beginnings of it.
  ui_.Type("héllo world");
  EXPECT_EQ(field.text(), "héllo") << "five characters at most";
  ui_.PressKey(engine::KeyCode::Backspace);
  EXPECT_EQ(field.text(), "héll");
  EXPECT_EQ(ui_.VisibleTexts(), (std::vector<std::string>{"héll"})) << "the hint hides once there is text";
  // Return ends the editing: focus goes and the end event comes last in the log.
  ui_.PressKey(engine::KeyCode::Return);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(log, (std::vector<std::string>{"select", "héllo", "héll", "end"}));

  // Only the display changes, with one asterisk for each of the four characters in "héll".
  field.SetContentType(engine::InputField::ContentType::Password);
  EXPECT_EQ(ui_.VisibleTexts(), (std::vector<std::string>{"****"}));
}

// One row of the content type table: what is typed into a field of the given type and the text
// that should remain. `what` also becomes part of the test's name, so it has to be unique and made
// of letters, digits or underscores.
struct ContentCase {
  const char* what;
  engine::InputField::ContentType type;
  const char* typed;
  const char* expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages instead
// of its raw bytes.
void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.what; }

class ContentTypes : public Widgets, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(ContentTypes, FilterWhatIsTyped) {
  Load(R"({"name": "Field", "components": [)" + Rect({0, 0}, {400, 60}) + R"(, {"type": "Image"}, {"type": "InputField"}]})");
  auto& field = Get<engine::InputField>("Canvas/Field");
  // Set before anything is typed, since the test is about filtering the input as it arrives.
  field.SetContentType(GetParam().type);
  ui_.Tap("Canvas/Field");
  ui_.Type(GetParam().typed);
  EXPECT_EQ(field.text(), GetParam().expected);
}

using CT = engine::InputField::ContentType;
// The rows show which characters fall away. An integer keeps a minus only at the front, and a
// decimal keeps its first point. A name gets a capital at the start of each word and lower case
// after it, and a double space becomes one. An email address loses the second of two dots in a
// row, the second @ and the space.
INSTANTIATE_TEST_SUITE_P(Table, ContentTypes,
                         ::testing::Values(ContentCase{"Standard", CT::Standard, "a b!", "a b!"},
                                           ContentCase{"Integer", CT::IntegerNumber, "-12-3a4", "-1234"},
                                           ContentCase{"Decimal", CT::DecimalNumber, "3.1.4", "3.14"},
                                           ContentCase{"Alphanumeric", CT::Alphanumeric, "a-b_c9", "abc9"},
                                           ContentCase{"Pin", CT::Pin, "12ab34", "1234"},
                                           ContentCase{"Name", CT::Name, "jOHN  o'neil", "John O'neil"},
                                           ContentCase{"Email", CT::EmailAddress, "a..b@c@d.e f", "a.b@cd.ef"},
                                           ContentCase{"Password", CT::Password, "p w", "p w"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Widgets, ScrollViewDragsItsContentAndAButtonInsideDoesNotClick) {
  // A 300 x 300 viewport over a 300 x 900 column; the bar shows a third of it.
  Load(R"({"name": "View", "components": [)" + Rect({0, 0}, {300, 300}) + R"(, {"type": "Image"}, {"type": "RectMask2D"},
        {"type": "ScrollRect", "fields": {"content": "Canvas/View/Content", "horizontal": false, "movementType": 2, "inertia": false,
          "verticalScrollbar": "Canvas/Bar"}}],
      "children": [{"name": "Content", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                     "pivot": [0.5, 1], "sizeDelta": [0, 900]}}],
        "children": [{"name": "Item", "components": [)" + Rect({0, -50}, {300, 100}, R"(, "anchorMin": [0.5, 1], "anchorMax": [0.5, 1])") +
       R"(, {"type": "Image"}, {"type": "Log"},
          {"type": "Button", "fields": {"onClick": [{"target": "Canvas/View/Content/Item", "method": "Note", "argument": "click"}]}}]}]}]},
     {"name": "Bar", "components": [)" + Rect({200, 0}, {20, 300}) + R"(, {"type": "Image"},
        {"type": "Scrollbar", "fields": {"direction": 2, "handleRect": "Canvas/Bar/Area/Handle"}}],
      "children": [{"name": "Area", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
        "children": [{"name": "Handle", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [0, 0]}}, {"type": "Image"}]}]}]})");
  auto& scroll = Get<engine::ScrollRect>("Canvas/View");
  auto& bar = Get<engine::Scrollbar>("Canvas/Bar");
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1) << "at the top";
  // The viewport shows 300 of the 900 units, so the handle takes a third of the bar.
  EXPECT_NEAR(bar.size(), 1 / 3.0f, 1e-6);
  EXPECT_FLOAT_EQ(bar.value(), 1);

  // The item covers y 550..650, so the press lands on the button. The first step of 60 starts the
  // drag and the other four move the content by 240. Of the 900 - 300 = 600 units that can scroll,
  // 240 are used up, leaving a normalized position of 1 - 240 / 600 = 0.6.
  ui_.Drag({500, 600}, {500, 900}, 5);  // starts on the item, moves 300 in steps of 60
  EXPECT_TRUE(Get<Log>("Canvas/View/Content/Item").lines.empty()) << "the drag went to the scroll view, so no click";
  EXPECT_FLOAT_EQ(Get<engine::RectTransform>("Canvas/View/Content").anchoredPosition().y, 240)
      << "the content follows from where the drag began, one step after the press";
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.6f);
  EXPECT_FLOAT_EQ(bar.value(), 0.6f);

  // Steps of 180 would carry the content to 240 + 4 * 180 = 960, past the 600 it can scroll.
  ui_.Drag({500, 500}, {500, 1400}, 5);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0) << "clamped at the bottom";

  // Needed before the tap below: scrolled to the bottom, the item's centre lies at y = 1200,
  // outside the viewport and the screen.
  bar.SetValue(1);
  EXPECT_FLOAT_EQ(Get<engine::RectTransform>("Canvas/View/Content").anchoredPosition().y, 0) << "the bar moves the view";
  EXPECT_EQ(ui_.VisibleTexts(), std::vector<std::string>{});
  // A press without a drag does click, so the empty log above came from the dragging and not from
  // a broken listener.
  ui_.Tap("Canvas/View/Content/Item");
  EXPECT_EQ(Get<Log>("Canvas/View/Content/Item").lines, std::vector<std::string>{"click"});
}

// Covers the two motions that go on without a pointer: coasting after a release and easing back
// from beyond an edge. Harness time is advanced by hand, so the checks bound the movement instead
// of fixing exact positions.
TEST_F(Widgets, AFlickedViewCoastsAndAnElasticOneEasesBack) {
  Load(R"({"name": "View", "components": [)" + Rect({0, 0}, {300, 300}) + R"(, {"type": "Image"},
        {"type": "ScrollRect", "fields": {"content": "Canvas/View/Content", "horizontal": false, "elasticity": 0.1}}],
      "children": [{"name": "Content", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                     "pivot": [0.5, 1], "sizeDelta": [0, 3000]}}]}]})");
  auto& content = Get<engine::RectTransform>("Canvas/View/Content");
  auto& scroll = Get<engine::ScrollRect>("Canvas/View");
  ui_.Drag({500, 400}, {500, 600}, 4);  // 50 units a frame, then released
  float released = content.anchoredPosition().y;
  EXPECT_GT(scroll.velocity().y, 0);
  harness_.AdvanceTime(0.5);
  float coasted = content.anchoredPosition().y;
  EXPECT_GT(coasted, released + 50) << "it went on after the finger left";
  harness_.AdvanceTime(5);
  // Compared exactly: the velocity has to reach zero, not just become small.
  EXPECT_EQ(scroll.velocity().y, 0) << "and came to rest";
  // 3000 units of content in a 300 viewport can scroll by 2700; the small extra allows for
  // rounding.
  EXPECT_LT(content.anchoredPosition().y, 2700.01f);

  // Back to the top edge, so that the whole of the next drag pulls beyond it.
  scroll.SetVerticalNormalizedPosition(1);
  ui_.Drag({500, 600}, {500, 300}, 3);  // pulls the top edge 300 px down: the view follows less and less
  float pulled = content.anchoredPosition().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -300);
  harness_.AdvanceTime(1);
  EXPECT_NEAR(content.anchoredPosition().y, 0, 0.1f) << "eased back to the edge";
}

TEST_F(Widgets, DropdownShowsItsOptionsAndTakesTheChosenOne) {
  // The template is inactive, so its item stays out of sight until the list opens. The label has
  // no text of its own in the scene; the "Red" expected below is written by the dropdown from its
  // first option. The texts switch off raycastTarget so that taps meet the images behind them.
  Load(R"({"name": "Choice", "components": [)" + Rect({0, 200}, {300, 60}) + R"(, {"type": "Image"}, {"type": "Log"},
        {"type": "Dropdown", "fields": {"template": "Canvas/Choice/Template", "captionText": "Canvas/Choice/Label",
          "itemText": "Canvas/Choice/Template/Item/Text", "options": [{"text": "Red"}, {"text": "Green"}, {"text": "Blue"}],
          "onValueChanged": [{"target": "Canvas/Choice", "method": "Note", "argument": "changed"}]}}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"raycastTarget": false}}]},
        {"name": "Template", "active": false, "components": [)" + Rect({0, -200}, {300, 300}) + R"(, {"type": "Image"}],
         "children": [{"name": "Item", "components": [)" + Rect({0, 100}, {300, 50}) + R"(, {"type": "Image"}, {"type": "Toggle"}],
           "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"raycastTarget": false}}]}]}]}]})");
  auto& dropdown = Get<engine::Dropdown>("Canvas/Choice");
  EXPECT_EQ(ui_.VisibleTexts(), std::vector<std::string>{"Red"});
  ui_.Tap("Canvas/Choice");
  ASSERT_TRUE(dropdown.IsExpanded());
  // The first "Red" is the caption, the other three texts are the items of the open list.
  EXPECT_EQ(ui_.VisibleTexts(), (std::vector<std::string>{"Red", "Red", "Green", "Blue"})) << ui_.ScreenText();
  // Items are numbered from 0 in their names, so "Item 2" is the third option and the value
  // becomes 2.
  ui_.Tap("Canvas/Choice/Dropdown List/Item 2: Blue");
  EXPECT_FALSE(dropdown.IsExpanded());
  EXPECT_EQ(dropdown.value(), 2);
  EXPECT_EQ(Get<Log>("Canvas/Choice").lines, std::vector<std::string>{"changed"});
  ui_.Frame();
  EXPECT_EQ(ui_.VisibleTexts(), std::vector<std::string>{"Blue"});

  ui_.Tap("Canvas/Choice");
  ui_.TapAt({50, 50});  // outside the list: the blocker closes it
  EXPECT_FALSE(dropdown.IsExpanded());
  // Closing the list without a choice keeps the earlier value.
  EXPECT_EQ(dropdown.value(), 2);
}

TEST_F(Widgets, VisibleTextsLeaveOutWhatCannotBeSeen) {
  // `extra` adds further components after the Text, so it has to begin with a comma; `active` sets
  // the object's own state.
  auto text = [](const std::string& name, const std::string& value, Vector2 at, const std::string& extra = "", bool active = true) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(, "components": [)" + Rect(at, {100, 40}) +
           R"(, {"type": "Text", "fields": {"text": ")" + value + R"("}})" + extra + "]}";
  };
  Load(text("A", "Shown", {0, 0}) + "," + text("B", "Off", {0, 50}, "", false) + "," +
       text("C", "Faded", {0, 100}, R"(, {"type": "CanvasGroup", "fields": {"alpha": 0}})") + "," + text("D", "", {0, 150}) + "," +
       R"({"name": "Mask", "components": [)" + Rect({0, -300}, {100, 100}) + R"(, {"type": "RectMask2D"}], "children": [)" +
       text("E", "Clipped", {0, 300}) + "," + text("F", "Inside", {0, 0}) + "," +
       // Outside the mask until it is turned about its left end into it.
       R"({"name": "G", "rotation": [0, 0, 180], "components": [{"type": "RectTransform", "fields": {"pivot": [0, 0.5],
         "anchoredPosition": [60, 0], "sizeDelta": [100, 40]}}, {"type": "Text", "fields": {"text": "Turned"}}]}]},)" +
       R"({"name": "Styled", "components": [)" + Rect({0, 300}, {100, 40}) + R"(, {"type": "StyledText", "fields": {"text": "Styled"}}]})");
  // The texts come in scene order. The mask spans x 450..550 and y 150..250, which leaves E at y =
  // 500 outside and F inside. G would cover x 560..660, but half a turn about its left end brings
  // it to 460..560, so the test has to see the turned rectangle.
  EXPECT_EQ(ui_.VisibleTexts(), (std::vector<std::string>{"Shown", "Inside", "Turned", "Styled"}));
  EXPECT_EQ(ui_.ScreenText(), "Shown\nInside\nTurned\nStyled\n");
}

}  // namespace
