// The experiences gallery: the chosen experience's details, its scene bundle's download state and
// delete, the user's progress in its scenario, and the header the experience's scene shows.
#pragma once

#include <memory>
#include <string>

#include "backend/model/experience.h"
#include "headset/menu/triptych_gallery.h"

namespace OrvoVRPlayer::UI {

class UIExperienceGallery : public UITriptychGallery<KestrionCommons::Firebase::Model::Experience> {
 public:
  engine::Ref<engine::TextGraphic> experienceTitleCenter, progressText;
  engine::Ref<engine::Image> experienceProgress;
  engine::Ref<engine::SceneObject> downloadProgress;
  engine::Ref<engine::TextGraphic> playbtnText;
  engine::Ref<engine::Button> deleteButton;

  void InitSelected(ItemPtr experience) override;
  void UpdateProgressBar(std::string id, float value);
  void OnDeletePressed();

  void Fields(engine::FieldVisitor& v) override;

 private:
  void ShowBundleState(const KestrionCommons::Firebase::Model::Experience& experience);
  void ShowProgress(const KestrionCommons::Firebase::Model::Experience& experience);
  void ShowPictures(const ItemPtr& experience);
  bool listening_ = false;
};

}  // namespace OrvoVRPlayer::UI
