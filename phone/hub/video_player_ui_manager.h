// The phone's page hub: opens pages by type, turns every page's events into page switches, and
// answers the catalogue and favourites look-ups of the pages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "phone/framework/catalogue_types.h"
#include "phone/framework/mobile_paginator_page.h"
#include "playback/ui_kit/paginator_controller.h"
#include "playback/video_questionaire_dto.h"

namespace KestrionCommons::Firebase::Model {
// Declared without its header because this class only passes shared pointers to it. The three page
// classes below are likewise only named inside references.
struct Author;
}

namespace OrvoMobilePlayer::UI {

class BottomBarUI;
class SavedVideosUI;
class VideoViewerUI;

// One hub serves the whole scene. Its methods are spread over several source files: the page
// switches and look-ups, the event subscriptions and the play flow.
class VideoPlayerUIManager : public PaginatorController {
 public:
  using Author = KestrionCommons::Firebase::Model::Author;

  // Set in Awake and cleared in OnDestroy, so Instance returns null outside that span and callers
  // have to check it.
  static inline engine::Ref<VideoPlayerUIManager> instance;
  static VideoPlayerUIManager* Instance() { return instance.Get(); }

  engine::Ref<engine::SceneObject> MainUIPanel;
  engine::Ref<engine::SceneObject> SearchBar;
  engine::Ref<OrvoMobilePlayer::UI::VideoViewerUI> VideoViewer;
  // SavedImages is consulted only when SavedVideos is empty.
  engine::Ref<SavedVideosUI> SavedVideos, SavedImages;
  engine::Ref<BottomBarUI> bottomBar;
  // Replaced as a whole each time the backend client announces its categories; empty before that.
  List<Category> Collections;
  // A page has to be in this list to be found by type or hidden on a switch. One that is left out
  // would stay visible beneath the next page.
  std::vector<engine::Ref<MobilePaginatorPage>> pagesList;
  // Starts as a blank category and not as null, and the category handlers refuse null, so they
  // never leave it empty.
  std::shared_ptr<Category> currentCategory = std::make_shared<Category>();

  // --- Pages.
  MobilePaginatorPage* GetByType(PanelType t) const;
  using PaginatorController::ShowPanel;
  // Declaring this overload would hide the inherited ShowPanel, which is why the using-declaration
  // above is needed. The call inside goes to the inherited version that takes a page.
  void ShowPanel(PanelType p) { ShowPanel(GetByType(p)); }
  engine::Routine ShowPanelRoutine(Ipage* page) override;
  // Hides the listed pages without touching the stack, so a page can be hidden and still be
  // waiting for Back.
  void HidePages() override;
  void ShowUI(bool show);
  void Init(const List<Category>& categories);

  // --- Look-ups.
  std::shared_ptr<Video> GetVideoById(const std::string& id) const;
  std::shared_ptr<Image360> GetImageById(const std::string& id) const;
  std::shared_ptr<Author> GetAuthors(const std::string& id) const;
  // Refers to the hub's own list, whose contents change with the next announcement. A caller that
  // needs a stable list should copy it.
  const List<Category>& GetLibrary() const { return Collections; }
  std::vector<std::string> GetAllVideosIds() const;
  List<Video> GetAllVideos() const;
  List<Image360> GetImages360() const;
  List<Image360> GetAllImages360() const;
  List<Experience> GetAllExperiences() const;
  List<Experience> GetScenarios() const;
  List<Tag> GetAllTags() const;
  List<Category> GetCategoriesWithVideos() const;
  List<Category> GetCategoriesWithImages() const;
  bool HasTag(const AudioVisual& item, const Tag& tag) const;
  List<Video> GetAddedToSyncVideos() const;
  // The signed-in user's favourites found in the catalogue, each once; nothing without a user.
  std::optional<List<Video>> GetFavoriteVideos() const;
  // Same rule as for videos: nullopt stands for no user, an empty list for no favourites found.
  std::optional<List<Image360>> GetFavoriteImages() const;

  // --- Event handlers.
  void OnVideoSelected(const std::shared_ptr<Video>& video);
  void OnEnvironmentSelected(const std::shared_ptr<Image360>& image);
  void OnScenarioSelected(const std::shared_ptr<Experience>& experience);
  void OnCategoryVideoSelected(const std::shared_ptr<Category>& category);
  void OnCategoryEnvironmentSelected(const std::shared_ptr<Category>& category);
  void OnBottomPressed(PanelType p);
  void OnSyncVideoPressed(bool sync, const std::shared_ptr<Video>& video);
  void OnUserSignIn();
  void OnSkipEvent();
  void OnUserLogin();
  void OnUserSignUp();
  void OnGallerySavedVideosPressed();
  void OnVideoDownloadedButtonPressed();
  void OnImageDownloadedButtonPressed();
  void OnBackVideoViewer();

  // --- Plays (phone/player/play_flow.cpp).
  void OnPlay360(const std::shared_ptr<Video>& video, bool isHd);
  void OnPlayVR(const std::shared_ptr<Video>& video, bool isHd);
  bool OnPlayVideo(const std::shared_ptr<Video>& video, bool isHd, bool isVR);
  bool PlayVideo(const std::shared_ptr<Video>& video, bool isHd);
  void OnQuestionaireFinished(const VideoQuestionaireRun& data);
  void OnStop();
  void OnErrorLoading(const std::string& message);
  void OnBackVideoViewerFromPlayer();
  void OnPlayEnvironment360(const std::shared_ptr<Image360>& image);
  void OnPlayEnvironmentVR(const std::shared_ptr<Image360>& image);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void SubscribePlayFlow();
  // Set while a video play the hub started waits for its one after-view questionnaire.
  bool afterViewPending_ = false;
  engine::Routine OpenSignInPage();
  // The body is in the hub's main source file, so this template can be used only there. Another
  // source file has to call one of the handlers.
  template <class T>
  void Open(PanelType p, const T& data);
};

}  // namespace OrvoMobilePlayer::UI
