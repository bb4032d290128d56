// The LAN layer's errors, channel kinds and connection configuration.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

enum class NetworkError { Ok, WrongHost, Timeout, Refused, NoResources, BadMessage, ConnectionLost };
const char* NetworkErrorName(NetworkError error);

// Both kinds travel on the connection's one TCP stream: a reliable channel queues every message in
// order, an unreliable one drops what would wait behind a backlog.
enum class ChannelQos { ReliableSequenced, Unreliable };

struct ConnectionConfig {
  std::vector<ChannelQos> channels{ChannelQos::ReliableSequenced, ChannelQos::Unreliable};
  // Header and body; a larger message is refused on both sides.
  std::size_t maxMessageSize = 16 * 1024;
  // Bytes queued for sending beyond which unreliable messages are dropped.
  std::size_t unreliableBacklog = 64 * 1024;
};

}  // namespace engine
