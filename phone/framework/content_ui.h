// The phone's generic list view: one item per model, made from a template, each click passed on.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "foundation/custom_event.h"
#include "phone/framework/icontent.h"

namespace OrvoMobilePlayer::UI {

class ContentUI : public engine::Component {
 public:
  static constinit inline CustomEvent<engine::SceneObject*> ContentInstantiated;

  engine::Ref<engine::SceneObject> ContentTemplate;
  engine::Ref<engine::SceneObject> Parent;
  Interfaces::ContentEvent OnContentClicked;

  // Destroys the previous items, makes one per model and initialises each with its model.
  void Initialize(const List<Model>& models);
  // The items of the last Initialize that still live.
  std::vector<Interfaces::IContent*> GetContent() const;
  void Cleanup();

  void Fields(engine::FieldVisitor& v) override;

 private:
  struct Created {
    Interfaces::IContent* content;
    engine::Ref<engine::Object> owner;
  };
  std::vector<Created> createdContent;
};

}  // namespace OrvoMobilePlayer::UI
