/*
 * Turns one broadcast into a room record: ipAddress is the sender's text after its last colon,
 * port comes from the data's last part, and data is rebuilt from both.
 */
#include "synchost/rooms/sync_host_network_room.h"

#include <charconv>

namespace KestrionCommons::SyncHost::Model {
namespace {

std::string AfterLastColon(const std::string& text) {
  const auto colon = text.rfind(':');
  return colon == std::string::npos ? text : text.substr(colon + 1);
}

}  // namespace

SyncHostNetworkRoom::SyncHostNetworkRoom(std::string from, const std::string& broadcastData)
    : fromAddress(std::move(from)), ipAddress(AfterLastColon(fromAddress)) {
  const std::string portText = AfterLastColon(broadcastData);
  std::int32_t parsed = 0;
  const auto* end = portText.data() + portText.size();
  const auto [last, error] = std::from_chars(portText.data(), end, parsed);
  // The number must fill the whole text: 77x parses as 77 but stops at the x, so port becomes 0,
  // as for empty or overflowing text.
  port = (error == std::errc() && last == end) ? parsed : 0;
  data = kDataPrefix + ":" + ipAddress + ":" + std::to_string(port);
}

}  // namespace KestrionCommons::SyncHost::Model
