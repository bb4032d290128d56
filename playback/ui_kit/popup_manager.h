#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "foundation/custom_event.h"
#include "playback/ui_kit/keyboard_generic.h"
#include "playback/ui_kit/popup_abstract.h"

// The popup service of a scene: creates popups from templates inside one container over the rest of
// the UI and announces each opening and closing. No queue: every request makes its own popup. The
// Add operations are routines the caller starts; the popup appears at the end of that frame.
class PopupManager : public engine::Component {
 public:
  static inline engine::Ref<PopupManager> instance;
  static PopupManager* Instance() { return instance.Get(); }

  engine::Ref<engine::SceneObject> standardPopupTemplate;
  engine::Ref<engine::SceneObject> inputFieldTemplate;
  engine::Ref<engine::SceneObject> yesNoPopupTemplate;
  engine::Ref<engine::SceneObject> questionaireTemplate;
  engine::Ref<UIGenericKeyboard> Keyboard;
  engine::Ref<engine::SceneObject> container;
  CustomEvent<> ClosePopup;
  CustomEvent<> OpenPopup;

  engine::Routine AddStandardPopup(std::string title, std::string subtitle);
  // Each button runs its action (NoEvent may be empty) and then closes the popup.
  virtual engine::Routine AddYesNoPopup(std::string title, std::string subtitle, std::function<void()> YesEvent,
                                        std::function<void()> NoEvent);
  engine::Routine AddPasswordForgotPopup(std::string email);

  void OnPopupClosed(PopupAbstract& popup);
  void RemovePopup(PopupAbstract& popup);
  void ShowCanvas();
  void HideCanvas();
  void SetPopupParent(engine::SceneObject& popup);
  void OnForgetPasswordPressed(PopupAbstract& popup, std::string email);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // A copy of the template at the origin, or null (logged) when the template or its popup is missing.
  template <class P>
  P* CopyTemplate(const engine::Ref<engine::SceneObject>& popupTemplate);
};
