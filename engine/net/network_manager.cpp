/*
 * Starts and stops hosting and joining, and carries the calls that behaviours send. A host gives
 * its server and its local client one shared NetworkConnection with id 0, so messages between them
 * are direct function calls. A joining client opens its own transport, whose events Pump handles.
 * The two modes exclude each other; serverActive_, clientActive_ and localClient_ tell which one
 * runs. The start and stop methods bump a generation counter when they replace or drop a
 * transport, so a callback may stop the manager in the middle of a pump.
 */
#include "engine/net/network_manager.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/fields_copy.h"
#include "engine/data/type_registry.h"
#include "engine/net/remote_call.h"
#include "engine/net/wire.h"

namespace engine {
namespace {

// Builds a message without a body, the form the host demands for Ready and AddPlayer.
std::string EmptyMessage(std::uint16_t type) {
  NetworkWriter writer;
  writer.StartMessage(type);
  writer.FinishMessage();
  return writer.Take();
}

}  // namespace

void NetworkManager::Fields(FieldVisitor& visitor) {
  visitor.Field("networkAddress", networkAddress);
  visitor.Field("networkPort", networkPort);
  visitor.Field("maxConnections", maxConnections);
  visitor.Field("connectTimeoutMs", connectTimeoutMs);
  visitor.Field("maxMessageSize", maxMessageSize);
  visitor.Field("playerPrefab", playerPrefab);
}

void NetworkManager::Awake() {
  // Device objects are copied from their template; the copy must carry its identity.
  auto& registry = Engine::Current().Extension<TypeRegistry>();
  // The check keeps the Awake of a second manager from registering the type again.
  if (!registry.FindComponent(std::type_index(typeid(NetworkIdentity)))) registry.RegisterComponent<NetworkIdentity>();
  NetworkService::Current().Add(*this);
}

// No stop callback runs on this path; transports, flags and tables are dropped directly.
void NetworkManager::OnDestroy() {
  NetworkService::Current().Remove(*this);
  serverTransport_.reset();
  clientTransport_.reset();
  serverActive_ = clientActive_ = clientConnected_ = localClient_ = localConnectPending_ = false;
  connections_.clear();
  spawned_.clear();
  clientObjects_.clear();
}

bool NetworkManager::StartHost() { return StartHost(ConnectionConfig{}, maxConnections); }

// Listening comes before any change of state, so a port that cannot be had leaves the manager as
// it was, apart from the OnServerError call with a null connection.
bool NetworkManager::StartHost(const ConnectionConfig& config, int connectionCap) {
  if (serverActive_ || clientActive_) {
    Log::Warning("A host cannot start while " + std::string(serverActive_ ? "hosting" : "a client runs"));
    return false;
  }
  ConnectionConfig used = config;
  used.maxMessageSize = static_cast<std::size_t>(maxMessageSize);
  auto transport = std::make_unique<TcpTransport>(used);
  std::string error;
  // The range is checked before the cast: 70000 cut to 16 bits would quietly listen on 4464.
  if (networkPort < 0 || networkPort > 0xFFFF ||
      !transport->Listen(static_cast<std::uint16_t>(networkPort), connectionCap, error)) {
    Log::Error("Could not host on port " + std::to_string(networkPort) + ": " +
               (error.empty() ? "no such port" : error));
    OnServerError(nullptr, NetworkError::NoResources);
    return false;
  }
  serverTransport_ = std::move(transport);
  ++serverGeneration_;
  // Ids restart with every host. Id 0 is never handed out, and clients refuse a spawn that carries
  // it.
  nextNetId_ = 1;
  // This callback still sees IsServerActive() as false; OnStartServer is the first to see it true.
  OnStartHost();
  serverActive_ = true;
  OnStartServer();

  // The server's table and the client side hold the same object, so isReady set by one side is at
  // once seen by the other.
  localConnection_ = std::make_shared<NetworkConnection>();
  localConnection_->connectionId = 0;
  localConnection_->isLocal = true;
  connections_[0] = localConnection_;
  clientConnection_ = localConnection_;
  clientActive_ = true;
  localClient_ = true;
  OnStartClient();
  // Both sides of the local connection hear of it at the next frame, as a remote one would.
  localConnectPending_ = true;
  return true;
}

void NetworkManager::StartClient() {
  if (serverActive_ || clientActive_) {
    Log::Warning("A client cannot start while " + std::string(serverActive_ ? "hosting" : "a client runs"));
    return;
  }
  clientActive_ = true;
  localClient_ = false;
  clientEnded_ = false;
  // Runs before the transport is made, so a change the callback makes to networkAddress,
  // networkPort or maxMessageSize still counts.
  OnStartClient();
  ConnectionConfig config;
  config.maxMessageSize = static_cast<std::size_t>(maxMessageSize);
  clientTransport_ = std::make_unique<TcpTransport>(config);
  ++clientGeneration_;
  clientConnection_ = std::make_shared<NetworkConnection>();
  clientConnection_->address = networkAddress;
  // Port 0 is valid for a host but not for a client. A port of 70000 is passed on as 0, not as
  // 4464.
  const bool portFits = networkPort > 0 && networkPort <= 0xFFFF;
  // An impossible port fails like any other connect: as a disconnect.
  clientConnection_->connectionId =
      clientTransport_->Connect(networkAddress, portFits ? static_cast<std::uint16_t>(networkPort) : 0);
  connectStartedAt_ = Engine::Current().realtimeSinceStartup();
}

// OnStopHost runs first, while connections and objects are still in place. The server stops before
// the client, because StopServer needs localClient_ to know that the client's connection ends with
// it.
void NetworkManager::StopHost() {
  OnStopHost();
  StopServer();
  StopClient();
}

void NetworkManager::StopServer() {
  if (!serverActive_) return;
  serverTransport_.reset();
  ++serverGeneration_;
  serverActive_ = false;
  localConnectPending_ = false;
  if (localClient_) clientConnected_ = false;
  // The table is emptied before the objects are destroyed. Forget, called from each identity's
  // OnDestroy, then finds no entry, so it neither alters the map being walked nor sends destroy
  // messages.
  auto objects = std::move(spawned_);
  spawned_.clear();
  for (auto& [netId, identity] : objects) {
    if (identity) Destroy(identity->sceneObject());
  }
  connections_.clear();
  localConnection_.reset();
  OnStopServer();
}

void NetworkManager::StopClient() {
  if (clientActive_) {
    // A local client has no transport and no copies of its own: it uses the host's objects, which
    // StopServer destroys.
    if (!localClient_) {
      clientTransport_.reset();
      ++clientGeneration_;
      DestroyClientObjects();
    }
    clientActive_ = clientConnected_ = localClient_ = false;
    clientConnection_.reset();
  }
  OnStopClient();
}

std::uint16_t NetworkManager::ListeningPort() const { return serverTransport_ ? serverTransport_->ListeningPort() : 0; }

// A host looks in spawned_ for its local client too, since clientObjects_ is filled only by spawn
// messages from a remote host.
NetworkIdentity* NetworkManager::FindObject(std::uint32_t netId) const {
  const auto& objects = serverActive_ ? spawned_ : clientObjects_;
  const auto found = objects.find(netId);
  return found == objects.end() ? nullptr : found->second.Get();
}

void NetworkManager::Pump() {
  PumpServer();
  PumpClient();
}

SceneObject* NetworkManager::MakeCopy() {
  SceneObject* original = playerPrefab.Get();
  if (!original) {
    Log::Error("No device object template is set on " + ToString());
    return nullptr;
  }
  // AddPlayerForConnection and OnSpawn use the copy's NetworkIdentity without a null check, so a
  // template lacking one must be stopped here.
  if (!original->GetComponent<NetworkIdentity>()) {
    Log::Error("The device object template " + original->name() + " has no NetworkIdentity");
    return nullptr;
  }
  return &Instantiate(*original);
}

const NetworkBehaviour::Call* NetworkManager::FindCallOn(const NetworkIdentity& identity, std::uint16_t type,
                                                         std::uint32_t id) {
  // The first behaviour that knows the call wins, so two behaviours on one object with the same
  // call id would hide one another.
  for (auto* behaviour : identity.sceneObject().GetComponents<NetworkBehaviour>()) {
    if (const auto* call = behaviour->FindCall(type, id)) return call;
  }
  return nullptr;
}

void NetworkManager::Forget(const NetworkIdentity& identity) {
  const auto server = spawned_.find(identity.netId_);
  // The id alone is not enough. If a host stops and starts again within a frame, an old object 1
  // may be destroyed after a new object 1 was spawned; the pointer check keeps the new entry.
  if (server != spawned_.end() && server->second.Get() == &identity) {
    spawned_.erase(server);
    NetworkWriter writer;
    writer.StartMessage(MsgType::ObjectDestroy);
    writer.WritePackedUInt32(identity.netId_);
    writer.FinishMessage();
    for (const auto& [id, connection] : connections_) {
      if (connection->isReady) SendToConnection(*connection, writer.bytes());
    }
  }
  const auto client = clientObjects_.find(identity.netId_);
  if (client != clientObjects_.end() && client->second.Get() == &identity) clientObjects_.erase(client);
}

void NetworkManager::Refuse(const NetworkConnection& from, const std::string& reason) const {
  Log::Warning("Refused from " + from.ToString() + ": " + reason);
}

void NetworkManager::SendCommandFrom(NetworkIdentity& identity, const NetworkBehaviour::Call& call,
                                     const std::string& argument) {
  if (localClient_) {
    // Reached when StopServer ran without StopClient: the client is still local but has no server
    // to run the command.
    if (!serverActive_) {
      Log::Warning("Command function " + call.name + " called on server.");
      return;
    }
    // The host is its own server: the command runs here and now.
    auto handler = call.handler;
    if (handler) handler(argument);
    return;
  }
  if (!identity.isLocalPlayer_) {
    Log::Warning("Command " + call.name + " was not sent: the object is not this device's own");
    return;
  }
  if (!clientConnected_) {
    Log::Warning("Command " + call.name + " was not sent: not connected");
    return;
  }
  const auto message = EncodeRemoteCall({MsgType::Command, call.id, identity.netId_, argument});
  // The cap is held against the whole encoded message, not the argument's own length.
  if (!message || message->size() > static_cast<std::size_t>(maxMessageSize)) {
    Log::Error("Command " + call.name + " was not sent: it is over the message size cap");
    return;
  }
  SendToServer(*message);
}

void NetworkManager::SendRpcFrom(NetworkIdentity& identity, const NetworkBehaviour::Call& call,
                                 const std::string& argument) {
  const auto message = EncodeRemoteCall({MsgType::Rpc, call.id, identity.netId_, argument});
  if (!message || message->size() > static_cast<std::size_t>(maxMessageSize)) {
    Log::Error("RPC " + call.name + " was not sent: it is over the message size cap");
    return;
  }
  // A copy is walked, so the loop stays valid if connections_ changes meanwhile.
  const auto connections = connections_;
  for (const auto& [id, connection] : connections) {
    if (connection->isReady) SendToConnection(*connection, *message);
  }
  // SendToConnection skips the local connection, so the host's own client runs the call here. An
  // oversized call has returned above and does not run locally either.
  if (localClient_ && clientActive_) {
    auto handler = call.handler;
    if (handler) handler(argument);
  }
}

// The order matters: AddPlayerForConnection sends spawns only to ready connections, so asking for
// the object first could leave its owner without the spawn until it is ready.
void NetworkManager::OnClientConnect(std::shared_ptr<NetworkConnection>) {
  ClientReady();
  ClientAddPlayer();
}

void NetworkManager::ClientReady() {
  if (!clientConnection_) return;
  // On a host this also marks the server's side ready, before the Ready message arrives there;
  // OnServerMessage allows for that.
  clientConnection_->isReady = true;
  SendToServer(EmptyMessage(MsgType::Ready));
}

void NetworkManager::ClientAddPlayer() { SendToServer(EmptyMessage(MsgType::AddPlayer)); }

}  // namespace engine
