/*
 * Makes the phone front end's component classes known to the engine under the names its scene
 * files use, and builds the path of the main scene file. Classes are registered one by one or
 * through helpers that each cover a group of screens. The last step of the registration hooks the
 * theme referencer to the event for content created at run time, so list items are themed as well.
 */
#include "phone/app/phone_app.h"

#include "engine/data/type_registry.h"
#include "phone/accounts/accounts_types.h"
#include "phone/bars/bottom_bar_ui.h"
#include "phone/bars/top_bar_ui.h"
#include "phone/browse/search_ui.h"
#include "phone/browse/sort_ui.h"
#include "phone/detail/detail_widgets.h"
#include "phone/detail/environment_detail_ui.h"
#include "phone/detail/image_options_ui.h"
#include "phone/detail/video_options_ui.h"
#include "phone/detail/video_viewer_ui.h"
#include "phone/framework/content_ui.h"
#include "phone/framework/icon_glyph.h"
#include "phone/framework/ui_animation.h"
#include "phone/galleries/categories_ui.h"
#include "phone/galleries/category_gallery.h"
#include "phone/galleries/featured_videos_ui.h"
#include "phone/galleries/item_galleries.h"
#include "phone/galleries/picture_tiles.h"
#include "phone/galleries/video_button.h"
#include "phone/hub/video_player_ui_manager.h"
#include "phone/map/map_types.h"
#include "phone/player/player_types.h"
#include "phone/popups/popups_types.h"
#include "phone/saved/saved_videos_ui.h"
#include "phone/scenario/scenario_types.h"
#include "phone/sync/sync_types.h"
#include "playback/ui_kit/responsive_types.h"
#include "playback/ui_kit/theme_asset_referencer.h"
#include "phone/upload/upload_types.h"
#include "playback/ui_kit/audio_types.h"
#include "playback/ui_kit/widget_animated_buttons.h"

namespace OrvoMobilePlayer::UI {

// Has to run before a phone scene is read, since the scene names its components by these strings.
// Each string must match the scene files exactly; renaming a class in code is harmless as long as
// its string stays the same.
void RegisterPhoneTypes(engine::TypeRegistry& r) {
  // Uses the "once" variant, unlike the plain registrations below, so the name may already have
  // been registered elsewhere.
  r.RegisterComponentOnce<AnimButtonBehaviour>("AnimButtonBehaviour");
  // One class serves as the marker for the whole responsive group: if ResponsiveCanvasScaler is
  // already known, the helper is skipped entirely.
  if (r.FindComponent("ResponsiveCanvasScaler") == nullptr) RegisterResponsiveTypes(r);
  r.RegisterComponent<MobilePaginatorPage>("MobilePaginatorPage");
  r.RegisterComponent<ContentUI>("ContentUI");
  r.RegisterComponent<IconGlyph>("IconGlyph");
  r.RegisterComponent<UI_Animation>("UI_Animation");
  r.RegisterComponent<HowItWorksUI>("HowItWorksUI");
  r.RegisterComponent<MobileWorldButton>("MobileWorldButton");
  r.RegisterComponent<VideoPlayerUIManager>("VideoPlayerUIManager");
  r.RegisterComponent<TopBarUI>("TopBarUI");
  r.RegisterComponent<BottomBarUI>("BottomBarUI");
  r.RegisterComponent<CategoryVideosGallery>("CategoryVideosGallery");
  r.RegisterComponent<CategoryEnvironmentGallery>("CategoryEnvironmentGallery");
  r.RegisterComponent<CategoriesVideosUI>("CategoriesVideosUI");
  r.RegisterComponent<CategoriesEnvironmentsUI>("CategoriesEnvironmentsUI");
  r.RegisterComponent<FeaturedVideosUI>("FeaturedVideosUI");
  r.RegisterComponent<VideosUI>("VideosUI");
  r.RegisterComponent<CategoryVideosPage>("CategoryVideosPage");
  r.RegisterComponent<EnvironmentsGallery>("EnvironmentsGallery");
  r.RegisterComponent<ScenarioGallery>("ScenarioGallery");
  r.RegisterComponent<VideoButton>("VideoButton");
  r.RegisterComponent<MobileCategoryButton>("MobileCategoryButton");
  r.RegisterComponent<MobileEnvironmentButton>("MobileEnvironmentButton");
  r.RegisterComponent<SearchUI>("SearchUI");
  r.RegisterComponent<SortUI>("SortUI");
  r.RegisterComponent<MobileCustomToggle>("MobileCustomToggle");
  r.RegisterComponent<MobileDownloadBar>("MobileDownloadBar");
  r.RegisterComponent<StarsRating>("StarsRating");
  r.RegisterComponent<VideoViewerUI>("VideoViewerUI");
  r.RegisterComponent<VideoViewerPage>("VideoViewerPage");
  r.RegisterComponent<VideoOptionsUI>("VideoOptionsUI");
  r.RegisterComponent<EnvironmentDetailUI>("EnvironmentDetailUI");
  r.RegisterComponent<EnvironmentDetailPage>("EnvironmentDetailPage");
  r.RegisterComponent<ImageOptionsUI>("ImageOptionsUI");
  r.RegisterComponent<SavedVideosUI>("SavedVideosUI");
  r.RegisterComponent<MobileSavedVideosPage>("MobileSavedVideosPage");
  // From here on whole groups are added by their own helpers. A new class in one of these areas
  // belongs in its helper, not in the list above.
  RegisterAccountTypes(r);
  RegisterPlayerTypes(r);
  RegisterMapTypes(r);
  RegisterScenarioTypes(r);
  RegisterSyncScreenTypes(r);
  RegisterUploadTypes(r);
  RegisterPhonePopupTypes(r);
  RegisterAudioFeedbackTypes(r);
  // List items made at run time take the theme as they appear.
  KestrionCommons::Theming::CommonsAssetReferencer::ListenTo(ContentUI::ContentInstantiated);
}

// Only joins the two parts and does not check that the file exists. A folder "scenes" gives
// "scenes/Phone.json", and an empty folder gives the relative path "Phone.json".
std::filesystem::path PhoneMainSceneFile(const std::filesystem::path& scenesFolder) {
  return scenesFolder / kPhoneMainScene;
}

}  // namespace OrvoMobilePlayer::UI
