// The menu's galleries: the category grids whose tiles open the next page, and the video grid beside
// the video detail.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/model/category.h"
#include "backend/model/video.h"
#include "headset/menu/ui_tab.h"

namespace OrvoVRPlayer::UI {

using CategoryPtr = std::shared_ptr<KestrionCommons::Firebase::Model::Category>;
using VideoPtr = std::shared_ptr<KestrionCommons::Firebase::Model::Video>;

// Tiles come from categories; what a press does is left to the derived grids.
class UIMainGallery : public UITab {
 public:
  void Init(const std::vector<CategoryPtr>& categories);
};

class UIGalleryExperiences : public UIMainGallery {
 public:
  // Static, so listeners hear a press from whichever instance it comes from.
  static constinit inline CustomEvent<CategoryPtr> OnCategoryVideoSelected;
  void OnAudioVisualPressed(AudioVisualPtr item) override;
};

class UIEnvironmentsGallery : public UIMainGallery {
 public:
  static constinit inline CustomEvent<CategoryPtr> OnCategoryEnvironmentSelected;
  void OnAudioVisualPressed(AudioVisualPtr item) override;
};

// Can be filled from a list or from a category, and clears itself when hidden.
class UIVideoGallery : public UITab {
 public:
  engine::Ref<engine::TextGraphic> Title;
  engine::Ref<engine::Button> backButton;
  // Belongs to this gallery, unlike the static selection event, and fires when removing a
  // favourite leaves no tiles.
  CustomEvent<> EmptyGallery;
  static constinit inline CustomEvent<VideoPtr> OnVideoSelected;

  // Null when no button is set, so callers check it.
  engine::Button* BackButton() const { return backButton.Get(); }
  void Init(const std::vector<VideoPtr>& videos);
  void Init(const KestrionCommons::Firebase::Model::Category& category);
  void SetTitle(const std::string& title);
  void Show(bool show) override;
  // Does nothing for a video that has no tile here.
  void OnVideoFavRemoved(VideoPtr video);
  void OnAudioVisualPressed(AudioVisualPtr item) override;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace OrvoVRPlayer::UI
