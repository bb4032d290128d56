// The base of the headset lobby's pages and the confirm button several of them share.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/event.h"
#include "engine/ui/selectable.h"
#include "playback/ui_kit/ipage.h"

namespace KestrionCommons::Lobby {

enum class LobbyPageType {
  welcome = 0,
  welcome_user = 1,
  login_register = 2,
  my_profile = 3,
  my_profile_edit = 4,
  location = 5,
  my_activities = 6,
  guest = 7,
  main_menu = 8,
};

class LobbyPage : public engine::Component, public Ipage {
 public:
  LobbyPageType pageType = LobbyPageType::welcome;
  engine::Ref<engine::SceneObject> pageContent;

  LobbyPageType PageType() const { return pageType; }
  void ShowPage() override;
  void HidePage() override;
  virtual bool FieldErrors() { return false; }

  void Fields(engine::FieldVisitor& v) override;
};

// A confirm button that one page at a time labels and gives its click action while shown.
class ConfirmAction {
 public:
  void Attach(engine::Button* button, engine::Object& owner, const std::string& label, std::function<void()> action);
  void Detach(bool hide);

 private:
  engine::Ref<engine::Button> button_;
  engine::UiEvent<>::ListenerId id_{};
  bool attached_ = false;
};

}  // namespace KestrionCommons::Lobby
