// The base of the phone's list tiles: the item it shows and its click event.
#pragma once

#include "engine/core/component.h"
#include "phone/framework/icontent.h"

namespace OrvoMobilePlayer::UI {

class CustomButton : public engine::Component, public Interfaces::IContent {
 public:
  Interfaces::ContentEvent OnClicked;
  std::shared_ptr<Model> CurrentModel;

  void SetModel(std::shared_ptr<Model> model) override { CurrentModel = std::move(model); }
  std::shared_ptr<Model> GetModel() override { return CurrentModel; }
  Interfaces::ContentEvent& GetEvent() override { return OnClicked; }
  void Initialize(std::shared_ptr<Model> model) override { CurrentModel = std::move(model); }
  void Destroy() override {}
  engine::SceneObject& GetSceneObject() final { return sceneObject(); }
};

}  // namespace OrvoMobilePlayer::UI
