// The lobby's greeting page and its first page with the sign-in, registration and skip choices.
#pragma once

#include "engine/ui/graphic.h"
#include "foundation/custom_event.h"
#include "headset/lobby/lobby_page.h"

namespace KestrionCommons::Lobby {

class LobbyWelcome : public LobbyPage {
 public:
  engine::Ref<engine::Button> confirmButton;
  CustomEvent<> LetsStartPressed;
  engine::Ref<engine::TextGraphic> textWelcome;

  void ShowPage() override;
  void HidePage() override;
  // Runs from the confirm action that ShowPage attaches and passes the press on to the manager's
  // OnWelcomePressed, which Start registered.
  void OnConfirmUpdate() { LetsStartPressed.Invoke(); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  ConfirmAction confirm_;
};

// Fields publishes the three press handlers as named operations, so they can be bound by name.
// They only raise the matching event; what happens next is decided by the manager's listeners.
class LobbyWelcomeUser : public LobbyPage {
 public:
  CustomEvent<> LoginPressed;
  CustomEvent<> RegisterPressed;
  CustomEvent<> SkipPressed;

  void OnLoginPressed() { LoginPressed.Invoke(); }
  void OnRegisterPressed() { RegisterPressed.Invoke(); }
  void OnSkipPressed() { SkipPressed.Invoke(); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace KestrionCommons::Lobby
