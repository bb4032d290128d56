// The video detail's small widgets: the HD/SD switch shared by every detail and the download button.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"

namespace OrvoVRPlayer::UI {

class MagicToggle : public engine::Component {
 public:
  // The one HD/SD choice of the headset: true is HD.
  static inline bool IsOn = false;
  static void ResetStatics() { IsOn = false; }

  engine::Ref<engine::SceneObject> OnObject;
  CustomEvent<> OnToggle;

  void Toggle();
  void ToggleOn();
  void ToggleOff();
  void Show() { sceneObject().SetActive(true); }
  void Hide() { sceneObject().SetActive(false); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override { Toggle(); }

 private:
  void MoveKnob(float x);
};

class UIDownloadButton : public engine::Component {
 public:
  engine::Ref<engine::Button> btn;
  std::string VideoId;
  engine::Ref<engine::SceneObject> fill;
  engine::Ref<engine::TextGraphic> buttonText;
  engine::Ref<engine::SceneObject> downloadedIcon, downloadIcon;

  engine::Button* Button() const { return btn.Get(); }
  void SetStatus(float hdProgress);
  void SetText(const std::string& text);
  void SetDownloaded(bool isDownloaded);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace OrvoVRPlayer::UI
