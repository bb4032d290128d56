// The host's side of the network manager: connections, readiness, device objects and commands.
#include <cstdio>

#include "engine/core/log.h"
#include "engine/net/network_manager.h"
#include "engine/net/remote_call.h"
#include "engine/net/wire.h"

namespace engine {
namespace {

// Gives eight digits with leading zeros, so 255 becomes 0x000000FF. That takes 11 characters with
// the terminator, which fits the buffer.
std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

}  // namespace

// Connects the local client if that is due, then handles the transport's events. Each callback may
// stop the host, so the generation taken here is compared again before going on.
void NetworkManager::PumpServer() {
  const int generation = serverGeneration_;
  if (localConnectPending_ && serverActive_) {
    // Cleared before the callbacks, so the local connect is reported once per start.
    localConnectPending_ = false;
    // A holder of its own, since StopServer resets localConnection_ and the callback may call it.
    auto local = localConnection_;
    OnServerConnect(local);
    if (generation != serverGeneration_) return;
    // OnServerConnect may have stopped only the client, which leaves the server's generation
    // unchanged; the client must then not be told that it connected.
    if (localClient_ && clientConnection_ == local) {
      clientConnected_ = true;
      OnClientConnect(local);
    }
  }
  if (!serverTransport_ || generation != serverGeneration_) return;
  for (auto& event : serverTransport_->Poll()) {
    if (generation != serverGeneration_) return;
    const auto found = connections_.find(event.connectionId);
    // This is a copy, not a reference into the map, because ServerLostConnection erases the entry
    // and goes on using the connection.
    const ConnectionPtr connection = found == connections_.end() ? nullptr : found->second;
    switch (event.kind) {
      case TransportEvent::Kind::Connected: {
        auto made = std::make_shared<NetworkConnection>();
        made->connectionId = event.connectionId;
        made->address = event.address;
        // Entered in the table before the callback, so code there already finds it through
        // connections().
        connections_[event.connectionId] = made;
        OnServerConnect(made);
        break;
      }
      case TransportEvent::Kind::Disconnected:
        if (connection) ServerLostConnection(connection, event.error);
        break;
      case TransportEvent::Kind::Refusal:
        if (connection) {
          Refuse(*connection, event.reason);
        } else {
          Log::Warning(event.reason);
        }
        break;
      case TransportEvent::Kind::Data:
        if (connection) OnServerMessage(connection, event.message);
        break;
    }
  }
}

// The connection leaves the table before the callbacks run, so the destroy messages for its
// objects go only to the connections that remain.
void NetworkManager::ServerLostConnection(const ConnectionPtr& connection, NetworkError error) {
  connection->lastError = error;
  connection->isReady = false;
  connections_.erase(connection->connectionId);
  if (error != NetworkError::Ok) OnServerError(connection, error);
  // The default callback already destroys the connection's objects; the call after it then finds
  // an empty list and does nothing.
  OnServerDisconnect(connection);
  // Whatever the callback did, a connection that is gone owns nothing any more.
  DestroyPlayersForConnection(connection);
}

void NetworkManager::OnServerMessage(const ConnectionPtr& connection, const std::string& message) {
  const auto view = ParseMessage(message);
  if (!view) return Refuse(*connection, "a malformed message was dropped");
  switch (view->type) {
    case MsgType::Ready:
      if (!view->body.empty()) return Refuse(*connection, "a malformed ready message was dropped");
      // The local connection is exempt because ClientReady has already set the shared flag by the
      // time its message arrives. For a remote one, a repeated Ready would send every spawn again.
      if (connection->isReady && !connection->isLocal) return Refuse(*connection, "a second ready message was dropped");
      return OnServerReady(connection);
    case MsgType::AddPlayer:
      if (!view->body.empty()) return Refuse(*connection, "a malformed device object request was dropped");
      // Entries whose object is gone do not count, so a connection may ask for a new object after
      // losing its old one.
      for (const auto& owned : connection->playerObjects) {
        if (owned) return Refuse(*connection, "a second device object was refused");
      }
      return OnServerAddPlayer(connection);
    case MsgType::Command:
      return OnCommand(connection, std::string(view->body));
    case MsgType::Rpc: {
      const auto call = DecodeRemoteCall(MsgType::Rpc, view->body);
      const NetworkIdentity* target = call ? FindObject(call->netId) : nullptr;
      const auto* entry = target ? FindCallOn(*target, MsgType::Rpc, call->callId) : nullptr;
      // Looked up only to name the call in the log; a host does not run it.
      if (entry) {
        Log::Warning("RPC " + entry->name + " called on server.");
      } else {
        Refuse(*connection, "a client call, which a host does not take, was dropped");
      }
      return;
    }
    default:
      return Refuse(*connection, "a message of the type " + std::to_string(view->type) +
                                     ", which a host does not take, was dropped");
  }
}

// Checks run from the message's form to the object, the call and finally the owner; the handler
// runs only when all of them pass. The host's own commands skip this path, as SendCommandFrom runs
// them in place.
void NetworkManager::OnCommand(const ConnectionPtr& from, const std::string& body) {
  const auto call = DecodeRemoteCall(MsgType::Command, body);
  if (!call) return Refuse(*from, "a malformed command was dropped");
  NetworkIdentity* target = FindObject(call->netId);
  if (!target) return Refuse(*from, "a command for the unknown object " + std::to_string(call->netId) + " was dropped");
  const auto* entry = FindCallOn(*target, MsgType::Command, call->callId);
  if (!entry) return Refuse(*from, "the unknown command " + Hex(call->callId) + " was dropped");
  // Ownership is decided by the host's own record, set in AddPlayerForConnection, and not by
  // anything in the message. The client's isLocalPlayer_ check only spares it a pointless send.
  if (target->owner_ != from) {
    return Refuse(*from, "command " + entry->name + " for an object that is not the sender's own was refused");
  }
  auto handler = entry->handler;
  if (handler) handler(call->argument);
}

void NetworkManager::SendToConnection(const NetworkConnection& connection, const std::string& message) {
  // The host's own client shares the host's objects and runs its calls in place.
  if (connection.isLocal || !serverTransport_) return;
  serverTransport_->Send(connection.connectionId, 0, message);
}

// The ownership byte depends on the receiver, so each connection needs a message of its own. For
// an object owned by connection 1, connection 1 gets 1 and connection 2 gets 0, which OnSpawn
// turns into isLocalPlayer_.
std::string NetworkManager::SpawnMessage(const NetworkIdentity& identity, const NetworkConnection& to) const {
  NetworkWriter writer;
  writer.StartMessage(MsgType::ObjectSpawn);
  writer.WritePackedUInt32(identity.netId_);
  writer.WriteByte(identity.owner_.get() == &to ? 1 : 0);
  writer.FinishMessage();
  return writer.Take();
}

// Brings a connection up to date with the objects spawned so far; those made later reach it
// through AddPlayerForConnection. For the local connection only the flag changes, as nothing is
// sent to it.
void NetworkManager::SetClientReady(const std::shared_ptr<NetworkConnection>& connection) {
  if (!connection || !serverActive_) return;
  connection->isReady = true;
  for (const auto& [netId, identity] : spawned_) {
    if (identity) SendToConnection(*connection, SpawnMessage(*identity, *connection));
  }
}

void NetworkManager::SetClientNotReady(const std::shared_ptr<NetworkConnection>& connection) {
  if (!connection || !connection->isReady) return;
  connection->isReady = false;
  // The local client gets its callback directly, as SendToConnection would drop the message. A
  // remote client runs the same callback when the message arrives.
  if (connection->isLocal) {
    if (localClient_) OnClientNotReady(connection);
    return;
  }
  NetworkWriter writer;
  writer.StartMessage(MsgType::NotReady);
  writer.FinishMessage();
  SendToConnection(*connection, writer.bytes());
}

void NetworkManager::AddPlayerForConnection(const std::shared_ptr<NetworkConnection>& connection) {
  if (!connection || !serverActive_) return;
  SceneObject* copy = MakeCopy();
  if (!copy) return;
  auto* identity = copy->GetComponent<NetworkIdentity>();
  // The first object after StartHost gets id 1, the next one 2.
  identity->netId_ = nextNetId_++;
  identity->isServer_ = true;
  // With a local client the one object plays both roles, as no second copy is made for it.
  identity->isClient_ = localClient_;
  identity->isLocalPlayer_ = connection->isLocal;
  // The identity shares ownership of the connection, so the connection object can outlive its
  // entry in connections_.
  identity->owner_ = connection;
  identity->manager_ = Ref<NetworkManager>(this);
  spawned_[identity->netId_] = Ref<NetworkIdentity>(identity);
  connection->playerObjects.emplace_back(identity);
  // Connections that are not ready are left out; SetClientReady sends them this object later from
  // spawned_.
  for (const auto& [id, other] : connections_) {
    if (other->isReady) SendToConnection(*other, SpawnMessage(*identity, *other));
  }
  // Activated after the spawn messages, so a client call made on activation is sent behind the
  // spawn that its receivers need.
  copy->SetActive(true);
}

void NetworkManager::DestroyPlayersForConnection(const std::shared_ptr<NetworkConnection>& connection) {
  if (!connection) return;
  // The list is taken over before anything is destroyed, so a second call for the same connection
  // finds nothing left.
  auto owned = std::move(connection->playerObjects);
  connection->playerObjects.clear();
  for (auto& identity : owned) {
    if (identity) DestroyOnServer(*identity);
  }
}

// Forget runs again from the identity's OnDestroy, but the entry is gone by then, so clients get
// one destroy message.
void NetworkManager::DestroyOnServer(NetworkIdentity& identity) {
  // Forget tells the clients; the object itself goes at the end of the frame.
  Forget(identity);
  Destroy(identity.sceneObject());
}

}  // namespace engine
