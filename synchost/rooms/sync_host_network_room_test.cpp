/*
 * Feeds a table of sender addresses and broadcast texts to the room constructor and checks every
 * field of the result, the rebuilt data text included.
 */
#include "synchost/rooms/sync_host_network_room.h"

#include <gtest/gtest.h>

#include <vector>

namespace KestrionCommons::SyncHost::Model {
namespace {

TEST(SyncHostNetworkRoom, ReadsTheAddressAndPortAsTheBroadcastGivesThem) {
  struct Case {
    std::string from, data, ip;
    std::int32_t port;
  };
  const std::vector<Case> cases{
      {"192.168.1.20", "NetworkManager:192.168.1.20:7777", "192.168.1.20", 7777},
      {"::ffff:10.0.0.5", "LanHost:7777", "10.0.0.5", 7777},
      {"10.0.0.5", "LanHost:port", "10.0.0.5", 0},
      {"10.0.0.5", "LanHost:77x", "10.0.0.5", 0},
      {"10.0.0.5", "", "10.0.0.5", 0},
  };
  for (const auto& c : cases) {
    const SyncHostNetworkRoom room(c.from, c.data);
    EXPECT_EQ(room.fromAddress, c.from);
    EXPECT_EQ(room.ipAddress, c.ip) << c.from;
    EXPECT_EQ(room.port, c.port) << c.data;
    EXPECT_EQ(room.name, "Local");
    EXPECT_EQ(room.data, "NetworkManager:" + c.ip + ":" + std::to_string(c.port));
  }
}

}  // namespace
}  // namespace KestrionCommons::SyncHost::Model
