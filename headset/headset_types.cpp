#include "headset/headset_types.h"

#include "headset/lobby/lobby_login_register.h"
#include "headset/lobby/lobby_my_profile.h"
#include "headset/lobby/lobby_ui_orvo_manager.h"
#include "headset/lobby/lobby_welcome_pages.h"

namespace OrvoVRPlayer {

void RegisterHeadsetTypes(engine::TypeRegistry& registry) {
  using namespace KestrionCommons::Lobby;
  registry.RegisterComponent<LobbyUIManager>("LobbyUIManager");
  registry.RegisterComponent<LobbyUIOrvoManager>("LobbyUIOrvoManager");
  registry.RegisterComponent<LobbyWelcome>("LobbyWelcome");
  registry.RegisterComponent<LobbyWelcomeUser>("LobbyWelcomeUser");
  registry.RegisterComponent<LobbyLoginRegister>("LobbyLoginRegister");
  registry.RegisterComponent<LobbyMyProfile>("LobbyMyProfile");
}

void ResetHeadsetStatics() { KestrionCommons::Lobby::LobbyLoginRegister::ResetStatics(); }

}  // namespace OrvoVRPlayer
