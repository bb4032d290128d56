/*
 * Keeps a copy of the text being typed, edits that copy as keys come in and writes it whole into
 * the current field. Start wires the special buttons, then RefreshListeners gives the keys under
 * three parents a listener that passes their label to KeyPressed. A field is taken up through
 * OnInputClicked, which also loads its text into the copy. KeyPressed and Backspace keep the
 * suggestion bar in step with the text and then tell OnKeyPressed.
 */
#include "playback/ui_kit/keyboard_generic.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "playback/ui_kit/keyboard_text.h"

namespace {

// The first plain-text label under a key, hidden ones included.
engine::Text* LabelOf(engine::SceneObject& key) { return key.GetComponentInChildren<engine::Text>(true); }

// An unset button is skipped, so a layout may lack some of the special keys.
void OnClick(engine::Ref<engine::Button>& button, engine::Object& owner, std::function<void()> action) {
  if (engine::Button* b = button.Get()) b->onClick.AddListener(owner, std::move(action));
}

}  // namespace

void UIGenericKeyboard::Start() {
  isShiftOn = false;
  // A bar set in scene data wins; otherwise one on the same object is used, and with neither the
  // keyboard works without suggestions.
  if (!suggestionBar) suggestionBar = engine::Ref<UISuggestionsBar>(GetComponent<UISuggestionsBar>());
  // A confirmed word is typed like a single key, added after what is already there: with "ap"
  // written, "apple" gives "apapple".
  if (UISuggestionsBar* bar = suggestionBar.Get()) bar->onSuggestionConfirm.AddListener(this, &UIGenericKeyboard::KeyPressed);
  SubscribeDefaultButtons();
  // The standard layout has to start active, since ToggleKeyboard decides from its state which
  // layout comes next.
  if (engine::SceneObject* standard = standardkeyboard.Get()) standard->SetActive(true);
  if (engine::SceneObject* alternate = alternateKeyboard.Get()) alternate->SetActive(false);
  RefreshListeners();
}

// These listeners are added without clearing earlier ones, in contrast to RewireKeys. Both space
// buttons send a fixed " ", whatever their labels say.
void UIGenericKeyboard::SubscribeDefaultButtons() {
  OnClick(shiftButton, *this, [this] { OnShift(); });
  OnClick(backSpace, *this, [this] { Backspace(); });
  OnClick(enterKey, *this, [this] { OnEnterKey(); });
  OnClick(hideKeyboard, *this, [this] { ShowKeyboard(false); });
  OnClick(spaceButton, *this, [this] { KeyPressed(" "); });
  OnClick(altSpaceButton, *this, [this] { KeyPressed(" "); });
  OnClick(switchAltBtn, *this, [this] { ToggleKeyboard(); });
  OnClick(switchStandardBtn, *this, [this] { ToggleKeyboard(); });
}

void UIGenericKeyboard::ShowKeyboard(bool show) {
  if (engine::SceneObject* object = keyboardObject.Get()) object->SetActive(show);
}

void UIGenericKeyboard::OnInputClicked(engine::InputField* field) {
  ShowKeyboard(true);
  currentField = engine::Ref<engine::InputField>(field);
  // The copy is reloaded here because the next key writes copy plus key over the whole field. A
  // null field leaves the copy empty.
  currentTextWritten = field ? field->text() : std::string();
  UpdateUIField(currentTextWritten);
}

void UIGenericKeyboard::SetInputField(engine::InputField* field) {
  currentField = engine::Ref<engine::InputField>(field);
  RefreshListeners();
}

std::string UIGenericKeyboard::GetText() const {
  const engine::InputField* field = currentField.Get();
  return field ? field->text() : std::string();
}

void UIGenericKeyboard::UpdateUIField(const std::string& text) {
  if (engine::InputField* field = currentField.Get()) field->SetText(text);
}

void UIGenericKeyboard::KeyPressed(const std::string& key) {
  // A password's characters never reach the log.
  const engine::InputField* field = currentField.Get();
  using Content = engine::InputField::ContentType;
  // Either the input type or the content type can mark the field as secret. With no current field
  // the key is logged as it is.
  const bool secret = field && (field->inputType() == engine::InputField::InputType::Password ||
                                field->contentType() == Content::Password || field->contentType() == Content::Pin);
  engine::Log::Info("You press:" + (secret ? std::string("*") : key));
  // An empty key, as from a blank or missing label, stops here, before the bar, the text and
  // OnKeyPressed see it.
  if (key.empty()) {
    engine::Log::Error("NULL KEY PRESS!");
    return;
  }
  // The bar follows the keys even while there is no current field.
  if (UISuggestionsBar* bar = suggestionBar.Get()) {
    bar->AddChar(key);
    bar->SetSuggestionsGo(currentField.Get());
  }
  // The field gets the copy plus the key, not its own text plus the key, so text put there by
  // other means is overwritten: copy "a 1" and key "q" give "a 1q".
  if (currentField) {
    currentTextWritten += key;
    UpdateUIField(currentTextWritten);
  }
  if (OnKeyPressed) OnKeyPressed(key);
}

void UIGenericKeyboard::Backspace() {
  // The bar is shortened only along with the text, so with no field or nothing written its match
  // text stays as it was.
  if (currentField && !currentTextWritten.empty()) {
    currentTextWritten = keyboard_text::DropLast(currentTextWritten);
    if (UISuggestionsBar* bar = suggestionBar.Get()) {
      bar->RemoveChar();
      bar->SetSuggestionsGo(currentField.Get());
    }
    UpdateUIField(currentTextWritten);
  }
  // Sent even when there was nothing to delete.
  if (OnKeyPressed) OnKeyPressed("Backspace");
}

