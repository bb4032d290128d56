/*
 * Builds a command record and writes it as JSON text for the network.
 */
#include "synchost/messages/sync_host_commands.h"

#include "backend/json/schema.h"

namespace Json = KestrionCommons::Firebase::Json;

std::string SyncMethodData::ToJson() const {
  Json::Value out = Json::Value::object();
  // An unset command or video is written as null, so the key is present either way.
  out["command"] = command ? Json::Value(*command) : Json::Value(nullptr);
  out["video"] = video ? Json::ToValue(*video, Json::WriteMode::Stored) : Json::Value(nullptr);
  out["selectedIds"] = selectedIds;
  out["frame"] = Json::WriteFloat(frame);
  return Json::Dump(out);
}

namespace KestrionCommons::SyncHost {

// The ids and the video are moved from the parameters into a new record, which the caller then
// shares.
std::shared_ptr<SyncMethodData> SyncHostCommands::GetCommand(
    const std::string& key, std::vector<std::string> ids,
    std::shared_ptr<KestrionCommons::Firebase::Model::Video> data, float frame) {
  auto record = std::make_shared<SyncMethodData>();
  record->command = key;
  record->video = std::move(data);
  record->selectedIds = std::move(ids);
  record->frame = frame;
  return record;
}

}  // namespace KestrionCommons::SyncHost
