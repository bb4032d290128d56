/*
 * Tests LobbyInputField in a scene assembled from text, with taps sent through the UI driver. The
 * fixture registers the component types first, and each test calls Load once to choose the
 * starting text, the content type and whether the scene links a keyboard. The checks then read the
 * input, the error label and the keyboard's own record of its current field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/data/type_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "playback/ui_kit/keyboard_generic.h"
#include "playback/ui_kit/keyboard_test_scene.h"
#include "playback/ui_kit/keyboard_types.h"
#include "playback/ui_kit/lobby_input_field.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

constexpr const char* kEmpty = "This field cannot be empty";

class LobbyField : public ::testing::Test {
 protected:
  // Registration comes before any Load, since the scene text refers to components by their
  // registered names.
  LobbyField() : ui_(harness_, {1000, 1000}) {
    RegisterKeyboardTypes(engine::TypeRegistry::Current());
    keyboard_test::WriteWords(harness_.dataFolder() / "assets", "common_words", keyboard_test::kWords);
  }

  // The field with a lobby component whose OnValueChanged follows the input's changes.
  void Load(const std::string& text, int contentType, bool withKeyboard) {
    keyboard_test::SceneOptions o;
    o.fieldText = text;
    o.contentType = contentType;
    // The change event is wired in scene data, so these tests also cover the operation name that
    // Fields publishes.
    o.inputFields = R"(, "onValueChanged": [{"target": "Canvas/Field:LobbyInputField", "method": "OnValueChanged"}])";
    // Scene data keeps the masking beside the content type, as the editor saves both.
    if (contentType == static_cast<int>(engine::InputField::ContentType::Password)) o.inputFields += R"(, "inputType": 2)";
    o.fieldComponents = R"(, {"type": "LobbyInputField", "fields": {"input": "Canvas/Field",
        "errorMessage": "Canvas/Field/Error:StyledText", "showField": "Canvas/Eye")" +
                        std::string(withKeyboard ? R"(, "keyboard": "Canvas/Keyboard")" : "") + "}}";
    std::string scene = keyboard_test::Scene(o);
    // An eye button beside the field.
    const std::string anchor = R"("children": [)";
    // The inner find moves to the Canvas object and the outer one to the first children list after
    // it. Adding the anchor's length lands just behind the bracket, so the eye becomes the first
    // child and needs the trailing comma.
    scene.insert(scene.find(anchor, scene.find(R"("name": "Canvas")")) + anchor.size(),
                 keyboard_test::Key("Eye", "eye", {300, 420}) + ",");
    // ASSERT macros need a function that returns void, so Load hands its results over in members.
    ASSERT_TRUE(ui_.LoadSceneText(scene));
    // A frame passes so that Start has subscribed the keyboard before a test taps anything.
    ui_.Frame();
    lobby_ = ui_.Find<LobbyInputField>("Canvas/Field");
    keyboard_ = ui_.Find<UIGenericKeyboard>("Canvas/Keyboard");
    ASSERT_TRUE(lobby_ && keyboard_);
  }
  engine::SceneObject& ErrorLabel() { return *ui_.Find("Canvas/Field/Error"); }
  std::string ErrorText() { return ui_.Find<engine::StyledText>("Canvas/Field/Error")->text(); }

  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_;
  LobbyInputField* lobby_ = nullptr;
  UIGenericKeyboard* keyboard_ = nullptr;
};

TEST_F(LobbyField, EmptyInputShowsTheErrorUntilItChanges) {
  Load("", 0, true);
  // The call both reports the error and displays it, as the next two checks show.
  EXPECT_TRUE(lobby_->FieldErrors());
  EXPECT_TRUE(ErrorLabel().activeSelf());
  EXPECT_EQ(ErrorText(), kEmpty);

  ui_.Tap("Canvas/Field");
  // The key writes into the field, and the field's change event reaches OnValueChanged.
  ui_.Tap("Canvas/Keyboard/Board/Standard/Letters/q");
  EXPECT_EQ(lobby_->Input()->text(), "q");
  EXPECT_FALSE(ErrorLabel().activeSelf()) << "the first change hides the error";
  // The label gets origErrorMessage back, which Start left empty through Reset.
  EXPECT_EQ(ErrorText(), "");
  EXPECT_FALSE(lobby_->FieldErrors());
  EXPECT_FALSE(ErrorLabel().activeSelf());
}

TEST_F(LobbyField, OnlyEmptinessIsAnError) {
  // Three spaces make a text of length 3, so the emptiness check lets them through.
  Load("   ", 0, false);
  EXPECT_FALSE(lobby_->FieldErrors());
  lobby_->SetErrorMessage("Wrong password");
  EXPECT_TRUE(ErrorLabel().activeSelf());
  EXPECT_EQ(ErrorText(), "Wrong password");
  // A text set from code raises the change event too, so the error disappears without a key press.
  lobby_->SetInputFieldText("user@example.com");
  EXPECT_EQ(lobby_->Input()->text(), "user@example.com");
  EXPECT_FALSE(ErrorLabel().activeSelf());
}

TEST_F(LobbyField, ShowFieldTogglesThePasswordMask) {
  Load("secret", static_cast<int>(engine::InputField::ContentType::Password), false);
  auto* label = ui_.Find<engine::StyledText>("Canvas/Field/Label");
  // Six letters give six asterisks; the input's own text is not altered by the mask.
  EXPECT_EQ(label->text(), "******");
  lobby_->OnShowField();
  EXPECT_EQ(label->text(), "secret");
  lobby_->OnShowField();
  EXPECT_EQ(label->text(), "******");

  lobby_->TurnOffShowFieldButton();
  EXPECT_FALSE(ui_.Find("Canvas/Eye")->activeSelf());
  lobby_->TurnOnShowFieldButton();
  EXPECT_TRUE(ui_.Find("Canvas/Eye")->activeSelf());
}

TEST_F(LobbyField, AnyOtherTypeBecomesAPasswordAtTheFirstToggle) {
  // EmailAddress is not Password, so the first toggle hides the text instead of revealing it.
  Load("abc", static_cast<int>(engine::InputField::ContentType::EmailAddress), false);
  lobby_->OnShowField();
  EXPECT_EQ(lobby_->Input()->contentType(), engine::InputField::ContentType::Password);
  EXPECT_EQ(ui_.Find<engine::StyledText>("Canvas/Field/Label")->text(), "***");
}

TEST_F(LobbyField, SelectingTheFieldHandsItToTheKeyboard) {
  Load("ab", 0, true);
  std::vector<engine::InputField*> clicked;
  // A second listener beside the keyboard's records the events, to prove that one tap raises
  // exactly one.
  lobby_->InputClicked.AddListener([&clicked](engine::InputField* field) { clicked.push_back(field); });
  // The board is hidden first, so that finding it active afterwards proves the tap opened it.
  keyboard_->ShowKeyboard(false);
  ui_.Tap("Canvas/Field");
  EXPECT_TRUE(ui_.Find("Canvas/Keyboard/Board")->activeSelf());
  EXPECT_EQ(keyboard_->currentField.Get(), lobby_->Input());
  // The keyboard takes over the text already in the field, so typing continues from "ab".
  EXPECT_EQ(keyboard_->currentTextWritten, "ab");
  EXPECT_EQ(clicked, (std::vector<engine::InputField*>{lobby_->Input()}));
}

TEST_F(LobbyField, AKeyboardGivenLaterIsLinkedOnlyThroughAddKeyboardListener) {
  Load("ab", 0, false);
  ui_.Tap("Canvas/Field");
  // With no keyboard at Start, nobody passes the event on to this one.
  EXPECT_EQ(keyboard_->currentField.Get(), nullptr);
  lobby_->SetKeyboard(keyboard_);
  ui_.Tap("Canvas/Keyboard/Board/Standard/Letters/q");  // moves the selection off the field
  ui_.Tap("Canvas/Field");
  EXPECT_EQ(keyboard_->currentField.Get(), nullptr) << "setting the field is not subscribing";
  // Null must neither subscribe nor drop the keyboard set above.
  lobby_->AddKeyboardListener(nullptr);
  EXPECT_EQ(lobby_->Keyboard(), keyboard_);
  lobby_->AddKeyboardListener(keyboard_);
  ui_.Tap("Canvas/Keyboard/Board/Standard/Letters/q");
  ui_.Tap("Canvas/Field");
  EXPECT_EQ(keyboard_->currentField.Get(), lobby_->Input());
}

TEST_F(LobbyField, ADestroyedFieldLeavesTheKeyboardWorking) {
  Load("ab", 0, true);
  ui_.Tap("Canvas/Field");
  // The destruction is completed by the following frame, and OnDestroy takes the keyboard off the
  // event.
  engine::Destroy(*ui_.Find("Canvas/Field"));
  ui_.Frame();
  ui_.Tap("Canvas/Keyboard/Board/Standard/Letters/q");
  EXPECT_EQ(keyboard_->currentField.Get(), nullptr);
  // The text taken over earlier remains, and the q is not added to it.
  EXPECT_EQ(keyboard_->currentTextWritten, "ab") << "keys without a field feed only the suggestions";
}

}  // namespace
