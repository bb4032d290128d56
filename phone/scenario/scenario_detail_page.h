// The scenario detail page's adapter: hands the hub's experience to the page's logic.
#pragma once

#include "phone/framework/mobile_paginator_page.h"
#include "phone/scenario/scenario_detail_ui.h"

namespace OrvoMobilePlayer::UI {

class ScenarioDetailPage : public MobilePaginatorPage {
 public:
  engine::Ref<ScenarioDetailUI> scenarioDetail;

  using MobilePaginatorPage::InitPage;
  void InitPage(const std::shared_ptr<Experience>& experience) override {
    if (auto* detail = scenarioDetail.Get()) detail->SetScenario(experience);
  }

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace OrvoMobilePlayer::UI
