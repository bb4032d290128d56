// The list tile of one video: thumbnail, texts, author logo, options button and its downloads' progress.
#pragma once

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "phone/framework/custom_button.h"

namespace OrvoMobilePlayer::UI {

class VideoButton : public CustomButton {
 public:
  static constinit inline CustomEvent<> OnCanceled;

  engine::Ref<engine::Button> button;  // the tile's own tap; the button on the tile when not set
  engine::Ref<engine::Image> Thumbnail;
  engine::Ref<engine::TextGraphic> Duration, Title, Description;
  engine::Ref<engine::Button> OptionsBtn;
  engine::Ref<engine::SceneObject> DownloadingPanel;
  engine::Ref<engine::RectTransform> progressBar;
  engine::Ref<engine::TextGraphic> progressTxt;
  engine::Ref<engine::Button> CancelDl;
  engine::Ref<engine::Image> AuthorLogo;
  engine::Ref<engine::SceneObject> LoadingIcon;

  const std::shared_ptr<Video>& CurrentVideo() const { return currentVideo_; }

  void Initialize(std::shared_ptr<Model> model) override;
  void Destroy() override;
  void OnOptionsClick(const std::shared_ptr<Video>& video);
  void OnCancelClick();
  // The fraction as a whole percent, halves to the even neighbour: 0.125 reads "12%".
  static std::string ProgressText(float fraction);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ShowProgress(float fraction);
  std::shared_ptr<Video> currentVideo_;
  // The video's download addresses, worked out once per video: every tile asks the file store each frame.
  std::string hdUrl_, sdUrl_;
  // The panel's state as last set: the file store is asked every frame, the panel touched only when its
  // answer changes (thousands of tiles run each frame).
  bool downloadingShown_ = false;
  bool cancelBound_ = false;
};

}  // namespace OrvoMobilePlayer::UI
