/*
 * Keeps a behaviour's remote calls in one list and hands outgoing ones to the manager, which does
 * the delivery. A call has to be registered in the matching direction before it is sent: both send
 * methods look it up first, and drop the request with a log line when the id, the manager or the
 * needed role is absent.
 */
#include "engine/net/network_behaviour.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/net/network_manager.h"
#include "engine/net/wire.h"

namespace engine {

// Type and id must both match, so a command and an RPC may share an id. Among duplicates the first
// registered wins. A later registration can reallocate calls_ and leave the returned pointer
// dangling.
const NetworkBehaviour::Call* NetworkBehaviour::FindCall(std::uint16_t type, std::uint32_t id) const {
  for (const Call& call : calls_) {
    if (call.type == type && call.id == id) return &call;
  }
  return nullptr;
}

bool NetworkBehaviour::isLocalPlayer() const {
  const auto* own = identity();
  return own && own->isLocalPlayer();
}

void NetworkBehaviour::RegisterCommand(std::uint32_t id, std::string name, Handler handler) {
  calls_.push_back({MsgType::Command, id, std::move(name), std::move(handler)});
}

void NetworkBehaviour::RegisterRpc(std::uint32_t id, std::string name, Handler handler) {
  calls_.push_back({MsgType::Rpc, id, std::move(name), std::move(handler)});
}

void NetworkBehaviour::SendCommand(std::uint32_t id, const std::string& argument) {
  const Call* call = FindCall(MsgType::Command, id);
  if (!call) {
    Log::Error("No command with the id " + std::to_string(id) + " on " + ToString());
    return;
  }
  NetworkIdentity* own = identity();
  NetworkManager* manager = own ? own->manager() : nullptr;
  // An object without an identity or a manager also ends here, whatever the log line says.
  if (!manager || !manager->IsClientActive()) {
    Log::Warning("Command function " + call->name + " called on server.");
    return;
  }
  manager->SendCommandFrom(*own, *call, argument);
}

void NetworkBehaviour::SendRpc(std::uint32_t id, const std::string& argument) {
  const Call* call = FindCall(MsgType::Rpc, id);
  if (!call) {
    Log::Error("No client call with the id " + std::to_string(id) + " on " + ToString());
    return;
  }
  NetworkIdentity* own = identity();
  NetworkManager* manager = own ? own->manager() : nullptr;
  if (!manager || !manager->IsServerActive()) {
    Log::Warning("RPC Function " + call->name + " called on client.");
    return;
  }
  manager->SendRpcFrom(*own, *call, argument);
}

}  // namespace engine
