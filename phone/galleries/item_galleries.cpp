/*
 * Fills the pages for 360 images, scenarios and the videos of one category. The first two sort
 * their items into a ContentUI list and report a tap through a static event of the page class; the
 * video page passes its data on to a VideosUI, which does the same work there.
 */
#include "phone/galleries/item_galleries.h"

#include "engine/data/fields.h"
#include "phone/browse/sort_ui.h"
#include "phone/framework/widgets.h"

namespace OrvoMobilePlayer::UI {

void EnvironmentsGallery::Start() {
  // A list set in the scene data takes precedence; only without one is the component looked up.
  // InitPage returns early as long as there is no list.
  if (!EnvironmentsContent) EnvironmentsContent = engine::Ref<ContentUI>(GetComponent<ContentUI>());
}

List<Image360> EnvironmentsGallery::SortType(const List<Image360>& images) { return SortUI::SortType(images); }

void EnvironmentsGallery::InitPage(const List<Image360>& images, const std::shared_ptr<Category>& category) {
  if (category) {
    SetText(categoryTitle, category->title.value_or(""));
    LoadPicture(category->ThumbnailUrl(), thumb);
  }
  // The overload without a category does the list work, so both entry points bind taps in the same
  // way.
  InitPage(images);
}

void EnvironmentsGallery::InitPage(const List<Image360>& images) {
  auto* list = EnvironmentsContent.Get();
  if (list == nullptr) return;
  const auto sorted = SortType(images);
  // The page can be filled repeatedly, and dropping the earlier listener keeps one tap to one
  // event.
  list->OnContentClicked.RemoveAllListeners();
  list->Initialize(GetModels(sorted));
  // The listener captures nothing of the page, and a model that is no Image360 is passed on as
  // null.
  list->OnContentClicked.AddListener(
      *this, [](std::shared_ptr<Model> model) { EnvironmentSelected.Invoke(As<Image360>(model)); });
}

void EnvironmentsGallery::Fields(engine::FieldVisitor& v) {
  MobilePaginatorPage::Fields(v);
  v.Field("EnvironmentsContent", EnvironmentsContent);
  v.Field("categoryTitle", categoryTitle);
  v.Field("thumb", thumb);
}

void ScenarioGallery::Start() {
  if (!ScenariosContent) ScenariosContent = engine::Ref<ContentUI>(GetComponent<ContentUI>());
}

List<Experience> ScenarioGallery::SortType(const List<Experience>& experiences) {
  return SortUI::SortType(experiences);
}

void ScenarioGallery::InitPage(const List<Experience>& experiences) {
  auto* list = ScenariosContent.Get();
  if (list == nullptr) return;
  const auto sorted = SortType(experiences);
  // The old listener goes before the new one is added; otherwise a second InitPage would raise
  // ScenarioSelected twice for one tap.
  list->OnContentClicked.RemoveAllListeners();
  list->Initialize(GetModels(sorted));
  list->OnContentClicked.AddListener(
      *this, [](std::shared_ptr<Model> model) { ScenarioSelected.Invoke(As<Experience>(model)); });
}

void ScenarioGallery::Fields(engine::FieldVisitor& v) {
  MobilePaginatorPage::Fields(v);
  v.Field("ScenariosContent", ScenariosContent);
}

void CategoryVideosPage::Awake() { SetShown(MainUITabPanel, false); }

void CategoryVideosPage::InitPage(const List<Video>& videos, const std::shared_ptr<Category>& category) {
  // Within this class the name VideosUI means the member, not the type, which is why its
  // declaration spells out the namespace.
  if (auto* list = VideosUI.Get()) list->Initialize(videos, category);
}

void CategoryVideosPage::Fields(engine::FieldVisitor& v) {
  MobilePaginatorPage::Fields(v);
  v.Field("VideosUI", VideosUI);
}

}  // namespace OrvoMobilePlayer::UI
