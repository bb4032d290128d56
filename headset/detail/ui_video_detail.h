// The headset's video detail: one catalogue video with its HD/SD choice, download, delete, favourite
// heart and the Play that the main controller turns into playback.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "foundation/behaviours/scene_helpers.h"
#include "headset/detail/detail_widgets.h"
#include "headset/menu/galleries.h"
#include "headset/menu/ui_tab.h"

namespace OrvoVRPlayer::UI {

// Holds one selected video at a time; playing, marking as favourite and the delete button do
// nothing until Init has set it. Playback itself is left to the listeners of OnPlayVideo.
class UIVideoDetail : public UITab {
 public:
  // Arguments in order: the video, whether to loop, whether HD is chosen, and a flag that OnPlay
  // passes as false.
  CustomEvent<VideoPtr, bool, bool, bool> OnPlayVideo;
  // Static, so a listener such as the star counter can subscribe without holding a detail;
  // constinit makes it ready before any dynamic initialisation runs.
  static constinit inline CustomEvent<VideoPtr> OnVideoDetailOpen;
  CustomEvent<VideoPtr> VideoFavRemoved;
  engine::Ref<engine::SceneObject> DetailGroup;
  engine::Ref<engine::Image> thumbnail;
  engine::Ref<engine::TextGraphic> viewCount;
  engine::Ref<MagicToggle> qualityToggle;
  engine::Ref<UIDownloadButton> downloadButton;
  // Ends in a space because the size is appended directly.
  std::string downloadMessage = "Download ";
  engine::Ref<engine::TextGraphic> description, duration, VideoTitle;
  engine::Ref<engine::Button> FavButton, playBtn;
  engine::Ref<engine::TextGraphic> playText;
  engine::Ref<engine::Button> deleteBtn;
  engine::Ref<engine::Toggle> loopVideoToggle;
  std::string locallyAvailableMessage;
  engine::Ref<engine::CanvasGroup> UIVideoCanvasGroup;
  std::vector<engine::Ref<KestrionCommons::Utils::VrCanvasEnabler>> UIVideoVrCanvasesEnablers;
  // Null until the first Init with a video.
  VideoPtr SelectedVideo;

  void Init(VideoPtr video);
  void Init(const CategoryPtr& category);
  void Show(bool show) override;
  void OnPlay();
  void DownloadVideo();
  void ToggleFav();
  void DeleteVideo(VideoPtr video, bool isHd);
  // Runs on the popup's yes and deletes without asking again.
  void ExecuteDelete(VideoPtr video, bool isHd);
  void UpdateDeleteButtons();
  void CheckVideoDownloaded(const VideoPtr& video, bool isHd);
  void OnVideoDownloaded(const std::string& url);
  virtual void OnDownloadSpeedReceived(VideoPtr video, const std::string& speed);
  virtual void OnProgressReceived(VideoPtr video, float progress);
  void OnToggle() { UpdateDeleteButtons(); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool Downloading(const VideoPtr& video) const;
  void PaintHeart();
  void NoInternetPopup();
};

}  // namespace OrvoVRPlayer::UI
