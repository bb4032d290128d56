// The saved items page: the user's favourite or offline videos and 360 images, with hints for empty
// lists and for visitors who are not signed in.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "foundation/custom_event.h"
#include "phone/framework/content_ui.h"
#include "phone/framework/mobile_paginator_page.h"

namespace OrvoMobilePlayer::UI {

// Holds the page's scene references, its current choice and the last lists it was given. Requests
// that lead away from the page, such as signing in or opening an item, go out as events.
class SavedVideosUI : public engine::Component {
 public:
  enum class SavedVideosType : std::int32_t { Favourites = 0, Offline = 1 };

  // Set in Awake, so it is empty until the component has woken.
  static inline engine::Ref<SavedVideosUI> Instance;
  // These events belong to the class, so listeners can subscribe without having a page object.
  // With constinit they are ready before any dynamic initialisation, which removes the question of
  // which source file is initialised first.
  static constinit inline CustomEvent<std::shared_ptr<Video>> OnVideoSavedSelect;
  static constinit inline CustomEvent<std::shared_ptr<Image360>> OnImageSavedSelect;
  static constinit inline CustomEvent<> SignUpButtonPressed;
  static constinit inline CustomEvent<> LoginButtonPressed;
  static constinit inline CustomEvent<> GalleryButtonPressed;

  engine::Ref<engine::SceneObject> OutlineLeft, OutlineRight, NoFavVideosPanel, NoUserPanel, NoOfflinePanel;
  // One of the two is shown at a time; each Initialize method shows its own and hides the other.
  engine::Ref<ContentUI> VideoContent, ImageContent;
  CustomEvent<std::shared_ptr<Video>> OnVideoSelectedEvent;
  CustomEvent<std::shared_ptr<Image360>> OnImageSelectedEvent;
  // Remembered so that a refresh after a file or favourite change repeats the last choice.
  SavedVideosType currentType = SavedVideosType::Favourites;
  engine::Ref<engine::Toggle> offlineButton, favouritesButton, videoToggle, ImageToggle;
  // Both are false until Start picks videos. From then on, pressing a kind toggle sets one and
  // clears the other.
  bool videotab = false, imagetab = false;
  engine::Color selectedColor = engine::Color::white(), deselectedColor = engine::Color::white();
  engine::Ref<engine::SceneObject> SavedVideosPanel;
  List<Category> Categories;
  // The last two sit on different hints but raise the same event, GalleryButtonPressed.
  engine::Ref<engine::Button> SignUpButton, LoginButton, NoOfflineButton, NoFavsButton;
  // The list as it was passed in, before any filtering, so it can hold more than the tiles show.
  List<Video> cachedVideos;
  List<Image360> cachedImages;

  void Initialize(const List<Video>& videos, SavedVideosType type);
  void InitializeImage(const List<Image360>& images, SavedVideosType type);
  void OnFavouritesPressed(engine::Toggle& toggle);
  void OnOfflinePressed(engine::Toggle& toggle);
  void videoTogglePressed(engine::Toggle& toggle);
  void ImageTogglePressed(engine::Toggle& toggle);
  void Show(bool show);
  void SetSubType(SavedVideosType type);
  bool IsShowing() const;
  engine::Toggle* FavouritesButton() const { return favouritesButton.Get(); }
  engine::Toggle* VideoTogglrButton() const { return videoToggle.Get(); }
  // Called for a tapped tile; the item is passed on unchanged to the listeners of the static
  // event.
  void onMovieButtonSelect(const std::shared_ptr<Video>& video) { OnVideoSavedSelect.Invoke(video); }
  void onImageButtonSelect(const std::shared_ptr<Image360>& image) { OnImageSavedSelect.Invoke(image); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void HideHints();
  void ShowNoUserWhenEmpty(bool empty);
};

// The page adapter: favourite lists reach the list of the kind on screen.
class MobileSavedVideosPage : public MobilePaginatorPage {
 public:
  engine::Ref<SavedVideosUI> savedVideosUI;
  using MobilePaginatorPage::InitPage;
  // Declaring these overrides would hide the base class's other InitPage overloads; the using
  // declaration above keeps them callable.
  void InitPage(const List<Video>& videos) override;
  void InitPage(const List<Image360>& images) override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace OrvoMobilePlayer::UI
