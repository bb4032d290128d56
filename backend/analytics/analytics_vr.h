#pragma once

#include <memory>
#include <string>

#include "backend/analytics/analytics_client.h"
#include "backend/analytics/analytics_model.h"
#include "backend/model/experience.h"
#include "backend/model/image360.h"
#include "backend/model/video.h"

namespace KestrionCommons::Analytics {

// The reporting point of the system: one custom event per call, its own parameters first, then the
// five common ones, sent through the analytics client.
class VrAnalytics {
 public:
  static void OnAuth(const std::string& email);
  static void OnLogIn(const std::string& email);
  static void OnGuestAccess();
  static void OnVideoPlayed(const std::shared_ptr<Firebase::Model::Video>& video);
  static void OnImage360Played(const std::shared_ptr<Firebase::Model::Image360>& image);
  static void OnExperiencePlayed(const std::shared_ptr<Firebase::Model::Experience>& scenario);
  static void OnExperienceActivityDone(const std::shared_ptr<Model::ScenarioActivityEntry>& entry);
  static void OnExperienceGameCompleted(const std::shared_ptr<Model::ScenarioCompletedEntry>& entry);

  // The event as it is sent, common parameters included (what the calls above send).
  static AnalyticsEvent WithCommonParameters(AnalyticsEvent event);
};

}  // namespace KestrionCommons::Analytics
