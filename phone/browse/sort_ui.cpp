/*
 * Runs the sort sheet, whose toggles are themselves the stored choice. A gallery's fill gets its
 * order from CurrentOption, and the hub's page changes keep currentpagetype up to date, so that
 * Done knows which gallery to fill again. The sheet enters itself in instance on Awake, and
 * CurrentOption needs that to find the toggles.
 */
#include "phone/browse/sort_ui.h"

#include "engine/data/fields.h"
#include "phone/framework/mobile_paginator_page.h"
#include "phone/framework/widgets.h"
#include "phone/hub/video_player_ui_manager.h"

namespace OrvoMobilePlayer::UI {

void SortUI::Awake() { instance = engine::Ref<SortUI>(this); }

void SortUI::Start() {
  OnClick(Done, *this, [this] { SortConfirm(); });
  OnClick(Cancel, *this, [this] { CancelConfirm(); });
  if (auto* hub = VideoPlayerUIManager.Get()) hub->OnPageChanged.AddListener(this, &SortUI::OnPageChanged);
}

SortOption SortUI::CurrentOption() {
  const SortUI* sheet = instance.Get();
  if (sheet == nullptr) return SortOption::None;
  const std::pair<const engine::Ref<engine::Toggle>*, SortOption> order[] = {
      {&sheet->SortByTitleAsc, SortOption::TitleAscending},
      {&sheet->SortByTitleDes, SortOption::TitleDescending},
      {&sheet->SortByLastModifiedAsc, SortOption::LastModifiedAscending},
      {&sheet->SortByLastModifiedeDes, SortOption::LastModifiedDescending},
      {&sheet->SortByViews, SortOption::Views}};
  for (const auto& [toggle, option] : order) {
    // A reference without a toggle is passed over like one that is off.
    if (const auto* t = toggle->Get(); t != nullptr && t->isOn()) return option;
  }
  return SortOption::None;
}

void SortUI::OpenAnimation() {
  SetShown(SortTab, true);
  isSortPageOpen = true;
}

void SortUI::CloseAnimation() {
  SetShown(SortTab, false);
  isSortPageOpen = false;
}

void SortUI::SortConfirm() {
  reloadpage();
  CloseAnimation();
}

// Skips the refill but leaves the toggles as tapped, so the list on screen stays and the next fill
// uses the new choice.
void SortUI::CancelConfirm() { CloseAnimation(); }

void SortUI::OnPageChanged(Ipage* page) {
  // A page of another kind, or null, leaves the last type in place.
  if (auto* phonePage = dynamic_cast<MobilePaginatorPage*>(page)) {
    currentpagetype = static_cast<int>(phonePage->pageType);
  }
}

void SortUI::reloadpage() {
  auto* hub = VideoPlayerUIManager.Get();
  if (hub == nullptr) return;
  // Pages inside a category are filled again by repeating the hub's selection with
  // currentCategory, while the two top galleries get a fresh list through InitPage. Other types
  // are left as they are.
  switch (static_cast<PanelType>(currentpagetype)) {
    case PanelType::CategoryVideoGallery:
      if (auto* page = hub->GetByType(PanelType::CategoryVideoGallery)) page->InitPage(hub->GetCategoriesWithVideos());
      break;
    case PanelType::VideosInCategoryGallery: hub->OnCategoryVideoSelected(hub->currentCategory); break;
    case PanelType::ScenarioGallery:
      if (auto* page = hub->GetByType(PanelType::ScenarioGallery)) page->InitPage(hub->GetScenarios());
      break;
    case PanelType::EnvironmentsInCategoryGallery: hub->OnCategoryEnvironmentSelected(hub->currentCategory); break;
    default: break;
  }
}

void SortUI::Fields(engine::FieldVisitor& v) {
  v.Field("Done", Done);
  v.Field("Cancel", Cancel);
  v.Field("SortByTitleAsc", SortByTitleAsc);
  v.Field("SortByTitleDes", SortByTitleDes);
  v.Field("SortByLastModifiedAsc", SortByLastModifiedAsc);
  v.Field("SortByLastModifiedeDes", SortByLastModifiedeDes);
  v.Field("SortByViews", SortByViews);
  v.Field("SortTab", SortTab);
  v.Field("VideoPlayerUIManager", VideoPlayerUIManager);
  v.Field("OnBack", OnBack);
}

}  // namespace OrvoMobilePlayer::UI
