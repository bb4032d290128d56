/*
 * Declares a keyboard that types into one field at a time and reports keys and enter to its users.
 * Scene data supplies the objects and buttons, Start wires them, and the key methods then work on
 * currentField and currentTextWritten together.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/math/color.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "playback/ui_kit/keyboard_event.h"
#include "playback/ui_kit/suggestion_bar.h"

// The pointer-driven keyboard of the headset: its keys are buttons under three parents, each sending
// its label's text; every key edits the keyboard's own copy of the current field's text.
class UIGenericKeyboard : public engine::Component {
 public:
  OnCustomEvent<std::string> OnEnterKeyPressed;
  // Holds a single callable, so assigning one replaces the last. It runs after the edit and
  // receives "Backspace" for the delete key.
  std::function<void(const std::string&)> OnKeyPressed;
  engine::Ref<UISuggestionsBar> suggestionBar;
  engine::Color SelectedColor{0, 0, 1, 1};
  // The object ShowKeyboard switches; hiding it keeps the current field and the text.
  engine::Ref<engine::SceneObject> keyboardObject;
  engine::Ref<engine::SceneObject> standardkeyboard;
  engine::Ref<engine::SceneObject> alternateKeyboard;
  engine::Ref<engine::SceneObject> parentToCheckForNumberButtons;
  engine::Ref<engine::SceneObject> parentToCheckForAlternateButtons;
  engine::Ref<engine::SceneObject> parentToCheckForButtons;
  // While this is empty, keys reach only the suggestion bar and OnKeyPressed.
  engine::Ref<engine::InputField> currentField;
  engine::Ref<engine::Button> spaceButton;
  engine::Ref<engine::Button> altSpaceButton;
  engine::Ref<engine::Button> switchAltBtn;
  engine::Ref<engine::Button> switchStandardBtn;
  engine::Ref<engine::Button> enterKey;
  engine::Ref<engine::Button> hideKeyboard;
  engine::Ref<engine::Button> shiftButton;
  engine::Ref<engine::Button> backSpace;
  bool isShiftOn = false;
  // Each edit starts from this copy and overwrites the field with the result, so it has to be
  // loaded when a field is taken up.
  std::string currentTextWritten;

  void ShowKeyboard(bool show);
  void OnInputClicked(engine::InputField* field);
  void KeyPressed(const std::string& key);
  void Backspace();
  void OnEnterKey();
  void OnShift();
  void ToggleKeyboard();
  void RefreshListeners();
  void SetInputField(engine::InputField* field);
  std::string GetText() const;
  void SubscribeDefaultButtons();
  void UpdateUIField(const std::string& text);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void RewireKeys(engine::SceneObject* parent);
};
