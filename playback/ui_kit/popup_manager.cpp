/*
 * Builds popups from scene templates and shows them in a shared container. Each Add routine turns
 * the container on, waits for the end of the frame, copies its template, fills in labels and
 * listeners, moves the copy into the container and raises OpenPopup. Closing runs through
 * OnPopupClosed, which removes the popup, hides the container and raises ClosePopup. The password
 * popup also sends a request, whose answer either replaces it with a standard popup or appears in
 * its error line.
 */
#include "playback/ui_kit/popup_manager.h"

#include <utility>

#include "backend/user/user_controller.h"
#include "engine/data/fields_copy.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "foundation/scene_component_extensions.h"
#include "playback/ui_kit/popup_input_field.h"

void PopupManager::Awake() {
  KestrionCommons::Utils::RegisterOrDestroyNewcomer(*this, instance, "Error: Attempt to create another instance of ");
}

void PopupManager::Start() {
  if (auto* keyboard = Keyboard.Get()) keyboard->ShowKeyboard(false);
}

void PopupManager::OnDestroy() { KestrionCommons::Utils::Extensions::SceneComponentExtensions::SingletonDestroy(*this, instance); }

// Returns null after logging when the template is missing or lacks the component P, so callers
// have to check the result.
template <class P>
P* PopupManager::CopyTemplate(const engine::Ref<engine::SceneObject>& popupTemplate) {
  engine::SceneObject* original = popupTemplate.Get();
  if (original == nullptr) {
    engine::Log::Error("PopupManager: no template for " + engine::ShortTypeName(typeid(P)));
    return nullptr;
  }
  engine::SceneObject& copy = engine::Instantiate(*original);
  if (auto* rect = copy.GetComponent<engine::RectTransform>()) rect->SetLocalPosition({0, 0});
  P* popup = copy.GetComponent<P>();
  if (popup == nullptr) {
    engine::Log::Error("PopupManager: the template " + original->name() + " has no " + engine::ShortTypeName(typeid(P)));
    // The copy already exists in the scene by now and would otherwise stay there unused.
    engine::Destroy(copy);
  }
  return popup;
}

// The strings are taken by value because they are used after the wait, when a caller's own strings
// may be gone.
engine::Routine PopupManager::AddStandardPopup(std::string title, std::string subtitle) {
  // The manager can be destroyed during the wait, so members are touched again only after this
  // handle has been tested.
  engine::Ref<PopupManager> self(this);
  ShowCanvas();
  co_await engine::EndOfFrame();
  if (!self) co_return;
  auto* popup = CopyTemplate<PopupStandard>(standardPopupTemplate);
  if (popup == nullptr) co_return;
  SetLabel(popup->Title, title);
  SetLabel(popup->Subtitle, subtitle);
  SetLabel(popup->ButtonLabel, "OK");
  popup->PopupClosed.AddListener(this, &PopupManager::OnPopupClosed);
  // The popup is placed before OpenPopup is raised, so listeners find it in its final position.
  SetPopupParent(popup->sceneObject());
  OpenPopup.Invoke();
}

engine::Routine PopupManager::AddYesNoPopup(std::string title, std::string subtitle, std::function<void()> YesEvent,
                                            std::function<void()> NoEvent) {
  engine::Ref<PopupManager> self(this);
  ShowCanvas();
  co_await engine::EndOfFrame();
  if (!self) co_return;
  auto* popup = CopyTemplate<PopupYesNo>(yesNoPopupTemplate);
  if (popup == nullptr) co_return;
  SetLabel(popup->Title, title);
  SetLabel(popup->Subtitle, subtitle);
  SetLabel(popup->ButtonLabel, "No");
  SetLabel(popup->YesButtonLabel, "Yes");

  // The caller's action always runs before the popup closes and the container hides.
  engine::Ref<PopupYesNo> shown(popup);
  // The handles are tested when the button is pressed, since the caller's action may already have
  // destroyed the manager or the popup. It calls OnPopupClosed directly instead of raising
  // PopupClosed.
  auto close = [self, shown] {
    if (self && shown) self->OnPopupClosed(*shown);
  };
  std::function<void()> yes = std::move(YesEvent);
  std::function<void()> no = std::move(NoEvent);
  // Calling an empty std::function throws, so a missing action is not added; closing still is.
  if (yes) popup->YesButtonPressed.AddListener(*popup, yes);
  popup->YesButtonPressed.AddListener(*popup, close);
  if (auto* yesButton = popup->YesButton.Get()) {
    // The click raises the event rather than running the action itself, so other listeners of
    // YesButtonPressed hear it too.
    yesButton->onClick.AddListener(*popup, [shown] {
      if (shown) shown->YesButtonPressed.Invoke();
    });
  }
  if (auto* noButton = popup->Button.Get()) {
    // No has no event of its own, so the click runs the action and the closing in turn.
    noButton->onClick.AddListener(*popup, [no, close] {
      if (no) no();
      close();
    });
  }
  SetPopupParent(popup->sceneObject());
  OpenPopup.Invoke();
}

