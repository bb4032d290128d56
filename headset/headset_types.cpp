/*
 * Ties the component names found in scene data to their C++ types, and puts static state back
 * between tests. RegisterHeadsetTypes fills the registry it is given, first with the headset's own
 * components and then with those shared with the other front end, which may already be there.
 * ResetHeadsetStatics is independent of the registry: it calls the reset of each class listed in
 * it.
 */
#include "headset/headset_types.h"

#include "backend/spreadsheets/answer_web_app.h"
#include "backend/spreadsheets/google_sheet_commons.h"
#include "headset/home/background_360_image_controller.h"
#include "headset/home/image_carousel_controller.h"
#include "headset/home/ui_player_environment_controller.h"
#include "headset/home/xr_settings_controller.h"
#include "headset/lobby/lobby_country_selector.h"
#include "headset/lobby/lobby_login_register.h"
#include "headset/lobby/lobby_my_activities.h"
#include "headset/lobby/lobby_my_profile.h"
#include "headset/lobby/lobby_my_profile_edit.h"
#include "headset/lobby/lobby_ui_orvo_manager.h"
#include "headset/lobby/lobby_welcome_pages.h"
#include "headset/detail/ui_star_counter.h"
#include "headset/detail/ui_video_detail.h"
#include "headset/menu/grid_layout.h"
#include "headset/particles/base_particle_system.h"
#include "headset/main/orvo_player_vr_main.h"
#include "playback/asset_bundle_manager.h"
#include "playback/experience_loader.h"
#include "playback/media_surface.h"
#include "playback/orvo_player_scenes_manager.h"
#include "playback/player_overlay_types.h"
#include "playback/tdo_activity_scenes.h"
#include "playback/xr_tutorial.h"
#include "synchost/controllers/sync_host_client_controller.h"
#include "synchost/messages/sync_host_network_instance.h"
#include "synchost/rooms/overridden_network_discovery.h"
#include "synchost/rooms/sync_host_room_manager.h"
#include "synchost/sync_host_types.h"
#include "headset/menu/galleries.h"
#include "headset/menu/pages.h"
#include "headset/menu/tab_selector.h"
#include "headset/menu/triptych_pages.h"
#include "headset/menu/ui_controller.h"

