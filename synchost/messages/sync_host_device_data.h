// The status record every sync device sends every 1.5 s, and how this device fills it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KestrionCommons::SyncHost::Model {

struct SyncHostDeviceData {
  std::vector<std::string> VideoList;
  bool HasVideo = true;
  std::optional<std::string> CurrentUrl;
  std::optional<std::string> NameId;
  std::optional<std::string> UniqueId;
  std::optional<std::string> Model;
  std::optional<std::string> Platform;
  std::int32_t BatteryLevel = 0;
  std::optional<std::string> BatteryStatus;
  bool IsPlaying = false;
  bool IsAwake = true;
  float DurationInMs = 0;
  float CurrentTimeInMs = 0;
  bool IsClient = true;
  float videoProgress = 0;
  bool IsPreVideo = false;
  std::optional<std::string> CurrentVideoId;

  // A fresh record of this device: user name, serial, model, platform and battery.
  static std::shared_ptr<SyncHostDeviceData> GetDeviceInfo();

  template <class S>
  static void Describe(S& s) {
    s.Field("VideoList", &SyncHostDeviceData::VideoList);
    s.Field("HasVideo", &SyncHostDeviceData::HasVideo);
    s.Field("CurrentUrl", &SyncHostDeviceData::CurrentUrl);
    s.Field("NameId", &SyncHostDeviceData::NameId);
    s.Field("UniqueId", &SyncHostDeviceData::UniqueId);
    s.Field("Model", &SyncHostDeviceData::Model);
    s.Field("Platform", &SyncHostDeviceData::Platform);
    s.Field("BatteryLevel", &SyncHostDeviceData::BatteryLevel);
    s.Field("BatteryStatus", &SyncHostDeviceData::BatteryStatus);
    s.Field("IsPlaying", &SyncHostDeviceData::IsPlaying);
    s.Field("IsAwake", &SyncHostDeviceData::IsAwake);
    s.Field("DurationInMs", &SyncHostDeviceData::DurationInMs);
    s.Field("CurrentTimeInMs", &SyncHostDeviceData::CurrentTimeInMs);
    s.Field("IsClient", &SyncHostDeviceData::IsClient);
    s.Field("videoProgress", &SyncHostDeviceData::videoProgress);
    s.Field("IsPreVideo", &SyncHostDeviceData::IsPreVideo);
    s.Field("CurrentVideoId", &SyncHostDeviceData::CurrentVideoId);
  }
};

// The battery percentage of a 0..1 level, rounded up; -1 (unknown) gives -100.
std::int32_t BatteryPercent(float level);

}  // namespace KestrionCommons::SyncHost::Model
