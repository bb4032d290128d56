// The category lists of the two category galleries; a tapped tile's category is raised as a static event.
#pragma once

#include "engine/core/component.h"
#include "phone/framework/content_ui.h"

namespace OrvoMobilePlayer::UI {

class CategoriesUI : public engine::Component {
 public:
  engine::Ref<ContentUI> CategoryContent;

  virtual void Initialize(const List<Model>& models);
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override = 0;
};

class CategoriesVideosUI : public CategoriesUI {
 public:
  static constinit inline CustomEvent<std::shared_ptr<Category>> OnCategoryVideoSelected;
  engine::Ref<engine::SceneObject> VideosPanel;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

class CategoriesEnvironmentsUI : public CategoriesUI {
 public:
  static constinit inline CustomEvent<std::shared_ptr<Category>> OnCategoryEnvironmentSelected;

 protected:
  void Start() override;
};

}  // namespace OrvoMobilePlayer::UI
