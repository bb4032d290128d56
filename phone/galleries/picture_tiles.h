// The category tile and the 360-image or scenario tile: a picture and a title that report a tap once
// their press animation has ended.
#pragma once

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "phone/framework/custom_button.h"
#include "playback/ui_kit/widget_animated_buttons.h"

namespace OrvoMobilePlayer::UI {

class PictureTile : public CustomButton {
 public:
  engine::Ref<engine::Image> Thumbnail;
  engine::Ref<AnimButtonBehaviour> anim;
  engine::Ref<engine::SceneObject> loader;

  void Initialize(std::shared_ptr<Model> model) override;
  void Destroy() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  // The item the tile accepts; the title shown.
  virtual std::shared_ptr<AudioVisual> Accept(const std::shared_ptr<Model>& model) const = 0;
  virtual void ShowTitle(const std::string& title) = 0;

 private:
  void OnAnimationFinished(AnimButtonBehaviour* button);
};

class MobileCategoryButton : public PictureTile {
 public:
  engine::Ref<engine::TextGraphic> Title;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  std::shared_ptr<AudioVisual> Accept(const std::shared_ptr<Model>& model) const override { return As<Category>(model); }
  void ShowTitle(const std::string& title) override;
};

class MobileEnvironmentButton : public PictureTile {
 public:
  engine::Ref<engine::TextGraphic> title;
  engine::Ref<engine::SceneObject> Draft;

  void showdraft(bool show);
  void Fields(engine::FieldVisitor& v) override;

 protected:
  std::shared_ptr<AudioVisual> Accept(const std::shared_ptr<Model>& model) const override { return As<AudioVisual>(model); }
  void ShowTitle(const std::string& text) override;
};

}  // namespace OrvoMobilePlayer::UI
