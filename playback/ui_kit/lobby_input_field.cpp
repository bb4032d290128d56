/*
 * Ties an input to an on-screen keyboard and an error label. Selecting the input shows the
 * keyboard and then raises InputClicked, through which the keyboard learns which field to serve.
 * FieldErrors raises the error line for an empty input, and OnValueChanged, wired up in scene
 * data, takes it down again.
 */
#include "playback/ui_kit/lobby_input_field.h"

namespace {
constexpr const char* kEmptyFieldError = "This field cannot be empty";
}

void LobbyInputField::Start() {
  // Only a keyboard set by now is subscribed; one given later has to come through
  // AddKeyboardListener.
  if (UIGenericKeyboard* k = keyboard.Get()) InputClicked.AddListener(k, &UIGenericKeyboard::OnInputClicked);
  if (engine::InputField* field = input.Get()) field->onSelect.AddListener(*this, [this](std::string) { OnFieldSelected(); });
  Reset();
}

void LobbyInputField::OnDestroy() {
  if (UIGenericKeyboard* k = keyboard.Get()) InputClicked.RemoveListener(k, &UIGenericKeyboard::OnInputClicked);
}

void LobbyInputField::OnFieldSelected() {
  if (UIGenericKeyboard* k = keyboard.Get()) k->ShowKeyboard(true);
  InputClicked.Invoke(input.Get());
}

void LobbyInputField::AddKeyboardListener(UIGenericKeyboard* k) {
  // Null returns early, so it does not clear the keyboard already held.
  if (k == nullptr) return;
  keyboard = engine::Ref<UIGenericKeyboard>(k);
  InputClicked.AddListener(k, &UIGenericKeyboard::OnInputClicked);
}

void LobbyInputField::Reset() {
  origInputText.clear();
  origErrorMessage.clear();
}

bool LobbyInputField::FieldErrors() {
  const engine::InputField* field = input.Get();
  // A missing input counts as empty. Only the length matters, so a text of three spaces passes.
  const std::string error = field == nullptr || field->text().empty() ? kEmptyFieldError : "";
  if (error.empty()) return false;
  SetErrorMessage(error);
  return true;
}

void LobbyInputField::SetErrorMessage(const std::string& message) {
  if (engine::StyledText* label = errorMessage.Get()) label->SetText(message);
  ShowError(true);
}

void LobbyInputField::OnValueChanged() {
  // Reset leaves origErrorMessage empty, so the old message is wiped as well as hidden.
  if (engine::StyledText* label = errorMessage.Get()) label->SetText(origErrorMessage);
  ShowError(false);
}

void LobbyInputField::ShowError(bool show) {
  if (engine::StyledText* label = errorMessage.Get()) label->sceneObject().SetActive(show);
}

void LobbyInputField::SetInputFieldText(const std::string& text) {
  if (engine::InputField* field = input.Get()) field->SetText(text);
}

void LobbyInputField::OnShowField() {
  engine::InputField* field = input.Get();
  if (field == nullptr) return;
  using Type = engine::InputField::ContentType;
  // Only Password turns into Standard; everything else turns into Password. An EmailAddress field
  // therefore goes to Password, then Standard, and does not return to EmailAddress.
  field->SetContentType(field->contentType() == Type::Password ? Type::Standard : Type::Password);
  // The text itself has not changed, so the label has to be told to redraw with the new mask.
  field->ForceLabelUpdate();
}

void LobbyInputField::TurnOnShowFieldButton() {
  if (engine::Button* b = showField.Get()) b->sceneObject().SetActive(true);
}

void LobbyInputField::TurnOffShowFieldButton() {
  if (engine::Button* b = showField.Get()) b->sceneObject().SetActive(false);
}

void LobbyInputField::Fields(engine::FieldVisitor& v) {
  v.Field("input", input);
  v.Field("errorMessage", errorMessage);
  v.Field("showField", showField);
  v.Field("keyboard", keyboard);
  v.Field("origInputText", origInputText);
  v.Field("origErrorMessage", origErrorMessage);
  v.Operation("Reset", this, &LobbyInputField::Reset);
  v.Operation("SetErrorMessage", this, &LobbyInputField::SetErrorMessage);
  v.Operation("OnValueChanged", this, &LobbyInputField::OnValueChanged);
  v.Operation("SetInputFieldText", this, &LobbyInputField::SetInputFieldText);
  v.Operation("OnShowField", this, &LobbyInputField::OnShowField);
  v.Operation("TurnOnShowFieldButton", this, &LobbyInputField::TurnOnShowFieldButton);
  v.Operation("TurnOffShowFieldButton", this, &LobbyInputField::TurnOffShowFieldButton);
}
