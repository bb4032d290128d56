// The LAN host manager: hosting (server and local client), joining, connections and networked objects.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_connection.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_service.h"
#include "engine/net/network_types.h"
#include "engine/net/tcp_transport.h"

namespace engine {

// One per scene. Derived classes override the callbacks; each default says what the layer does at
// that moment. Every callback runs on the main thread, at the start of a frame.
class NetworkManager : public Component, public NetworkPump {
 public:
  // Scene values.
  std::string networkAddress = "127.0.0.1";
  std::int32_t networkPort = 7777;  // 0: the host takes a free port (ListeningPort)
  std::int32_t maxConnections = 32;
  std::int32_t connectTimeoutMs = 5000;
  std::int32_t maxMessageSize = 16 * 1024;
  // The device object made for every connection; it carries a NetworkIdentity.
  Ref<SceneObject> playerPrefab;

  void Fields(FieldVisitor& visitor) override;

  // Server and local client together; false (with a log line) when the port cannot be had.
  bool StartHost();
  bool StartHost(const ConnectionConfig& config, int maxConnections);
  // Connects to networkAddress:networkPort; a failure or time-out arrives as a client disconnect.
  void StartClient();
  // The host-stopped callback runs on every call; then server and client stop.
  void StopHost();
  void StopServer();
  // The client-stopped callback runs on every call, whether a client ran or not.
  void StopClient();

  bool IsServerActive() const { return serverActive_; }
  bool IsClientActive() const { return clientActive_; }
  bool IsClientConnected() const { return clientConnected_; }
  std::uint16_t ListeningPort() const;
  // The host's connections by id, its own local one (id 0) included.
  const std::map<int, std::shared_ptr<NetworkConnection>>& connections() const { return connections_; }
  // This client's connection to its host (the local one on the host).
  const std::shared_ptr<NetworkConnection>& clientConnection() const { return clientConnection_; }
  // The copy of a networked object on this device.
  NetworkIdentity* FindObject(std::uint32_t netId) const;

  // Host side: readies a connection and sends it every object; marks it not ready and tells it.
  void SetClientReady(const std::shared_ptr<NetworkConnection>& connection);
  void SetClientNotReady(const std::shared_ptr<NetworkConnection>& connection);
  // Host side: makes the connection's device object from playerPrefab and spawns it everywhere.
  void AddPlayerForConnection(const std::shared_ptr<NetworkConnection>& connection);
  void DestroyPlayersForConnection(const std::shared_ptr<NetworkConnection>& connection);

  void Pump() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

  // Host side.
  virtual void OnServerConnect(std::shared_ptr<NetworkConnection>) {}
  virtual void OnServerDisconnect(std::shared_ptr<NetworkConnection> connection) {
    DestroyPlayersForConnection(connection);
  }
  virtual void OnServerReady(std::shared_ptr<NetworkConnection> connection) { SetClientReady(connection); }
  virtual void OnServerAddPlayer(std::shared_ptr<NetworkConnection> connection) { AddPlayerForConnection(connection); }
  virtual void OnServerError(std::shared_ptr<NetworkConnection>, NetworkError) {}
  virtual void OnStartHost() {}
  virtual void OnStartServer() {}
  virtual void OnStopServer() {}
  virtual void OnStopHost() {}
  // Client side. The default of a connect readies the connection and asks for its device object;
  // the default of a disconnect stops the client.
  virtual void OnClientConnect(std::shared_ptr<NetworkConnection> connection);
  virtual void OnClientDisconnect(std::shared_ptr<NetworkConnection>) { StopClient(); }
  virtual void OnClientError(std::shared_ptr<NetworkConnection>, NetworkError) {}
  virtual void OnClientNotReady(std::shared_ptr<NetworkConnection>) {}
  virtual void OnStartClient() {}
  virtual void OnStopClient() {}

  // Client side: the two requests of the default connect.
  void ClientReady();
  void ClientAddPlayer();

 private:
  friend class NetworkBehaviour;
  friend class NetworkIdentity;

  using ConnectionPtr = std::shared_ptr<NetworkConnection>;

  // Host side
  void PumpServer();
  void OnServerMessage(const ConnectionPtr& connection, const std::string& message);
  void OnCommand(const ConnectionPtr& from, const std::string& body);
  void ServerLostConnection(const ConnectionPtr& connection, NetworkError error);
  void SendToConnection(const NetworkConnection& connection, const std::string& message);
  std::string SpawnMessage(const NetworkIdentity& identity, const NetworkConnection& to) const;
  void DestroyOnServer(NetworkIdentity& identity);

  // Client side
  void PumpClient();
  void OnClientMessage(const std::string& message);
  void OnRpc(const std::string& body);
  void OnSpawn(const std::string& body);
  void OnUnspawn(const std::string& body);
  void ClientLostConnection(NetworkError error);
  void SendToServer(const std::string& message);
  void DestroyClientObjects();

  // From behaviours, roles already checked.
  void SendCommandFrom(NetworkIdentity& identity, const NetworkBehaviour::Call& call, const std::string& argument);
  void SendRpcFrom(NetworkIdentity& identity, const NetworkBehaviour::Call& call, const std::string& argument);
  static const NetworkBehaviour::Call* FindCallOn(const NetworkIdentity& identity, std::uint16_t type,
                                                  std::uint32_t id);
  void Forget(const NetworkIdentity& identity);
  SceneObject* MakeCopy();
  void Refuse(const NetworkConnection& from, const std::string& reason) const;

  std::unique_ptr<TcpTransport> serverTransport_;
  std::unique_ptr<TcpTransport> clientTransport_;
  bool serverActive_ = false;
  bool clientActive_ = false;
  bool clientConnected_ = false;
  bool clientEnded_ = false;  // the remote client's connection ended; it waits for StopClient
  bool localClient_ = false;
  bool localConnectPending_ = false;
  double connectStartedAt_ = 0;
  // Bumped whenever a transport is replaced, so a pump stops reading events of the old one.
  int serverGeneration_ = 0;
  int clientGeneration_ = 0;
  std::uint32_t nextNetId_ = 1;

  std::map<int, ConnectionPtr> connections_;
  ConnectionPtr localConnection_;
  ConnectionPtr clientConnection_;
  std::map<std::uint32_t, Ref<NetworkIdentity>> spawned_;        // host
  std::map<std::uint32_t, Ref<NetworkIdentity>> clientObjects_;  // remote client
};

}  // namespace engine
