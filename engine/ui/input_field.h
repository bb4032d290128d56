// The text input field.
#pragma once

#include <string>

#include "engine/ui/selectable.h"

namespace engine {

// A one-line text box: selecting it focuses it, typed text goes in (filtered by the content type and the
// character limit), Backspace deletes, Return or a click elsewhere ends the edit.
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
 public:
  enum class ContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin, Custom };
  enum class InputType { Standard, AutoCorrect, Password };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  Ref<TextGraphic> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // 0: none; counted in characters (code points)
  LineType lineType = LineType::SingleLine;
  std::string asteriskChar = "*";
  bool readOnly = false;
  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;
  UiEvent<std::string> onSelect;
  UiEvent<std::string> onDeselect;

  const std::string& text() const { return text_; }
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
  void SetTextOp(const std::string& text) { SetText(text); }
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type);
  InputType inputType() const { return inputType_; }
  bool isFocused() const { return focused_; }

  void ActivateInputField();
  void DeactivateInputField();
  // Redraws the label from the text (masked for passwords).
  void ForceLabelUpdate();
  // What the label shows for the text.
  std::string DisplayText() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnUpdateSelected() override;
  void Fields(FieldVisitor& v) override;

 protected:
  void Start() override { ForceLabelUpdate(); }

 private:
  void Set(std::string text, bool notify);
  // Appends what the content type allows of `typed`; true when the text changed.
  bool Append(std::string_view typed);

  std::string text_;
  ContentType contentType_ = ContentType::Standard;
  InputType inputType_ = InputType::Standard;
  bool focused_ = false;
};

}  // namespace engine
