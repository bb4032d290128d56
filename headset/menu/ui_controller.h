// The headset menu's page controller: opens the category video gallery once the lobby is done or the
// catalogue arrives, switches pages by tab and routes the galleries' selections to the next page.
#pragma once

#include <memory>
#include <vector>

#include "backend/model/user.h"
#include "engine/services/texture.h"
#include "foundation/custom_event.h"
#include "headset/menu/pages.h"
#include "headset/menu/tab_selector.h"
#include "headset/menu/triptych_pages.h"
#include "playback/ui_kit/paginator_controller.h"

namespace OrvoVRPlayer::UI {

// The handlers come in two kinds. The two defined inline here only pass a gallery's selection on
// through this class's own events; the others are declared here with their bodies elsewhere.
class UIController : public PaginatorController {
 public:
  engine::Ref<UITabSelector> uiTabSelector;
  engine::Ref<engine::SceneObject> MainUITabPanel;
  engine::Ref<engine::SceneObject> MainOrvoVRPanel;
  CategoryPtr Category;
  engine::Ref<engine::SceneObject> loader;
  // Raw pointers, unlike the Refs around them, so an entry cannot tell that its page is gone. Take
  // a page out of this list before it is destroyed.
  std::vector<OrvoVRPlayerPage*> pagesList;
  engine::Ref<OrvoVRPlayerPage> categoryVideoGalleryPage, categoryEnvironmentGalleryPage, favoritesPage, savedPage,
      videoGroup, backgroundsGalleryPage, experienceGalleryPage;
  // The arguments are the picture, its stereo flag, the url and the rotation offset, in that
  // order. The types alone do not name them, so a new listener must keep to this order.
  CustomEvent<std::shared_ptr<engine::Texture>, bool, std::string, float> BackgroundSelected;
  CustomEvent<std::shared_ptr<engine::Texture>, bool, std::vector<AudioVisualPtr>> ImageCarouselPlayed;
  CustomEvent<> ProfilePressed;

  void ShowMainUI(bool show);
  void CreateCategoryVideoGallery();
  void CreateCategoryEnvironmentGallery();
  void CreateFavorites();
  void CreateSaved();
  void CreateExperiencesGallery();
  void CreateBackgroundGallery(const CategoryPtr& category);
  std::vector<VideoPtr> GetFavoriteVideos();

  void OnLoginResult(std::shared_ptr<KestrionCommons::Firebase::Model::User> user);
  void OnLobbyClosed();
  void OnDataFound(const std::vector<CategoryPtr>& categories);
  void OnTabSwitch(TabType tab);
  void OnCategoryVideoSelected(CategoryPtr category);
  void OnCategoryEnvironmentSelected(CategoryPtr category);
  void OnVideoSelected(VideoPtr video);
  // Relays the choice unchanged and keeps no copy in this class. The picture is not checked, so a
  // listener must be ready for whatever the gallery passed, null included.
  void OnBackground360Selected(std::shared_ptr<engine::Texture> picture, bool stereo, const std::string& url,
                               float offsetRotation) {
    BackgroundSelected.Invoke(picture, stereo, url, offsetRotation);
  }
  // Sends the whole carousel list along with the picture, so a listener need not ask the gallery
  // for it. An empty list is passed on as it is.
  void OnImage360CarouselPlay(std::shared_ptr<engine::Texture> picture, bool stereo,
                              const std::vector<AudioVisualPtr>& inCarousel) {
    ImageCarouselPlayed.Invoke(picture, stereo, inCarousel);
  }
  void OnPlayExperiencePressed(std::shared_ptr<Model::Experience> experience);
  void OnFirebaseTaskStarted();
  void OnFirebaseTaskEnded();
  void HidePages() override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void Open(OrvoVRPlayerPage* page);
};

}  // namespace OrvoVRPlayer::UI