void UIGenericKeyboard::OnEnterKey() {
  engine::InputField* field = currentField.Get();
  if (field == nullptr) {
    engine::Log::Error("CAREFUL! NULL INPUT FIELD!");
    return;
  }
  // Sends what the field holds now, which differs from currentTextWritten if something else
  // changed the field.
  OnEnterKeyPressed.Invoke(field->text());
}

// Shift stays on until pressed again. The case typed follows from the labels alone, as a key sends
// its label's text, and only the keys under the letters' parent are recased.
void UIGenericKeyboard::OnShift() {
  isShiftOn = !isShiftOn;
  if (engine::Button* shift = shiftButton.Get()) {
    if (auto* image = shift->GetComponent<engine::Image>()) image->color = isShiftOn ? SelectedColor : engine::Color::white();
  }
  if (engine::SceneObject* letters = parentToCheckForButtons.Get()) {
    for (engine::SceneObject* key : letters->transform().children()) {
      if (engine::Text* label = LabelOf(*key)) {
        label->SetText(isShiftOn ? keyboard_text::ToUpper(label->text()) : keyboard_text::ToLower(label->text()));
      }
    }
  }
  RefreshListeners();
}

void UIGenericKeyboard::ToggleKeyboard() {
  engine::SceneObject* standard = standardkeyboard.Get();
  engine::SceneObject* alternate = alternateKeyboard.Get();
  // The alternate layout comes up only if the standard one exists and its own flag is on. The two
  // then get opposite states, so they are not shown together.
  const bool showAlternate = standard != nullptr && standard->activeSelf();
  if (standard) standard->SetActive(!showAlternate);
  if (alternate) alternate->SetActive(showAlternate);
  RefreshListeners();
}

void UIGenericKeyboard::RefreshListeners() {
  RewireKeys(parentToCheckForButtons.Get());
  RewireKeys(parentToCheckForAlternateButtons.Get());
  RewireKeys(parentToCheckForNumberButtons.Get());
}

void UIGenericKeyboard::RewireKeys(engine::SceneObject* parent) {
  if (parent == nullptr) return;
  for (engine::SceneObject* key : parent->transform().children()) {
    engine::Button* button = key->GetComponent<engine::Button>();
    // A child without a button is reported and passed over, so the keys after it still get wired.
    if (button == nullptr) {
      engine::Log::Error("The key " + key->name() + " has no button.");
      continue;
    }
    engine::Ref<engine::Text> label(LabelOf(*key));
    // Clearing first leaves one typing listener per key however often this runs; otherwise a
    // refresh would add another and one press would type twice. Other listeners go too, so the
    // special buttons must not sit directly under these parents.
    button->onClick.RemoveAllListeners();
    // The label is read at the click, so a later shift changes what is typed. A label gone by then
    // gives an empty key, which KeyPressed rejects.
    button->onClick.AddListener(*this, [this, label] { KeyPressed(label ? label->text() : std::string()); });
    button->SetEnabled(false);
    button->SetEnabled(true);
  }
}

// Scene data sets the fields by these strings, so changing one breaks scenes that use it.
// OnKeyPressed, isShiftOn and currentTextWritten are left out and are reached from code only.
void UIGenericKeyboard::Fields(engine::FieldVisitor& v) {
  v.Field("OnEnterKeyPressed", OnEnterKeyPressed);
  v.Field("suggestionBar", suggestionBar);
  v.Field("SelectedColor", SelectedColor);
  v.Field("keyboardObject", keyboardObject);
  v.Field("standardkeyboard", standardkeyboard);
  v.Field("alternateKeyboard", alternateKeyboard);
  v.Field("parentToCheckForNumberButtons", parentToCheckForNumberButtons);
  v.Field("parentToCheckForAlternateButtons", parentToCheckForAlternateButtons);
  v.Field("parentToCheckForButtons", parentToCheckForButtons);
  v.Field("currentField", currentField);
  v.Field("spaceButton", spaceButton);
  v.Field("altSpaceButton", altSpaceButton);
  v.Field("switchAltBtn", switchAltBtn);
  v.Field("switchStandardBtn", switchStandardBtn);
  v.Field("enterKey", enterKey);
  v.Field("hideKeyboard", hideKeyboard);
  v.Field("shiftButton", shiftButton);
  v.Field("backSpace", backSpace);
  v.Operation("ShowKeyboard", this, &UIGenericKeyboard::ShowKeyboard);
  v.Operation("KeyPressed", this, &UIGenericKeyboard::KeyPressed);
  v.Operation("Backspace", this, &UIGenericKeyboard::Backspace);
  v.Operation("OnEnterKey", this, &UIGenericKeyboard::OnEnterKey);
  v.Operation("OnShift", this, &UIGenericKeyboard::OnShift);
  v.Operation("ToggleKeyboard", this, &UIGenericKeyboard::ToggleKeyboard);
  v.Operation("RefreshListeners", this, &UIGenericKeyboard::RefreshListeners);
  v.Operation("SubscribeDefaultButtons", this, &UIGenericKeyboard::SubscribeDefaultButtons);
  v.Operation("UpdateUIField", this, &UIGenericKeyboard::UpdateUIField);
}
