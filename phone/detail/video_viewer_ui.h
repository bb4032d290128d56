// The video detail page: picture, texts, quality switch, download with progress and speed, favourite
// heart, sync mark, the two play buttons and the options sheet's opener.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "foundation/custom_event.h"
#include "phone/detail/detail_widgets.h"
#include "phone/framework/catalogue_types.h"
#include "phone/framework/mobile_paginator_page.h"
#include "phone/framework/ui_animation.h"

namespace OrvoMobilePlayer::UI {

struct VideoViewerUIComponents {
  engine::Ref<engine::Toggle> syncActive, syncInactive;
  engine::Ref<engine::SceneObject> DownloadingPanel, AlreadyDownloadedPanel;
  engine::Ref<engine::Button> Play360Btn, PlayVRBtn;
  engine::Ref<engine::Image> videoThumbnail, authorThumbnail;
  engine::Ref<engine::TextGraphic> videoDescription, videoTitle, viewsCount;
  engine::Ref<engine::SceneObject> QualityToggle;
  engine::Ref<MobileCustomToggle> Quality;
  engine::Ref<engine::Button> BackButton;
  engine::Ref<MobileWorldButton> BackFromPlayerButton;
  engine::Ref<engine::SceneObject> Panel;
  engine::Ref<engine::Button> favStar, DownloadButton;
  engine::Ref<MobileDownloadBar> downloadBar;
  engine::Ref<engine::Button> Options;
  std::string DownloadMessage = "Download video";
  std::string MessageDownloading = "Downloading";
  std::string MessageAlreadyDownloaded = "video stored locally";
  engine::Ref<engine::TextGraphic> downloadingMessage, alreadyDownloadedMessage, downloadMessage;
  std::shared_ptr<engine::Sprite> DefaultAuthorThubmnail;

  void Fields(engine::FieldVisitor& v);
};

class VideoViewerUI : public engine::Component {
 public:
  static inline engine::Ref<VideoViewerUI> instance;
  static VideoViewerUI* Instance() { return instance.Get(); }

  VideoViewerUIComponents UI;
  CustomEvent<> OnBack;
  CustomEvent<std::shared_ptr<Video>, bool> OnPlay360;
  CustomEvent<std::shared_ptr<Video>, bool> OnPlayVR;
  CustomEvent<bool, std::shared_ptr<Video>> OnSyncVideoPressed;
  engine::Color selectedColor{0.9f, 0.2f, 0.3f, 1};
  std::shared_ptr<engine::Sprite> DefaultSprite;
  CustomEvent<> OnDownloadedButtonClicked;
  std::shared_ptr<Video> CurrentVideo;
  bool IsShowing = false;
  engine::Ref<engine::TextGraphic> duration;
  std::string downloadSpeed;

  bool IsHd() const;
  void SetVideo(const std::shared_ptr<Video>& video);
  std::string GetFileSizeDownload(bool isHd) const;
  void OnDownloadedButtonClick() { OnDownloadedButtonClicked.Invoke(); }
  void OnFavClick();
  void OnBackClick() { OnBack.Invoke(); }
  void OnPlay360Click();
  void OnPlayVRClick();
  void Download();
  void OnReceivedDownloadSpeed(const std::string& url, const std::string& speed);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  // A hidden page gets no frames: it is not showing from then on.
  void OnDisable() override { IsShowing = false; }
  void OnDestroy() override;

 private:
  std::string ChosenUrl() const;
  // The chosen file is stored, or the device may go online for it (a scene without a probe counts as online).
  bool CanPlayChosen() const;
  engine::Routine SyncRoutine();
};

// The page adapter of the detail page.
class VideoViewerPage : public MobilePaginatorPage {
 public:
  engine::Ref<VideoViewerUI> videoViewerUI;
  using MobilePaginatorPage::InitPage;
  void InitPage(const std::shared_ptr<Video>& video) override;
  void Fields(engine::FieldVisitor& v) override;
};

// Whether the device has, or may get, a connection for an activity that needs one; raises the
// missing-connection event when not. A scene without a probe counts as online.
bool ActivityNeedAndHasInternet();

}  // namespace OrvoMobilePlayer::UI
