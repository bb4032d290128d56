/*
 * Edits a line of text: filters what is typed, keeps the result as UTF-8 and tells the label and
 * the listeners. A selection or a left click gives focus, and while focused the field takes each
 * frame's keys in OnUpdateSelected. Typed text passes Validate character by character, whereas
 * text set by code is only cut to the limit. Both work on decoded code points, so limit and
 * Backspace count characters, not bytes. The label is updated before onValueChanged is raised.
 */
#include "engine/ui/input_field.h"

#include "engine/input/input.h"
#include "engine/ui/utf8.h"

namespace engine {

namespace {

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsUpper(char32_t c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char32_t c) { return c >= 'a' && c <= 'z'; }
// Code points from 0xC0 up count as letters but have no case here, so a Name keeps "é" as typed.
bool IsLetter(char32_t c) { return IsUpper(c) || IsLower(c) || c >= 0xC0; }

// The character the content type lets in at the end of `text`, or 0 when it refuses it.
char32_t Validate(InputField::ContentType type, const std::u32string& text, char32_t c) {
  using T = InputField::ContentType;
  // Control characters, line breaks among them, are refused whatever the content type.
  if (c == '\n' || c == '\r' || c < 0x20) return 0;
  // An empty text acts as if it ended in a space, which makes the first letter of a Name a
  // capital.
  char32_t last = text.empty() ? U' ' : text.back();
  switch (type) {
    case T::IntegerNumber:
      if (IsDigit(c)) return c;
      // A minus sign goes in only at the start: typing "1-2" leaves "12".
      return c == '-' && text.empty() ? c : 0;
    case T::DecimalNumber:
      if (IsDigit(c)) return c;
      if (c == '-' && text.empty()) return c;
      // Only one point is let in: "1.2.3" becomes "1.23".
      return c == '.' && text.find(U'.') == std::u32string::npos ? c : 0;
    case T::Alphanumeric:
      return IsUpper(c) || IsLower(c) || IsDigit(c) ? c : 0;
    case T::Pin:
      return IsDigit(c) ? c : 0;
    case T::Name:
      if (IsLetter(c)) {
        // Words start with a capital and go on in lower case, but a capital after an apostrophe
        // stays: "l'ORME" becomes "L'Orme".
        if (IsLower(c) && last == ' ') return c - 'a' + 'A';
        if (IsUpper(c) && last != ' ' && last != '\'') return c - 'A' + 'a';
        return c;
      }
      // One apostrophe in the whole text, and not at the start of a word.
      if (c == '\'') return last != ' ' && last != '\'' && text.find(U'\'') == std::u32string::npos ? c : 0;
      if (c == ' ') return !text.empty() && last != ' ' && last != '\'' ? c : 0;
      return 0;
    case T::EmailAddress: {
      if (IsUpper(c) || IsLower(c) || IsDigit(c)) return c;
      if (c == '@') return text.find(U'@') == std::u32string::npos ? c : 0;
      static const std::u32string kSpecial = U"!#$%&'*+-/=?^_`{|}~";
      if (kSpecial.find(c) != std::u32string::npos) return c;
      // No two points in a row: "a..b" becomes "a.b".
      if (c == '.') return last != '.' ? c : 0;
      return 0;
    }
    default:
      return c;
  }
}

}  // namespace

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  // A Pin is masked like a password. The text already there is not filtered again, only redrawn.
  inputType_ = type == ContentType::Password || type == ContentType::Pin ? InputType::Password : InputType::Standard;
  ForceLabelUpdate();
}

// The limit cuts whole characters: with a limit of 3, "héllo" becomes "hél", which is four bytes.
void InputField::Set(std::string text, bool notify) {
  std::u32string chars = DecodeUtf8(text);
  if (characterLimit > 0 && chars.size() > static_cast<std::size_t>(characterLimit)) {
    chars.resize(characterLimit);
    text = EncodeUtf8(chars);
  }
  // Compared after the cut, so a text that shortens to the present one raises no event.
  if (text == text_) return;
  text_ = std::move(text);
  ForceLabelUpdate();
  if (notify) onValueChanged.Invoke(text_);
}

