// The headset's tile grid: one tile per item under a content object, a selection graphic, and the tap
// rule that keeps a drag of the grid from selecting the tile it ends on.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/model/audio_visual.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"
#include "headset/menu/grid_layout.h"

namespace OrvoVRPlayer::UI {

using AudioVisualPtr = std::shared_ptr<KestrionCommons::Firebase::Model::AudioVisual>;

class UIButton : public engine::Component {
 public:
  bool IsLoading = false;
  engine::Ref<engine::Button> btn;
  std::string idButton;
  engine::Ref<engine::Image> thumbnail;
  engine::Ref<engine::SceneObject> loader;

  engine::Button* Button();
  const std::string& IdButton() const { return idButton; }
  engine::Image* Thumbnail() const { return thumbnail.Get(); }
  void ShowLoader();
  void HideLoader();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};

class UISelectableButton : public UIButton {
 public:
  engine::Ref<engine::SceneObject> SelectedGraphic;

  void ShowSelectedGraphic(bool state);
  void HideSelectedGraphic() { ShowSelectedGraphic(false); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  // A tile made at run time may be selected before its creation step runs; that choice stays.
  void Awake() override {
    if (!chosen_) ShowSelectedGraphic(false);
  }

 private:
  bool chosen_ = false;
};

class UITab : public engine::Component {
 public:
  static constexpr const char* TITLE = "title";
  static constexpr float PRESS_THRESHOLD = 0.2f;

  float currentPressTime = 0;
  float startPressTime = 0;
  bool isDragging = false;
  engine::RoutineHandle countDragTimeRoutine;
  engine::Ref<engine::SceneObject> content;
  engine::Ref<UIContentGridLayout> layout;
  engine::Ref<GridLayoutConfig> contentGridLayoutControl;
  engine::Ref<engine::SceneObject> audiovisualTemplate;
  // The tiles by item, in the order they were made.
  std::vector<std::pair<AudioVisualPtr, engine::Ref<UISelectableButton>>> buttonsInContent;
  CustomEvent<AudioVisualPtr> AudioVisualPressed;
  static constinit inline CustomEvent<engine::SceneObject*> ContentInstantiated;

  virtual void Show(bool /*show*/) {}
  virtual void OnBeginDrag();
  virtual void OnEndDrag();
  virtual engine::Routine CountDragTime();
  virtual void DestroyContent();
  // The gallery's own cell size, when it has one, on the grid.
  virtual void SetLayout();
  virtual void DisableAllSelected();
  virtual void OnAudioVisualPressed(AudioVisualPtr /*item*/) {}

  engine::SceneObject* InstantiateAudioVisual(AudioVisualPtr item);
  UISelectableButton* GetButtonInContent(const AudioVisualPtr& item) const;
  std::vector<AudioVisualPtr> GetAudioVisuals() const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void OnTileClicked(const AudioVisualPtr& item, engine::Ref<UISelectableButton> tile);
  int dragEndFrame_ = -1;
};

}  // namespace OrvoVRPlayer::UI
