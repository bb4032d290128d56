/*
 * Shows or hides a page by switching its root panel on or off; without a panel nothing is
 * switched, though ShowPage still logs the page type's name.
 */
#include "phone/framework/mobile_paginator_page.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"

namespace OrvoMobilePlayer::UI {

void MobilePaginatorPage::ShowPage() {
  if (auto* panel = MainUITabPanel.Get()) panel->SetActive(true);
  engine::Log::Info("show " + PanelTypeName(pageType));
}

void MobilePaginatorPage::HidePage() {
  if (auto* panel = MainUITabPanel.Get()) panel->SetActive(false);
}

void MobilePaginatorPage::Fields(engine::FieldVisitor& v) {
  v.Field("MainUITabPanel", MainUITabPanel);
  v.Field("pageType", pageType);
}

}  // namespace OrvoMobilePlayer::UI
