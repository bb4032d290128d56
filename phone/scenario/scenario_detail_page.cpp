/*
 * Loads the page's link to its ScenarioDetailUI, after the fields the base page reads.
 */
#include "phone/scenario/scenario_detail_page.h"

#include "engine/data/fields.h"

namespace OrvoMobilePlayer::UI {

void ScenarioDetailPage::Fields(engine::FieldVisitor& v) {
  MobilePaginatorPage::Fields(v);
  v.Field("scenarioDetail", scenarioDetail);
}

}  // namespace OrvoMobilePlayer::UI
