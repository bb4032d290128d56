// What a list item of the phone's generic list view offers.
#pragma once

#include <memory>

#include "foundation/custom_event.h"
#include "phone/framework/catalogue_types.h"

namespace engine {
class SceneObject;
}

namespace OrvoMobilePlayer::UI::Interfaces {

using ContentEvent = CustomEvent<std::shared_ptr<Model>>;

class IContent {
 public:
  virtual ~IContent() = default;
  virtual void Initialize(std::shared_ptr<Model> model) = 0;
  virtual ContentEvent& GetEvent() = 0;
  virtual engine::SceneObject& GetSceneObject() = 0;
  virtual std::shared_ptr<Model> GetModel() = 0;
  virtual void SetModel(std::shared_ptr<Model> model) = 0;
  virtual void Destroy() = 0;
};

}  // namespace OrvoMobilePlayer::UI::Interfaces
