/*
 * Turns network text into typed records, or into a null pointer with the reason in the error text.
 * Both readers go through ParseObject, which checks size and nesting before it parses and then
 * insists on an object. A status record is converted as a whole and its positions are corrected
 * afterwards; a command is picked apart member by member, so members it does not look for are
 * ignored.
 */
#include "synchost/messages/sync_record_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "backend/json/schema.h"

namespace KestrionCommons::SyncHost {
namespace {

namespace Json = KestrionCommons::Firebase::Json;
using Model::SyncHostDeviceData;

// Nesting depth of the text's arrays and objects, counted before parsing so that a deep text never
// reaches the recursive parser.
int Depth(std::string_view text) {
  // Brackets inside strings do not count: {"a":"[["} has depth 1, while {"a":[[1]]} has depth 3.
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that an escaped quote does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Size is checked before depth, so the scan in Depth covers at most 8192 bytes; a text of exactly
// that size still passes.
bool WithinCaps(std::string_view text, std::string& error) {
  if (text.empty()) {
    error = "the text is empty";
  } else if (text.size() > kMaxSyncTextSize) {
    error = "the text is over " + std::to_string(kMaxSyncTextSize) + " bytes";
  } else if (Depth(text) > kMaxSyncJsonDepth) {
    error = "the text nests deeper than " + std::to_string(kMaxSyncJsonDepth) + " levels";
  } else {
    return true;
  }
  return false;
}

// A finite position held at 0 or more; false for NaN and the infinities.
bool Position(float& value) {
  // This check must come first: std::max(NaN, 0.0f) returns NaN, so the next line alone would let
  // it through.
  if (!std::isfinite(value)) return false;
  value = std::max(value, 0.0f);
  return true;
}

std::optional<Json::Value> ParseObject(std::string_view text, std::string& error) {
  if (!WithinCaps(text, error)) return std::nullopt;
  std::string parseError;
  auto json = Json::Parse(text, parseError);
  if (!json) {
    error = "the text is not JSON";
  } else if (!json->is_object()) {
    error = "the text is not a JSON object";
  } else {
    return json;
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<SyncHostDeviceData> ReadDeviceData(std::string_view text, std::string& error) {
  auto json = ParseObject(text, error);
  if (!json) return nullptr;
  auto parsed = Json::FromValue<SyncHostDeviceData>(std::move(*json));
  if (parsed.failed() || !parsed.value) {
    error = "a member has the wrong type";
    return nullptr;
  }
  auto data = std::make_shared<SyncHostDeviceData>(std::move(*parsed.value));
  if (!Position(data->CurrentTimeInMs) || !Position(data->videoProgress) || !Position(data->DurationInMs)) {
    error = "a position is not a finite number";
    return nullptr;
  }
  // Progress is a percentage and has an upper bound as well, so 400 becomes 100; the two times
  // have none.
  data->videoProgress = std::min(data->videoProgress, 100.0f);
  return data;
}

// Stops at the first missing or mistyped member. A returned record therefore has a command, a
// video with an id and a list of device ids, which may be empty.
std::shared_ptr<SyncMethodData> ReadMethodData(std::string_view text, std::string& error) {
  auto json = ParseObject(text, error);
  if (!json) return nullptr;
  const Json::Value& object = *json;
  auto record = std::make_shared<SyncMethodData>();

  const auto command = object.find("command");
  if (command == object.end() || !command->is_string()) {
    error = "the command has no name";
    return nullptr;
  }
  record->command = command->get<std::string>();

  const auto ids = object.find("selectedIds");
  if (ids == object.end() || !ids->is_array()) {
    error = "the command names no devices";
    return nullptr;
  }
  for (const auto& id : *ids) {
    if (!id.is_string()) {
      error = "a device id is not a text";
      return nullptr;
    }
    record->selectedIds.push_back(id.get<std::string>());
  }

  // Only the id: addresses come from this device's own catalogue, never from the network.
  const auto video = object.find("video");
  if (video == object.end() || !video->is_object()) {
    error = "the command has no video";
    return nullptr;
  }
  const auto id = video->find("id");
  if (id == video->end() || !id->is_string()) {
    error = "the command's video has no id";
    return nullptr;
  }
  record->video = std::make_shared<KestrionCommons::Firebase::Model::Video>();
  record->video->id = id->get<std::string>();

  if (const auto frame = object.find("frame"); frame != object.end() && !frame->is_null()) {
    // A frame of another type becomes NaN, so that the one check below refuses it too. A missing
    // or null frame is allowed and leaves the record's default.
    const double value = frame->is_number() ? frame->get<double>() : std::numeric_limits<double>::quiet_NaN();
    // A value beyond the float range would become infinite on the way to the player.
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) {
      error = "the frame is not a finite number";
      return nullptr;
    }
    // The cast comes after the range check, so the value fits a float; -50 becomes 0.
    record->frame = std::max(static_cast<float>(value), 0.0f);
  }
  return record;
}

}  // namespace KestrionCommons::SyncHost
