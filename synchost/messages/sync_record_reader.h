// Reads status and command texts that came over the network, refusing what no honest device sends.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "synchost/messages/sync_host_commands.h"
#include "synchost/messages/sync_host_device_data.h"

namespace KestrionCommons::SyncHost {

// Honest records are a few hundred bytes and three levels deep.
constexpr std::size_t kMaxSyncTextSize = 8 * 1024;
constexpr int kMaxSyncJsonDepth = 8;

// The record, or empty with the reason in `error`. Positions must be finite and are held at 0 or
// more; a command keeps only its video's id.
std::shared_ptr<Model::SyncHostDeviceData> ReadDeviceData(std::string_view text, std::string& error);
std::shared_ptr<SyncMethodData> ReadMethodData(std::string_view text, std::string& error);

}  // namespace KestrionCommons::SyncHost
