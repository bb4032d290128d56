#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"

// What the buttons of a popup template call.
class IPopup {
 public:
  virtual ~IPopup() = default;
  virtual void OnClose() = 0;
  virtual void OnPopupButtonPressed() = 0;
};

// The base of every popup: a heading, a message and a main button; it announces its own closing.
class PopupAbstract : public engine::Component, public IPopup {
 public:
  engine::Ref<engine::StyledText> Title;
  engine::Ref<engine::StyledText> Subtitle;
  engine::Ref<engine::Button> Button;
  engine::Ref<engine::Text> ButtonLabel;
  CustomEvent<PopupAbstract&> PopupClosed;

  void OnClose() override;
  void OnPopupButtonPressed() override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  PopupAbstract() = default;
  // Puts the popup's own canvas on the UI sorting layer.
  void Start() override;
};

// A message with an "OK" button.
class PopupStandard : public PopupAbstract {};

// A question; the inherited Button is the "No" button.
class PopupYesNo : public PopupAbstract {
 public:
  engine::Ref<engine::Button> YesButton;
  engine::Ref<engine::Text> YesButtonLabel;
  CustomEvent<> YesButtonPressed;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  // Keeps the sorting layer of its template.
  void Start() override {}
};

// Sets a label's text when the template has the label.
template <class T>
void SetLabel(const engine::Ref<T>& label, std::string text) {
  if (T* live = label.Get()) live->SetText(std::move(text));
}