namespace OrvoVRPlayer {

// The registry has to be filled before a scene naming these components is loaded. The strings are
// what scene files refer to, so a C++ class can be renamed freely, while a changed string has to
// be changed in the scenes as well.
void RegisterHeadsetTypes(engine::TypeRegistry& registry) {
  using namespace KestrionCommons::Lobby;
  // The lobby types are found through the using-directive above, which holds to the end of the
  // function.
  registry.RegisterComponent<LobbyUIManager>("LobbyUIManager");
  registry.RegisterComponent<LobbyUIOrvoManager>("LobbyUIOrvoManager");
  registry.RegisterComponent<LobbyWelcome>("LobbyWelcome");
  registry.RegisterComponent<LobbyWelcomeUser>("LobbyWelcomeUser");
  registry.RegisterComponent<LobbyLoginRegister>("LobbyLoginRegister");
  registry.RegisterComponent<LobbyMyProfile>("LobbyMyProfile");
  registry.RegisterComponent<LobbyMyProfileEdit>("LobbyMyProfileEdit");
  registry.RegisterComponent<LobbyCountrySelector>("LobbyCountrySelector");
  registry.RegisterComponent<LobbyMyActivities>("LobbyMyActivities");
  using namespace OrvoVRPlayer::UI;
  // From here both the lobby and the UI namespaces are searched, so a type name present in both
  // would be ambiguous and need qualifying.
  registry.RegisterComponent<UIButton>("UIButton");
  registry.RegisterComponent<UISelectableButton>("UISelectableButton");
  registry.RegisterComponent<UIGalleryExperiences>("UIGalleryExperiences");
  registry.RegisterComponent<UIEnvironmentsGallery>("UIEnvironmentsGallery");
  registry.RegisterComponent<UIVideoGallery>("UIVideoGallery");
  registry.RegisterComponent<GalleryPage>("GalleryPage");
  registry.RegisterComponent<VideoGalleryPage>("VideoGalleryPage");
  registry.RegisterComponent<FavoritesPage>("FavoritesPage");
  registry.RegisterComponent<SavedPage>("SavedPage");
  registry.RegisterComponent<UIExperienceGallery>("UIExperienceGallery");
  registry.RegisterComponent<UIBackgroundsGallery>("UIBackgroundsGallery");
  registry.RegisterComponent<ExperienceGalleryPage>("ExperienceGalleryPage");
  registry.RegisterComponent<BackgroundsGalleryPage>("BackgroundsGalleryPage");
  registry.RegisterComponent<UITabSelector>("UITabSelector");
  registry.RegisterComponent<UIController>("UIController");
  registry.RegisterComponent<MagicToggle>("MagicToggle");
  registry.RegisterComponent<UIDownloadButton>("UIDownloadButton");
  registry.RegisterComponent<UIVideoDetail>("UIVideoDetail");
  registry.RegisterComponent<UIStarCounter>("UIStarCounter");
  registry.RegisterComponent<UIContentGridLayout>("UIContentGridLayout");
  registry.RegisterComponent<GridLayoutConfig>("GridLayoutConfig");
  // Neither using-directive reaches into Particles or Main, hence the qualified types; the
  // registered name stays short all the same.
  registry.RegisterComponent<OrvoVRPlayer::Particles::BaseParticleSystem>("BaseParticleSystem");
  registry.RegisterComponent<OrvoVRPlayer::Main::OrvoPlayerVRAbstract>("OrvoPlayerVRAbstract");
  registry.RegisterComponent<OrvoVRPlayer::Main::OrvoPlayerVRMain>("OrvoPlayerVRMain");
  // The registered name leaves out the namespaces, so it has to be unique among all registered
  // components and not just within its own namespace.
  registry.RegisterComponent<KestrionCommons::_360VideoPlayer::Video::UI::Background360ImageController>(
      "Background360ImageController");
  registry.RegisterComponent<KestrionCommons::_360VideoPlayer::Video::UI::ImageCarouselController>(
      "ImageCarouselController");
  registry.RegisterComponent<XRSettingsController>("XRSettingsController");
  registry.RegisterComponent<UIPlayerEnvironmentController>("UIPlayerEnvironmentController");
  // Shared with the other front end; registered here for the headset's own tests.
  registry.RegisterComponentOnce<MediaSurface>("MediaSurface");
  // The shared types go through RegisterComponentOnce, as both front ends may fill the same
  // registry.
  registry.RegisterComponentOnce<OrvoPlayerScenesManager>("OrvoPlayerScenesManager");
  // The overlay types are registered as a group, so one name stands for all of them: if
  // VideoControllerUI is found, the whole call is skipped. Whoever registers that name elsewhere
  // has to bring the rest of the group too.
  if (registry.FindComponent("VideoControllerUI") == nullptr) RegisterPlayerOverlayTypes(registry);
  registry.RegisterComponentOnce<AssetBundleManager>("AssetBundleManager");
  registry.RegisterComponentOnce<ExperienceLoader>("ExperienceLoader");
  registry.RegisterComponentOnce<UILeaveAppRequest>("UILeaveAppRequest");
  registry.RegisterComponentOnce<tutorialUI>("tutorialUI");
  registry.RegisterComponentOnce<KestrionCommons::GoogleSheets::Connection::GoogleSheetOrvoVRManager>("GoogleSheetOrvoVRManager");
  registry.RegisterComponentOnce<KestrionCommons::GoogleSheets::Connection::AnswerWebApp>("AnswerWebApp");
  // The sync host's components come in through their own function, so a new one belongs there and
  // not in this list.
  KestrionCommons::SyncHost::RegisterSyncHostTypes(registry);
}

// Static members outlive scenes and engines, so without this a test would start with what the one
// before it left behind. A headset class that gains static state needs its reset called here.
void ResetHeadsetStatics() {
  KestrionCommons::Lobby::LobbyLoginRegister::ResetStatics();
  // The toggle holds the static IsOn that the video detail reads as its HD choice.
  OrvoVRPlayer::UI::MagicToggle::ResetStatics();
  OrvoVRPlayer::TDOActivityScenes::Reset();
  // The main scene's sync client.
  KestrionCommons::SyncHost::Controllers::SyncHostClientController::ResetStatics();
  // Rooms, discovery and the network instance keep their static state apart from the client's, so
  // each is reset by itself.
  KestrionCommons::SyncHost::Managers::SyncHostRoomManager::ResetStatics();
  KestrionCommons::SyncHost::OverriddenNetworkDiscovery::ResetStatics();
  KestrionCommons::SyncHost::SyncHostNetworkInstance::ResetStatics();
}

}  // namespace OrvoVRPlayer
