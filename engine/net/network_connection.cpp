/*
 * Puts "local" where a socket connection shows its address, as in "connection(0) local".
 */
#include "engine/net/network_connection.h"

namespace engine {

std::string NetworkConnection::ToString() const {
  return "connection(" + std::to_string(connectionId) + ") " + (isLocal ? std::string("local") : address);
}

}  // namespace engine
