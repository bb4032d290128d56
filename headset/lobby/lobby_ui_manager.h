// The headset lobby's page controller: opens its pages by type, turns their requests into user-state
// calls and closes itself on sign-in, skip, back from the last page or entry into a sync room.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/model/media.h"
#include "backend/model/user.h"
#include "engine/core/routine.h"
#include "foundation/custom_event.h"
#include "headset/lobby/lobby_page.h"
#include "playback/ui_kit/keyboard_generic.h"
#include "playback/ui_kit/paginator_controller.h"

namespace KestrionCommons::Lobby {

// The handlers are public members so that pages can register them on their own events, as the
// welcome pages do in their Start. The virtual ones let a derived lobby add steps of its own:
// LobbyUIOrvoManager overrides ShowCanvas, both popup hooks and ShowByTypeRoutine.
class LobbyUIManager : public PaginatorController {
 public:
  using User = KestrionCommons::Firebase::Model::User;
  using Country = KestrionCommons::Firebase::Model::Country;

  // Shared through a static reference that can be empty, so code that calls Instance() tests the
  // result for null before it subscribes or calls.
  static inline engine::Ref<LobbyUIManager> instance;
  static LobbyUIManager* Instance() { return instance.Get(); }

  std::vector<engine::Ref<LobbyPage>> pages;
  engine::Ref<UIGenericKeyboard> keyboard;
  engine::Ref<engine::SceneObject> loading;
  // Keyed by page type, so one type leads to at most one page.
  std::map<LobbyPageType, engine::Ref<LobbyPage>> dictPages;

  CustomEvent<> LobbyClosed;
  CustomEvent<> SkipLobby;
  CustomEvent<std::string> LogginRegisterError;
  CustomEvent<std::shared_ptr<Country>> CountrySelected;
  CustomEvent<> OnOpenResetPassword;

  virtual void OnEnteredRoom();
  virtual void LoadFirstPage();
  // A coroutine, so an override can await this version and then do its own work;
  // LobbyUIOrvoManager uses that to refresh its back button once the page has been shown.
  virtual engine::Routine ShowByTypeRoutine(LobbyPageType type);
  virtual void WelcomeUser();
  virtual void OnWelcomePressed();
  virtual void OnLoginConfirmPressed(const std::string& user, const std::string& pass);
  virtual void OnRegisterConfirmPressed(const std::string& user, const std::string& pass, const std::string& firstname,
                                        const std::string& lastname, const std::string& companyorschool,
                                        const std::string& learningarea, bool newsupdate);
  virtual void OnOpenForgotPasswordPopup(const std::string& email);
  // The popup hooks are empty here, so a lobby that has nothing to dim or disable needs no
  // override.
  virtual void OnOpenPopup() {}
  virtual void OnClosePopup() {}
  virtual void OnWelcomeSkipPressedEvent();
  virtual void OnUserSignIn(std::shared_ptr<User> user);
  virtual void OnMyProfileSelected();
  // LobbyUIOrvoManager switches its canvas object first and then calls this version; it also
  // passes false when going back empties the page stack.
  virtual void ShowCanvas(bool isShown);
  virtual void ClearStack();

  void OnWelcomeLoginPressedEvent();
  void OnWelcomeRegisterPressedEvent();
  void OnProfileEditSelected();
  void OnLocationPressed();
  void OnMyActivitiesPressed();
  void ShowByType(LobbyPageType type);
  void OnLoginRegisterError(const std::string& error);
  void OnCountrySelectedReceived(std::shared_ptr<Country> country);
  void OnUserUpdated();
  void OnLogoutPressed();
  void OnRefreshDatabasePressed();
  void ShowKeyboard(bool show);
  void ShowLoading(bool show);
  void HidePages() override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void HideAllPagesNow();
};

}  // namespace KestrionCommons::Lobby
