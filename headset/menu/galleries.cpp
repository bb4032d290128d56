/*
 * Fills the menu's grids with tiles and turns a tile press into an event that carries the item in
 * its own type. Init clears the old tiles first, so filling again replaces them and does not
 * append. The pressed item is downcast, and listeners get null when it is of another kind.
 */
#include "headset/menu/galleries.h"

#include "backend/library/content_library.h"
#include "engine/data/fields.h"

namespace OrvoVRPlayer::UI {

void UIMainGallery::Init(const std::vector<CategoryPtr>& categories) {
  DestroyContent();
  SetLayout();
  for (const auto& category : categories) InstantiateAudioVisual(category);
}

void UIGalleryExperiences::OnAudioVisualPressed(AudioVisualPtr item) {
  OnCategoryVideoSelected.Invoke(std::dynamic_pointer_cast<KestrionCommons::Firebase::Model::Category>(item));
}

void UIEnvironmentsGallery::OnAudioVisualPressed(AudioVisualPtr item) {
  OnCategoryEnvironmentSelected.Invoke(std::dynamic_pointer_cast<KestrionCommons::Firebase::Model::Category>(item));
}

void UIVideoGallery::Init(const std::vector<VideoPtr>& videos) {
  DestroyContent();
  for (const auto& video : videos) InstantiateAudioVisual(video);
}

void UIVideoGallery::Init(const KestrionCommons::Firebase::Model::Category& category) {
  Init(OrvoVRPlayer::Library::OrvoPlayerLibrary::GetVideosInCategory(category));
}

void UIVideoGallery::SetTitle(const std::string& title) {
  if (auto* t = Title.Get()) t->SetText(title);
}

void UIVideoGallery::Show(bool show) {
  // Showing does not bring the tiles back; Init has to fill them again after a hide.
  if (!show) DestroyContent();
}

void UIVideoGallery::OnVideoFavRemoved(VideoPtr video) {
  // Matched by pointer, so a different copy of the same video is not found and nothing changes.
  auto found = std::find_if(buttonsInContent.begin(), buttonsInContent.end(),
                            [&](const auto& entry) { return entry.first == video; });
  if (found == buttonsInContent.end()) return;
  if (auto* tile = found->second.Get()) engine::Destroy(tile->sceneObject());
  buttonsInContent.erase(found);
  if (buttonsInContent.empty()) {
    EmptyGallery.Invoke();
  } else {
    // With tiles A, B and C, removing B leaves C last, so C is selected; back() is valid because
    // the empty case was handled above.
    OnVideoSelected.Invoke(std::dynamic_pointer_cast<KestrionCommons::Firebase::Model::Video>(buttonsInContent.back().first));
  }
}

void UIVideoGallery::OnAudioVisualPressed(AudioVisualPtr item) {
  OnVideoSelected.Invoke(std::dynamic_pointer_cast<KestrionCommons::Firebase::Model::Video>(item));
}

void UIVideoGallery::Fields(engine::FieldVisitor& v) {
  UITab::Fields(v);
  v.Field("Title", Title);
  v.Field("backButton", backButton);
}

}  // namespace OrvoVRPlayer::UI
