/*
 * Declares the component through which lobby screens and popups reach a text input, its error line
 * and its keyboard. The references may be empty, so the accessors can return null.
 */
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"
#include "playback/ui_kit/keyboard_generic.h"

// One text input of the headset lobby: typed with the on-screen keyboard, with an error line under it,
// an emptiness check and a show/hide switch for passwords.
class LobbyInputField : public engine::Component {
 public:
  engine::Ref<engine::InputField> input;
  engine::Ref<engine::StyledText> errorMessage;
  engine::Ref<engine::Button> showField;
  engine::Ref<UIGenericKeyboard> keyboard;
  std::string origInputText;
  // What the error label goes back to when the value changes; Reset empties it.
  std::string origErrorMessage;
  CustomEvent<engine::InputField*> InputClicked;

  engine::InputField* Input() const { return input.Get(); }
  engine::StyledText* ErrorMessage() const { return errorMessage.Get(); }
  UIGenericKeyboard* Keyboard() const { return keyboard.Get(); }
  // Stores the keyboard without subscribing it to InputClicked. That is enough before Start, which
  // subscribes the keyboard it finds; afterwards use AddKeyboardListener.
  void SetKeyboard(UIGenericKeyboard* value) { keyboard = engine::Ref<UIGenericKeyboard>(value); }

  void Reset();
  // True means there is an error, and the message is then already on display.
  bool FieldErrors();
  void SetErrorMessage(const std::string& message);
  void OnValueChanged();
  void SetInputFieldText(const std::string& text);
  void OnShowField();
  void TurnOnShowFieldButton();
  void TurnOffShowFieldButton();
  void AddKeyboardListener(UIGenericKeyboard* keyboard);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnFieldSelected();
  void ShowError(bool show);
};