std::string InputField::DisplayText() const {
  if (inputType_ != InputType::Password) return text_;
  std::string masked;
  // One mask per code point, so the mask does not show how many bytes a character takes.
  for (std::size_t i = 0; i < DecodeUtf8(text_).size(); ++i) masked += asteriskChar;
  return masked;
}

void InputField::ForceLabelUpdate() {
  if (TextGraphic* label = textComponent.Get()) label->SetText(DisplayText());
  // The placeholder shows only while the text is empty.
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

// A refused character is skipped and the rest still tried, while a full field stops the loop: an
// IntegerNumber with limit 3 turns "1a234" into "123". Label and event are left to the caller.
bool InputField::Append(std::string_view typed) {
  std::u32string chars = DecodeUtf8(text_);
  bool changed = false;
  for (char32_t c : DecodeUtf8(typed)) {
    if (characterLimit > 0 && chars.size() >= static_cast<std::size_t>(characterLimit)) break;
    char32_t accepted = Validate(contentType_, chars, c);
    if (accepted == 0) continue;
    chars.push_back(accepted);
    changed = true;
  }
  if (changed) text_ = EncodeUtf8(chars);
  return changed;
}

void InputField::ActivateInputField() {
  // A click on a field that its selection has already focused ends here, so onSelect is raised
  // once per focus.
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  onSelect.Invoke(text_);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& e) { Selectable::OnPointerDown(e); }

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  // Ends the edit first, so onEndEdit comes before onDeselect. If the edit has already ended, this
  // call does nothing.
  DeactivateInputField();
  Selectable::OnDeselect();
  onDeselect.Invoke(text_);
}

void InputField::OnUpdateSelected() {
  // A read-only field can hold the focus but takes no keys, Return included.
  if (!focused_ || readOnly) return;
  const InputState& input = Input::state();
  bool changed = false;
  // Backspace is applied before the frame's typed text: "ab" with Backspace and "c" in one frame
  // gives "ac".
  if (input.GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
    std::u32string chars = DecodeUtf8(text_);
    chars.pop_back();
    text_ = EncodeUtf8(chars);
    changed = true;
  }
  // Append stands left of the || so that it runs even when Backspace has already changed the text.
  if (!input.inputString().empty()) changed = Append(input.inputString()) || changed;
  if (changed) {
    ForceLabelUpdate();
    onValueChanged.Invoke(text_);
  }
  if (input.GetKeyDown(KeyCode::Return) && lineType != LineType::MultiLineNewline) {
    // A selected field ends its edit by giving up the selection; one focused without being
    // selected has to end it directly.
    if (EventSystem* system = EventSystem::current(); system && system->currentSelectedGameObject() == &sceneObject()) {
      system->SetSelectedGameObject(nullptr);  // ends the edit
    } else {
      DeactivateInputField();
    }
  }
}

void InputField::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("textComponent", textComponent);
  v.Field("placeholder", placeholder);
  // The visitor gets text_ itself, so a text it writes bypasses Set, its limit and its event;
  // Start then updates the label.
  v.Field("text", text_);
  v.Field("characterLimit", characterLimit);
  v.Field("contentType", contentType_);
  v.Field("inputType", inputType_);
  v.Field("lineType", lineType);
  v.Field("asteriskChar", asteriskChar);
  v.Field("readOnly", readOnly);
  v.Field("onValueChanged", onValueChanged);
  v.Field("onEndEdit", onEndEdit);
  v.Field("onSelect", onSelect);
  v.Field("onDeselect", onDeselect);
  v.Operation("SetText", this, &InputField::SetTextOp);
  v.Operation("ActivateInputField", this, &InputField::ActivateInputField);
  v.Operation("DeactivateInputField", this, &InputField::DeactivateInputField);
  v.Operation("ForceLabelUpdate", this, &InputField::ForceLabelUpdate);
}

}  // namespace engine
