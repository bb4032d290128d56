/*
 * Hands category models to a ContentUI list and turns a tap on a tile into a static event, so
 * listeners need no reference to the list. The click listener is added in Start, apart from
 * Initialize, so refilling the list does not add another.
 */
#include "phone/galleries/categories_ui.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"

namespace OrvoMobilePlayer::UI {

void CategoriesUI::Initialize(const List<Model>& models) {
  if (auto* list = CategoryContent.Get()) list->Initialize(models);
}

void CategoriesUI::Fields(engine::FieldVisitor& v) { v.Field("CategoryContent", CategoryContent); }

void CategoriesVideosUI::Start() {
  if (auto* list = CategoryContent.Get()) {
    list->OnContentClicked.AddListener(*this, [](std::shared_ptr<Model> model) {
      engine::Log::Info("Content click");
      // A model that is no Category reaches the listeners as null.
      OnCategoryVideoSelected.Invoke(As<Category>(model));
    });
  }
}

void CategoriesVideosUI::Fields(engine::FieldVisitor& v) {
  CategoriesUI::Fields(v);
  v.Field("VideosPanel", VideosPanel);
}

void CategoriesEnvironmentsUI::Start() {
  if (auto* list = CategoryContent.Get()) {
    list->OnContentClicked.AddListener(
        *this, [](std::shared_ptr<Model> model) { OnCategoryEnvironmentSelected.Invoke(As<Category>(model)); });
  }
}

}  // namespace OrvoMobilePlayer::UI
