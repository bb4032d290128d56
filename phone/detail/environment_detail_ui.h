// The 360-image detail page: picture, texts, download with progress and speed, the two play buttons,
// the favourite heart and the image options sheet's opener.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"
#include "phone/detail/detail_widgets.h"
#include "phone/framework/mobile_paginator_page.h"

namespace OrvoMobilePlayer::UI {

// One page acts as the shared instance, which other screens such as the options sheet reach
// through Instance() and fill with SetEnvironment. Its state is polled in Update rather than
// pushed, apart from the download speed, which comes as an event.
class EnvironmentDetailUI : public engine::Component {
 public:
  CustomEvent<> OnBack;
  // Static, so a listener needs no page object to subscribe, and constinit, so the event is ready
  // before any dynamic initialisation runs. It carries the selected picture.
  static constinit inline CustomEvent<std::shared_ptr<Image360>> OnPlayEnvironment360;
  static constinit inline CustomEvent<std::shared_ptr<Image360>> OnPlayEnvironmentVR;
  engine::Color selectedColor{0.9f, 0.2f, 0.3f, 1};
  // Set in Awake and reset in OnDestroy by the page that holds it; Instance() gives null outside
  // that span, so callers check it.
  static inline engine::Ref<EnvironmentDetailUI> instance;
  static EnvironmentDetailUI* Instance() { return instance.Get(); }
  // Null until SetEnvironment gets a picture; Update, Download and CanPlay do nothing or refuse
  // while it is null.
  std::shared_ptr<Image360> selected;
  std::shared_ptr<engine::Sprite> defaultAuthorThubmnail, defaultThubmnail;
  // Refreshed by Update and cleared by OnDisable, since Update no longer runs to notice the
  // hiding.
  bool IsShowing = false;
  // The last speed text reported for the selected picture's URL, shown behind the downloading
  // message.
  std::string downloadSpeed;
  engine::Ref<engine::Image> thumbnail, author;
  engine::Ref<engine::TextGraphic> title, description;
  engine::Ref<engine::Button> play360Button, playVRButton, favStar;
  engine::Ref<engine::SceneObject> DownloadingPanel, AlreadyDownloadedPanel;
  engine::Ref<engine::Button> DownloadButton;
  // Update hands it the selected picture's URL, by which it finds the progress to show.
  engine::Ref<MobileDownloadBar> downloadBar;
  engine::Ref<engine::Button> Options;
  engine::Ref<engine::SceneObject> Panel;
  std::string DownloadMessage = "Download Image";
  std::string MessageDownloading = "Downloading";
  std::string MessageAlreadyDownloaded = "Image stored locally";
  engine::Ref<engine::TextGraphic> downloadingMessage, alreadyDownloadedMessage, downloadMessage;
  engine::Ref<engine::Button> BackButton;
  engine::Ref<engine::TextGraphic> viewsCount;
  std::shared_ptr<engine::Sprite> DefaultSprite;
  CustomEvent<> OnDownloadedButtonClicked;
  engine::Ref<engine::SceneObject> MainUIPanel;

  void SetEnvironment(const std::shared_ptr<Image360>& image);
  void ShowUI(bool show);
  void OnDownloadedButtonClick() { OnDownloadedButtonClicked.Invoke(); }
  void OnBackClick() { OnBack.Invoke(); }
  void OnFavClick();
  void OnPlay360();
  void OnPlayVR();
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
  bool CanPlay() const;
};

// The page adapter of the 360-image detail page.
class EnvironmentDetailPage : public MobilePaginatorPage {
 public:
  engine::Ref<EnvironmentDetailUI> environmentDetail;
  using MobilePaginatorPage::InitPage;
  // Declaring this overload would hide the base's other InitPage overloads by C++ name lookup; the
  // using line above keeps them callable.
  void InitPage(const std::shared_ptr<Image360>& image) override;
  void Fields(engine::FieldVisitor& v) override;
};

// ".jpg" for a JPEG picture, else ".png".
const char* ImageExtension(const Image360& image);

}  // namespace OrvoMobilePlayer::UI