engine::Routine PopupManager::AddPasswordForgotPopup(std::string email) {
  engine::Ref<PopupManager> self(this);
  ShowCanvas();
  co_await engine::EndOfFrame();
  if (!self) co_return;
  auto* popup = CopyTemplate<PopupInputField>(inputFieldTemplate);
  if (popup == nullptr) co_return;
  SetLabel(popup->Title, "Forgot Password");
  SetLabel(popup->Subtitle, "Insert email to reset password");
  SetLabel(popup->InputTitle, "email");
  SetLabel(popup->ButtonLabel, "Reset Password");
  if (auto* field = popup->InputField.Get()) {
    // LobbyInputField::Start subscribes the keyboard it finds, so the copy gets it here, before
    // being placed.
    field->SetKeyboard(Keyboard.Get());
    // An empty email leaves the template's own text in the box.
    if (!email.empty()) field->SetInputFieldText(email);
  }
  popup->PopupButtonPressed.AddListener(this, &PopupManager::OnForgetPasswordPressed);
  popup->PopupClosed.AddListener(this, &PopupManager::OnPopupClosed);
  SetPopupParent(popup->sceneObject());
  OpenPopup.Invoke();
}

void PopupManager::OnPopupClosed(PopupAbstract& popup) {
  RemovePopup(popup);
  // Hidden before ClosePopup is raised, so a listener that opens another popup turns the container
  // on again and it stays on.
  HideCanvas();
  ClosePopup.Invoke();
}

void PopupManager::RemovePopup(PopupAbstract& popup) {
  // Without its listeners, the popup cannot report a second closing while its destruction is
  // pending.
  popup.PopupClosed.RemoveAllListeners();
  engine::Destroy(popup.sceneObject());
}

void PopupManager::ShowCanvas() {
  if (auto* c = container.Get()) c->SetActive(true);
}

void PopupManager::HideCanvas() {
  if (auto* c = container.Get()) c->SetActive(false);
}

void PopupManager::SetPopupParent(engine::SceneObject& popup) {
  if (auto* c = container.Get()) popup.transform().SetParent(&c->transform());
  if (auto* rect = popup.GetComponent<engine::RectTransform>()) {
    // Changing the parent can alter the local values, so scale and position are set after it.
    rect->SetLocalScale({1, 1});
    rect->SetLocalPosition({0, 0});
  }
}

void PopupManager::OnForgetPasswordPressed(PopupAbstract& popup, std::string email) {
  using KestrionCommons::Controllers::UserController;
  engine::Ref<PopupManager> self(this);
  // Another kind of popup gives an empty handle, and the steps that need the input box are then
  // skipped.
  engine::Ref<PopupInputField> input(dynamic_cast<PopupInputField*>(&popup));
  if (input) input->SetLoaderState(true);
  UserController* users = UserController::Instance();
  if (users == nullptr) {
    engine::Log::Error("PopupManager: no UserController for the password reset");
    if (input) input->SetLoaderState(false);
    return;
  }
  // The popup may have been closed by the time the answer comes.
  users->FirebaseResetPassword(
      email,
      [self, input, email](std::string message) {
        if (!self) return;
        // Uses RemovePopup instead of OnPopupClosed: the container stays on for the next popup,
        // and ClosePopup is not raised.
        if (input) self->RemovePopup(*input);
        // The answer becomes the title and the email the subtitle. This popup appears even if the
        // user has closed the input popup meanwhile.
        self->StartRoutine(self->AddStandardPopup(std::move(message), email));
        if (input) input->SetLoaderState(false);
      },
      [input](std::string message) {
        // A failure is shown only inside the popup that asked, which stays open for another try;
        // if that popup is gone, the message is dropped.
        if (!input) return;
        if (auto* field = input->InputField.Get()) field->SetErrorMessage(message);
        input->SetLoaderState(false);
      });
}

void PopupManager::Fields(engine::FieldVisitor& v) {
  v.Field("standardPopupTemplate", standardPopupTemplate);
  v.Field("inputFieldTemplate", inputFieldTemplate);
  v.Field("yesNoPopupTemplate", yesNoPopupTemplate);
  v.Field("questionaireTemplate", questionaireTemplate);
  v.Field("Keyboard", Keyboard);
  v.Field("container", container);
  v.Field("ClosePopup", ClosePopup);
  v.Field("OpenPopup", OpenPopup);
  v.Operation("ShowCanvas", this, &PopupManager::ShowCanvas);
  v.Operation("HideCanvas", this, &PopupManager::HideCanvas);
}
