// The client's side of the network manager: the connection to the host, copies of its objects, calls.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/network_manager.h"
#include "engine/net/remote_call.h"
#include "engine/net/wire.h"

namespace engine {

// Handles the events of a remote connection, then checks the connect time-out. A host's local
// client has no transport and leaves at once; PumpServer connects it instead.
void NetworkManager::PumpClient() {
  if (!clientTransport_) return;
  const int generation = clientGeneration_;
  for (auto& event : clientTransport_->Poll()) {
    // A callback of an earlier event may have stopped or restarted the client, and the remaining
    // events then belong to the old transport.
    if (generation != clientGeneration_) return;
    // Once the connection has ended, the rest of the same batch is skipped, so data queued behind
    // a disconnect has no effect.
    if (clientEnded_ || !clientConnection_ || event.connectionId != clientConnection_->connectionId) continue;
    switch (event.kind) {
      case TransportEvent::Kind::Connected:
        // Set before the callback, because SendToServer drops messages while this is false and the
        // default callback sends two.
        clientConnected_ = true;
        OnClientConnect(clientConnection_);
        break;
      case TransportEvent::Kind::Disconnected:
        ClientLostConnection(event.error);
        break;
      case TransportEvent::Kind::Refusal:
        Refuse(*clientConnection_, event.reason);
        break;
      case TransportEvent::Kind::Data:
        OnClientMessage(event.message);
        break;
    }
  }
  // Checked again because the last event's callback may have stopped the client. A connected
  // client has no time-out here.
  if (generation != clientGeneration_ || !clientTransport_ || clientConnected_ || clientEnded_ || !clientConnection_)
    return;
  // The connect time-out runs on the engine's clock.
  const double waited = Engine::Current().realtimeSinceStartup() - connectStartedAt_;
  // Seconds are turned into milliseconds: with the default 5000, a wait of 4.9 s gives 4900 and
  // goes on, while 5.0 s ends the attempt.
  if (waited * 1000 >= connectTimeoutMs) {
    clientTransport_->Disconnect(clientConnection_->connectionId);
    ClientLostConnection(NetworkError::Timeout);
  }
}

void NetworkManager::ClientLostConnection(NetworkError error) {
  // A holder of its own is needed: either callback below may call StopClient, which resets
  // clientConnection_.
  auto connection = clientConnection_;
  connection->lastError = error;
  connection->isReady = false;
  clientConnected_ = false;
  // A connection that ended (or never came) is closed for good: nothing more is read from it.
  clientEnded_ = true;
  if (clientTransport_) clientTransport_->Disconnect(connection->connectionId);
  DestroyClientObjects();
  if (error != NetworkError::Ok) OnClientError(connection, error);
  OnClientDisconnect(connection);
}

void NetworkManager::OnClientMessage(const std::string& message) {
  const auto view = ParseMessage(message);
  if (!view) return Refuse(*clientConnection_, "a malformed message was dropped");
  switch (view->type) {
    case MsgType::Rpc:
      return OnRpc(std::string(view->body));
    case MsgType::ObjectSpawn:
      return OnSpawn(std::string(view->body));
    case MsgType::ObjectDestroy:
      return OnUnspawn(std::string(view->body));
    case MsgType::NotReady:
      if (!view->body.empty()) return Refuse(*clientConnection_, "a malformed not-ready message was dropped");
      clientConnection_->isReady = false;
      return OnClientNotReady(clientConnection_);
    // The lookup only serves to name the command in the log; its handler is not run.
    case MsgType::Command: {
      const auto call = DecodeRemoteCall(MsgType::Command, view->body);
      const NetworkIdentity* target = call ? FindObject(call->netId) : nullptr;
      const auto* entry = target ? FindCallOn(*target, MsgType::Command, call->callId) : nullptr;
      if (entry) {
        Log::Warning("Command " + entry->name + " called on client.");
      } else {
        Refuse(*clientConnection_, "a command, which a client does not take, was dropped");
      }
      return;
    }
    default:
      return Refuse(*clientConnection_, "a message of the type " + std::to_string(view->type) +
                                            ", which a client does not take, was dropped");
  }
}

void NetworkManager::OnRpc(const std::string& body) {
  const auto call = DecodeRemoteCall(MsgType::Rpc, body);
  if (!call) return Refuse(*clientConnection_, "a malformed client call was dropped");
  NetworkIdentity* target = FindObject(call->netId);
  if (!target) {
    return Refuse(*clientConnection_,
                  "a client call for the unknown object " + std::to_string(call->netId) + " was dropped");
  }
  const auto* entry = FindCallOn(*target, MsgType::Rpc, call->callId);
  if (!entry) return Refuse(*clientConnection_, "an unknown client call was dropped");
  // Copied so that the handler survives if the call removes its own entry.
  auto handler = entry->handler;
  if (handler) handler(call->argument);
}

void NetworkManager::OnSpawn(const std::string& body) {
  NetworkReader reader(body);
  const auto netId = reader.ReadPackedUInt32();
  const auto own = reader.ReadByte();
  // The body must be exactly a non-zero id and an ownership byte of 0 or 1; missing or extra bytes
  // refuse the whole message.
  if (!netId || !own || !reader.AtEnd() || *netId == 0 || *own > 1) {
    return Refuse(*clientConnection_, "a malformed spawn message was dropped");
  }
  // The first copy stays. This also happens when the host readies a connection again, since
  // SetClientReady sends every object anew.
  if (clientObjects_.count(*netId))
    return Refuse(*clientConnection_, "a second spawn of object " + std::to_string(*netId) + " was dropped");
  SceneObject* copy = MakeCopy();
  if (!copy) return;
  auto* identity = copy->GetComponent<NetworkIdentity>();
  // Identity and table entry are filled in before SetActive, so they are in place when the object
  // is activated.
  identity->netId_ = *netId;
  identity->isClient_ = true;
  identity->isLocalPlayer_ = *own == 1;
  identity->manager_ = Ref<NetworkManager>(this);
  clientObjects_[*netId] = Ref<NetworkIdentity>(identity);
  copy->SetActive(true);
}

void NetworkManager::OnUnspawn(const std::string& body) {
  NetworkReader reader(body);
  const auto netId = reader.ReadPackedUInt32();
  if (!netId || !reader.AtEnd()) return Refuse(*clientConnection_, "a malformed destroy message was dropped");
  const auto found = clientObjects_.find(*netId);
  if (found == clientObjects_.end()) {
    return Refuse(*clientConnection_,
                  "a destroy message for the unknown object " + std::to_string(*netId) + " was dropped");
  }
  // The reference is taken out before the erase makes the iterator invalid. With the entry gone,
  // the later Forget finds nothing to remove.
  auto identity = found->second;
  clientObjects_.erase(found);
  if (identity) Destroy(identity->sceneObject());
}

// On a host the message is handled before this returns, callbacks included. A remote client's
// message is dropped silently until the connection is up.
void NetworkManager::SendToServer(const std::string& message) {
  if (localClient_) {
    if (serverActive_ && localConnection_) OnServerMessage(localConnection_, message);
    return;
  }
  if (clientTransport_ && clientConnected_) clientTransport_->Send(clientConnection_->connectionId, 0, message);
}

void NetworkManager::DestroyClientObjects() {
  // Emptied first for the same reason as in StopServer: Forget must not erase from the map being
  // walked.
  auto objects = std::move(clientObjects_);
  clientObjects_.clear();
  for (auto& [netId, identity] : objects) {
    if (identity) Destroy(identity->sceneObject());
  }
}

}  // namespace engine
