/*
 * Drives both keyboards through real scenes: taps go in by object path or position, and the
 * field's text, labels, events and log are checked afterwards. The generic fixture writes a small
 * word list, then each test calls Load with the field text, content type and word list it needs.
 * The simple fixture builds its own row of keys in SetUp. One test on its own checks the word list
 * in the resource folder instead of the test words.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/assets.h"
#include "engine/data/type_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "playback/ui_kit/keyboard_generic.h"
#include "playback/ui_kit/keyboard_simple.h"
#include "playback/ui_kit/keyboard_test_scene.h"
#include "playback/ui_kit/keyboard_types.h"
#include "playback/ui_kit/lobby_input_field.h"
#include "playback/ui_kit/suggestion_bar.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

using keyboard_test::SceneOptions;

// The tests find objects by path, so these must match the names in the shared test scene.
constexpr const char* kBoard = "Canvas/Keyboard/Board";
constexpr const char* kLetters = "Canvas/Keyboard/Board/Standard/Letters/";

class GenericKeyboard : public ::testing::Test {
 protected:
  GenericKeyboard() : ui_(harness_, {1000, 1000}) {
    // The types have to be registered before Load, because the scene names its components by type.
    RegisterKeyboardTypes(engine::TypeRegistry::Current());
    // Also makes this folder the asset root, so the list is found by its name alone.
    keyboard_test::WriteWords(harness_.dataFolder() / "assets", "common_words", keyboard_test::kWords);
  }

  // The scene with the field linked to the keyboard through a lobby field, so a tap on it selects it.
  void Load(std::string fieldText = "", int contentType = 0, std::string words = "common_words") {
    // The tests share one scene and vary only these options.
    SceneOptions options;
    options.fieldText = std::move(fieldText);
    options.contentType = contentType;
    options.wordsResource = std::move(words);
    // Starts with a comma because it is pasted after the field's last component.
    options.fieldComponents = R"(, {"type": "LobbyInputField", "fields": {"input": "Canvas/Field", "keyboard": "Canvas/Keyboard",
        "errorMessage": "Canvas/Field/Error:StyledText"}})";
    ASSERT_TRUE(ui_.LoadSceneText(keyboard_test::Scene(options)));
    // A frame runs before any tap so that the keyboard has wired its keys.
    ui_.Frame();
    keyboard_ = ui_.Find<UIGenericKeyboard>("Canvas/Keyboard");
    bar_ = ui_.Find<UISuggestionsBar>("Canvas/Keyboard");
    field_ = ui_.Find<engine::InputField>("Canvas/Field");
    ASSERT_TRUE(keyboard_ && bar_ && field_);
  }
  void Tap(const std::string& path) { ui_.Tap(path); }
  void Key(const std::string& letter) { Tap(kLetters + letter); }
  std::string Label(const std::string& key) {
    return ui_.Find<engine::Text>(key + "/Label")->text();
  }
  // Reads the three slot labels from left to right; a slot that was not filled yet shows "-".
  std::vector<std::string> Slots() {
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) shown.push_back(Label(std::string(kBoard) + "/Slots/S" + std::to_string(i)));
    return shown;
  }

  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_;
  UIGenericKeyboard* keyboard_ = nullptr;
  UISuggestionsBar* bar_ = nullptr;
  engine::InputField* field_ = nullptr;
};

// The tap loads "ab" into the keyboard's copy. Then c gives "abc", two deletes give "a", and space
// and 1 give "a 1". The space key sends " " and not its label.
TEST_F(GenericKeyboard, KeysEditTheClickedFieldsText) {
  Load("ab");
  std::vector<std::string> sent;
  keyboard_->OnKeyPressed = [&sent](const std::string& key) { sent.push_back(key); };
  Tap("Canvas/Field");
  EXPECT_EQ(keyboard_->currentField.Get(), field_);
  Key("c");
  EXPECT_EQ(field_->text(), "abc");
  Tap(std::string(kBoard) + "/Back");
  Tap(std::string(kBoard) + "/Back");
  EXPECT_EQ(field_->text(), "a");
  Tap(std::string(kBoard) + "/Standard/Space");
  Tap(std::string(kBoard) + "/Standard/Numbers/1");
  EXPECT_EQ(field_->text(), "a 1");
  EXPECT_EQ(sent, (std::vector<std::string>{"c", "Backspace", "Backspace", " ", "1"}));

  // Text written by other means is replaced by the keyboard's copy at the next key.
  field_->SetText("other");
  Key("q");
  EXPECT_EQ(field_->text(), "a 1q");
}

// The blue expected here is the default SelectedColor, which the scene leaves unset. Two letters
// are typed under one shift to show that it holds, and the second tap restores labels and colour.
TEST_F(GenericKeyboard, ShiftStaysOnAndRelabelsTheLetters) {
  Load();
  Tap("Canvas/Field");
  const std::string shift = std::string(kBoard) + "/Standard/Shift";
  Tap(shift);
  EXPECT_TRUE(keyboard_->isShiftOn);
  EXPECT_EQ(Label(kLetters + std::string("q")), "Q");
  EXPECT_EQ(ui_.Find<engine::Image>(shift)->color, (engine::Color{0, 0, 1, 1}));
  Key("q");
  Key("a");
  EXPECT_EQ(field_->text(), "QA") << "shift does not release after a key";
  Tap(shift);
  EXPECT_EQ(Label(kLetters + std::string("q")), "q");
  EXPECT_EQ(ui_.Find<engine::Image>(shift)->color, engine::Color::white());
  Key("q");
  EXPECT_EQ(field_->text(), "QAq");
}

// Typing on both layouts shows that they edit the same text: "@" and a space from the alternate
// one, then "a" from the standard one.
TEST_F(GenericKeyboard, LayoutSwitchShowsTheOtherKeys) {
  Load();
  Tap("Canvas/Field");
  Tap(std::string(kBoard) + "/Standard/ToAlt");
  EXPECT_FALSE(ui_.Find(std::string(kBoard) + "/Standard")->activeSelf());
  EXPECT_TRUE(ui_.Find(std::string(kBoard) + "/Alternate")->activeSelf());
  Tap(std::string(kBoard) + "/Alternate/Symbols/@");
  Tap(std::string(kBoard) + "/Alternate/AltSpace");
  Tap(std::string(kBoard) + "/Alternate/ToStd");
  Key("a");
  EXPECT_EQ(field_->text(), "@ a");
}

// The field is tapped after hiding, since the way back goes through the lobby field's selection.
TEST_F(GenericKeyboard, HideKeyAndFieldSelection) {
  Load();
  Tap(std::string(kBoard) + "/Hide");
  EXPECT_FALSE(ui_.Find(kBoard)->activeSelf());
  Tap("Canvas/Field");
  EXPECT_TRUE(ui_.Find(kBoard)->activeSelf()) << "selecting a lobby field shows the keyboard";
}

// Enter is tapped before the field on purpose: with no current field it raises no event and only
// logs. After the field is tapped, the same key sends "hello".
TEST_F(GenericKeyboard, EnterRaisesTheFieldsTextOrLogsWithoutAField) {
  Load("hello");
  std::vector<std::string> entered;
  keyboard_->OnEnterKeyPressed.AddListener([&entered](const std::string& text) { entered.push_back(text); });
  Tap(std::string(kBoard) + "/Enter");
  EXPECT_TRUE(entered.empty());
  EXPECT_TRUE(harness_.Log().Contains("CAREFUL! NULL INPUT FIELD!"));
  Tap("Canvas/Field");
  Tap(std::string(kBoard) + "/Enter");
  EXPECT_EQ(entered, (std::vector<std::string>{"hello"}));
}

// The field is never tapped, so there is no current field. The letter still reaches the bar and
// the callback, while the delete key reaches only the callback and the match text stays "a".
TEST_F(GenericKeyboard, KeysWithoutAFieldOnlyFeedTheSuggestions) {
  Load("keep");
  std::vector<std::string> sent;
  keyboard_->OnKeyPressed = [&sent](const std::string& key) { sent.push_back(key); };
  Key("a");
  Tap(std::string(kBoard) + "/Back");
  EXPECT_EQ(field_->text(), "keep");
  EXPECT_EQ(bar_->InputToMatch, "a");
  EXPECT_EQ(sent, (std::vector<std::string>{"a", "Backspace"}));
}

// The key named Blank has an empty label. It must be turned away before the bar sees it, hence the
// check on the match text.
TEST_F(GenericKeyboard, AKeyWithAnEmptyLabelTypesNothing) {
  Load("x");
  Tap("Canvas/Field");
  Key("Blank");
  EXPECT_EQ(field_->text(), "x");
  EXPECT_TRUE(harness_.Log().Contains("NULL KEY PRESS!"));
  EXPECT_EQ(bar_->InputToMatch, "");
}

// After "ap", Avocado drops out because it lacks that sequence, and apple leads as the one match
// starting with a. Confirming it sends the whole word as one key, so "ap" becomes "apapple".
TEST_F(GenericKeyboard, SuggestionsPreferTheFirstLetterAndConfirmAWholeWord) {
  Load();
  Tap("Canvas/Field");
  Key("a");
  // Words holding a lower-case a; those starting with a or A first, each group in reverse list order.
  EXPECT_EQ(bar_->matches, (std::vector<std::string>{"Avocado", "apple", "cap", "papaya", "banana", "grape", "mail.com"}));
  EXPECT_EQ(Slots(), (std::vector<std::string>{"Avocado", "apple", "cap"})) << "only as many as there are slots";
  Key("p");
  EXPECT_EQ(Slots(), (std::vector<std::string>{"apple", "cap", "papaya"}));
  Tap(std::string(kBoard) + "/Slots/S0");
  EXPECT_EQ(field_->text(), "apapple");
  EXPECT_EQ(bar_->InputToMatch, "apapple") << "the match text collects everything typed";
  EXPECT_EQ(Slots(), (std::vector<std::string>{"apple", "cap", "papaya"})) << "no match: the slots keep their words";
}

// Only banana holds "an", so it takes the first slot while the other two keep apple and cap from
// the search for "a".
TEST_F(GenericKeyboard, FewerMatchesThanSlotsLeaveTheRestAlone) {
  Load();
  Tap("Canvas/Field");
  Key("a");
  Key("n");
  EXPECT_EQ(Slots(), (std::vector<std::string>{"banana", "apple", "cap"}));
}

// The second delete empties the field, but the match text stops at "b". The slots therefore show
// the words holding b, those starting with it first.
TEST_F(GenericKeyboard, BackspaceNeverShortensTheMatchTextBelowOneCharacter) {
  Load();
  Tap("Canvas/Field");
  Key("b");
  Key("a");
  Tap(std::string(kBoard) + "/Back");
  EXPECT_EQ(bar_->InputToMatch, "b");
  Tap(std::string(kBoard) + "/Back");
  EXPECT_EQ(bar_->InputToMatch, "b");
  EXPECT_EQ(field_->text(), "");
  EXPECT_EQ(Slots(), (std::vector<std::string>{"banana", "box.com", "web.de"}));
}

// The letters are checked one by one in the log, while the field must still hold them in full.
TEST_F(GenericKeyboard, APasswordsKeysAreTypedButNeverLogged) {
  Load("", static_cast<int>(engine::InputField::ContentType::Password));
  Tap("Canvas/Field");
  Key("q");
  Key("z");
  EXPECT_EQ(field_->text(), "qz");
  EXPECT_TRUE(harness_.Log().Contains("You press:*"));
  EXPECT_FALSE(harness_.Log().Contains("You press:q"));
  EXPECT_FALSE(harness_.Log().Contains("You press:z"));
}

// No test word holds a z, so the offer cannot come from matching. It is the first five words of
// the list in reverse order, of which three fit the slots.
TEST_F(GenericKeyboard, EmailFieldsOfferTheFirstFiveWords) {
  Load("", static_cast<int>(engine::InputField::ContentType::EmailAddress));
  Tap("Canvas/Field");
  Key("z");
  EXPECT_EQ(bar_->matches, (std::vector<std::string>{"box.com", "net.net", "home.org", "web.de", "mail.com"}));
  EXPECT_EQ(Slots(), (std::vector<std::string>{"box.com", "net.net", "home.org"}));
}

// Slots that still read "-" show that nothing was offered, and the key must be typed all the same.
TEST_F(GenericKeyboard, AMissingWordListOffersNothing) {
  Load("", 0, "no_such_list");
  Tap("Canvas/Field");
  Key("a");
  EXPECT_TRUE(bar_->PossibleWords.empty());
  EXPECT_EQ(Slots(), (std::vector<std::string>{"-", "-", "-"}));
  EXPECT_EQ(field_->text(), "a");
}

// Points the asset root at the real resources in place of the test folder. Five words are the
// least allowed because e-mail fields offer the first five, and the log must not mention the
// list's key.
TEST(SuggestionWordList, TheShippedListHasItsForm) {
  testing_support::EngineHarness harness;
  engine::Assets::Current().SetRoot(ORVO_UI_KIT_RESOURCES);
  auto& bar = harness.scene().CreateObject("Bar").AddComponent<UISuggestionsBar>();
  harness.Step();
  ASSERT_GE(bar.PossibleWords.size(), 5u);
  for (const std::string& word : bar.PossibleWords) EXPECT_FALSE(word.empty());
  EXPECT_FALSE(harness.Log().Contains("commonWords"));
}

// The older keyboard: keys are named by their object names.
class SimpleKeyboard : public ::testing::Test {
 protected:
  // No word list is written here, as this keyboard has no suggestions.
  SimpleKeyboard() : ui_(harness_, {1000, 1000}) { RegisterKeyboardTypes(engine::TypeRegistry::Current()); }

  void SetUp() override {
    std::string keys;
    // TapKey takes positions in this list, so a change of order changes what the tests tap: 0 is
    // q, 2 is Case, 3 is Backspace.
    const std::vector<std::string> names = {"q", "x", "Case", "Backspace", "Back", ".?123", "ABC"};
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Keys stand 100 apart and are 60 wide, which leaves a gap of 40 between neighbours.
      keys += (i ? "," : "") + keyboard_test::Key(names[i], names[i], {-450.0f + 100.0f * static_cast<float>(i), 0});
    }
    // KeysParent is left unset, so the keyboard finds its keys under its own object.
    ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
       "children": [
        {"name": "Field", "components": [{"type": "InputField"}]},
        {"name": "Keys", "components": [{"type": "UIKeyboard", "fields": {"FieldInput": "Canvas/Field"}}],
         "children": [)" + keys + "]}]}]}"));
    ui_.Frame();
    keyboard_ = ui_.Find<UIKeyboard>("Canvas/Keys");
    field_ = ui_.Find<engine::InputField>("Canvas/Field");
    ASSERT_TRUE(keyboard_ && field_);
  }
  // Keys are renamed by the casing, so they are tapped where they are.
  void TapKey(int index) { ui_.TapAt({500.0f - 450.0f + 100.0f * static_cast<float>(index), 500}); }

  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_;
  UIKeyboard* keyboard_ = nullptr;
  engine::InputField* field_ = nullptr;
};

// Start turns the names to lower case, so "Case" is found as "case". After the case key, x types
// "X" and its object and label are renamed to match; a second press brings back lower case.
TEST_F(SimpleKeyboard, CaseKeyRenamesTheKeysAndTypesUpperCase) {
  EXPECT_NE(ui_.Find("Canvas/Keys/case"), nullptr) << "lower case at start";
  TapKey(2);
  TapKey(1);
  EXPECT_EQ(field_->text(), "X");
  EXPECT_NE(ui_.Find("Canvas/Keys/X"), nullptr);
  EXPECT_EQ(ui_.Find<engine::Text>("Canvas/Keys/X/Label")->text(), "X");
  TapKey(3);
  EXPECT_EQ(field_->text(), "");
  TapKey(3);
  EXPECT_EQ(field_->text(), "") << "backspace on an empty field changes nothing";
  TapKey(2);
  TapKey(0);
  EXPECT_EQ(field_->text(), "q");
}

// By now the last key is named "abc", yet it must still match the reserved "ABC". None of the
// three may leave text in the field.
TEST_F(SimpleKeyboard, ReservedKeysRaiseTheirEvents) {
  std::vector<std::string> raised;
  keyboard_->OnBackInputPress.AddListener([&raised] { raised.push_back("back"); });
  keyboard_->OnSwitchToAlternate.AddListener([&raised] { raised.push_back("alternate"); });
  keyboard_->OnSwitchToStandard.AddListener([&raised] { raised.push_back("standard"); });
  TapKey(4);
  TapKey(5);
  TapKey(6);
  EXPECT_EQ(raised, (std::vector<std::string>{"back", "alternate", "standard"}));
  EXPECT_TRUE(harness_.Log().Contains("Alt"));
  EXPECT_TRUE(harness_.Log().Contains("Set standard"));
  EXPECT_EQ(field_->text(), "");
}

}  // namespace
