#pragma once

#include <string>

#include "engine/core/component.h"

namespace KestrionCommons::Analytics {

// The engine-analytics name of a video play.
struct EngineCustomAnalytics {
  static inline const std::string VIDEO_PLAY_EVENT_KEY = "PLAY_VIDEO";
};

// The older reporter: three events to the engine's analytics, each a name and a map of parameters.
class EventsManager : public engine::Component {
 public:
  static inline const std::string VIDEO_PLAY_EVENT_KEY = "PLAY_VIDEO";
  static inline const std::string VIDEO_DOWNLOAD_EVENT_KEY = "DOWNLOAD_VIDEO";
  static inline const std::string APP_START_KEY = "APP_START";
  static inline const std::string DEVICE_TYPE = "DEVICE_TYPE";
  static inline const std::string DEVICE_MODEL = "DEVICE_MODEL";
  static inline const std::string DEVICE_NAME = "DEVICE_NAME";
  static inline const std::string DEVICE_UNIQUE_ID = "DEVICE_UNIQUE_ID";
  static inline const std::string USER_KEY = "USER";

  // The latest one created.
  static inline engine::Ref<EventsManager> Instance;

  void FirstEventLog();
  void LogVideoPlay(const std::string& title, const std::string& url, bool isHd);
  void LogDownload(const std::string& title, const std::string& url, bool isHd, bool success);

 protected:
  void Awake() override { Instance = engine::Ref<EventsManager>(this); }
};

}  // namespace KestrionCommons::Analytics
