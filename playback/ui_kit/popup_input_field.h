#pragma once

#include <string>

#include "engine/core/scene_object.h"
#include "playback/ui_kit/lobby_input_field.h"
#include "playback/ui_kit/popup_abstract.h"

// A popup with one text box (the forgotten-password request): its button hands the box's text over
// once the box is filled in.
class PopupInputField : public PopupAbstract {
 public:
  engine::Ref<LobbyInputField> InputField;
  engine::Ref<engine::StyledText> InputTitle;
  CustomEvent<PopupAbstract&, std::string> PopupButtonPressed;
  engine::Ref<engine::SceneObject> Loader;

  void OnPopupButtonPressed() override;
  void OnClose() override;
  void SetLoaderState(bool state);

  void Fields(engine::FieldVisitor& v) override;

 private:
  void HideKeyboard();
};
