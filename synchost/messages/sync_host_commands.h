// The command record the host sends to the devices it names, and the command names.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/model/video.h"

struct SyncMethodData {
  std::optional<std::string> command;
  std::shared_ptr<KestrionCommons::Firebase::Model::Video> video;
  std::vector<std::string> selectedIds;
  float frame = 0;

  // Members in field order; the video in its stored form (no storage look-ups while writing).
  std::string ToJson() const;
};

namespace KestrionCommons::SyncHost {

class SyncHostCommands {
 public:
  static inline const std::string COMMAND_SET_RESET = "command_set_reset";
  static inline const std::string COMMAND_SET_FRAME = "command_set_frame";
  static inline const std::string COMMAND_SET_FRAME_DEVICE = "command_set_frame_device";
  static inline const std::string COMMAND_SET_QUIZ_ON = "command_set_quiz_on";
  static inline const std::string COMMAND_SET_QUIZ_OFF = "command_set_quiz_off";
  static inline const std::string COMMAND_UPDATE_URL = "command_update_url";
  static inline const std::string COMMAND_PLAY = "command_play";
  static inline const std::string COMMAND_STOP = "command_stop";
  static inline const std::string COMMAND_PAUSE = "command_pause";
  static inline const std::string COMMAND_RESUME = "command_resume";

  static std::shared_ptr<SyncMethodData> GetCommand(const std::string& key, std::vector<std::string> ids,
                                                    std::shared_ptr<KestrionCommons::Firebase::Model::Video> data,
                                                    float frame);
};

}  // namespace KestrionCommons::SyncHost
