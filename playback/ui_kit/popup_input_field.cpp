/*
 * Passes on the text of a popup's input box once it is filled in. The popup stays open afterwards;
 * its listener decides what follows.
 */
#include "playback/ui_kit/popup_input_field.h"

void PopupInputField::OnPopupButtonPressed() {
  LobbyInputField* field = InputField.Get();
  // FieldErrors displays the message itself, so returning is enough.
  if (field == nullptr || field->FieldErrors()) return;
  engine::InputField* box = field->Input();
  PopupButtonPressed.Invoke(*this, box ? box->text() : std::string());
  HideKeyboard();
}

void PopupInputField::OnClose() {
  // The keyboard is reached through this popup, so it is hidden before listeners can remove the
  // popup.
  HideKeyboard();
  PopupAbstract::OnClose();
}

void PopupInputField::SetLoaderState(bool state) {
  if (auto* loader = Loader.Get()) loader->SetActive(state);
}

void PopupInputField::HideKeyboard() {
  LobbyInputField* field = InputField.Get();
  if (UIGenericKeyboard* keyboard = field ? field->Keyboard() : nullptr) keyboard->ShowKeyboard(false);
}

void PopupInputField::Fields(engine::FieldVisitor& v) {
  PopupAbstract::Fields(v);
  v.Field("InputField", InputField);
  v.Field("InputTitle", InputTitle);
  v.Field("PopupButtonPressed", PopupButtonPressed);
  v.Field("Loader", Loader);
  v.Operation("SetLoaderState", this, &PopupInputField::SetLoaderState);
}
