// The menu's "triptych" galleries: a row of tiles beside a detail area of the chosen item and its Play
// button; the page that owns the gallery turns Play into the experience or picture being opened.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/behaviours/scene_helpers.h"
#include "foundation/custom_event.h"
#include "headset/menu/ui_tab.h"

namespace OrvoVRPlayer::UI {

template <class T>
class UITriptychGallery : public UITab {
 public:
  using ItemPtr = std::shared_ptr<T>;

  engine::Ref<engine::SceneObject> pageContainer;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::Button> playBtn;
  engine::Ref<engine::Image> thumbnail;
  engine::Ref<engine::TextGraphic> titleDetail, description, playViewsCount;
  engine::Ref<engine::Image> authorLogo;
  std::shared_ptr<engine::Sprite> defaultThumb, authorDefaultLogo;
  engine::Ref<engine::SceneObject> loader;
  ItemPtr currentSelected;
  CustomEvent<ItemPtr> AudiovisualSelected;
  CustomEvent<ItemPtr> PlayAudiovisual;
  engine::Ref<engine::CanvasGroup> UIAudiovisualCanvasGroup;
  std::vector<engine::Ref<KestrionCommons::Utils::VrCanvasEnabler>> UIVrCanvasesEnablers;

  engine::Button* BackButton() const { return backButton.Get(); }
  void Init(const std::vector<ItemPtr>& items);
  virtual void InitSelected(ItemPtr item) = 0;
  virtual void OnAudiovisualSelected(ItemPtr item);
  virtual void OnPlayPressed();
  virtual void OnOpenPopup();
  virtual void OnClosePopup();
  void Show(bool show) override;
  void OnAudioVisualPressed(AudioVisualPtr item) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  // The detail area's common part: title, description, plays and the default pictures.
  void ShowDetail(const T& item);
};

// Shows the standard "No internet" popup and writes its log line.
void ShowNoInternet(const std::string& logLine);

}  // namespace OrvoVRPlayer::UI
