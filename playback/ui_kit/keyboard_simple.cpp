/*
 * Turns clicks on key buttons into edits of one field or into events, using the name of the key's
 * object as its value. Start collects the buttons and wires them to OnKeyPress, which sorts
 * reserved names from text. SetCasing renames the same objects, so the case of a name is also the
 * case that gets typed.
 */
#include "playback/ui_kit/keyboard_simple.h"

#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "playback/ui_kit/keyboard_text.h"

void UIKeyboard::Start() {
  // With no parent set, the keys are looked for under this component's own object.
  if (!KeysParent) KeysParent = engine::Ref<engine::SceneObject>(sceneObject());
  buttons.clear();
  for (engine::Button* button : KeysParent->GetComponentsInChildren<engine::Button>(true)) {
    buttons.emplace_back(button);
    // The name is read at the click: casing renames the keys.
    engine::Ref<engine::SceneObject> key(button->sceneObject());
    button->onClick.AddListener(*this, [this, key] {
      if (key) OnKeyPress(key->name());
    });
  }
  SetCasing(false);
}

void UIKeyboard::SetCasing(bool upper) {
  for (const engine::Ref<engine::Button>& button : buttons) {
    if (!button) continue;
    engine::SceneObject& key = button->sceneObject();
    key.SetName(upper ? keyboard_text::ToUpper(key.name()) : keyboard_text::ToLower(key.name()));
    if (auto* label = key.GetComponentInChildren<engine::Text>(true)) label->SetText(key.name());
  }
}

void UIKeyboard::OnKeyPress(const std::string& keyValue) {
  // Names are compared in lower case because SetCasing also renames the reserved keys: "Case"
  // becomes "case" or "CASE" and must still match.
  const std::string key = keyboard_text::ToLower(keyValue);
  auto is = [&key](const std::string& reserved) { return key == keyboard_text::ToLower(reserved); };
  if (is(DEFAULT_CASE_KEY)) {
    isUpper = !isUpper;
    SetCasing(isUpper);
  } else if (is(DEFAULT_RESERVED_KEY_BACK)) {
    OnBackInputPress.Invoke();
  } else if (is(DEFAULT_RESERVED_KEY_SWITCH_TO_ALTERNATE)) {
    engine::Log::Info("Alt");
    OnSwitchToAlternate.Invoke();
  } else if (is(DEFAULT_RESERVED_KEY_SWITCH_TO_STANDARD)) {
    engine::Log::Info("Set standard");
    OnSwitchToStandard.Invoke();
  } else if (is(DEFAULT_RESERVED_KEY_BACKSPACE)) {
    engine::InputField* field = FieldInput.Get();
    // Works on the field's own text; there is no separate copy to keep in step.
    if (field && !field->text().empty()) field->SetText(keyboard_text::DropLast(field->text()));
  } else if (engine::InputField* field = FieldInput.Get()) {
    // Appends keyValue, not the lowered key, so "X" stays upper case. Without a field the key does
    // nothing.
    field->SetText(field->text() + keyValue);
  }
}

std::string UIKeyboard::GetText() const {
  const engine::InputField* field = FieldInput.Get();
  return field ? field->text() : std::string();
}

void UIKeyboard::Fields(engine::FieldVisitor& v) {
  v.Field("OnSwitchToStandard", OnSwitchToStandard);
  v.Field("OnSwitchToAlternate", OnSwitchToAlternate);
  v.Field("OnBackInputPress", OnBackInputPress);
  v.Field("KeysParent", KeysParent);
  v.Field("isUpper", isUpper);
  v.Field("FieldInput", FieldInput);
  v.Operation("OnKeyPress", this, &UIKeyboard::OnKeyPress);
  v.Operation("SetCasing", this, &UIKeyboard::SetCasing);
}
