/*
 * Takes one device from probing the LAN to hosting or joining. TryCreateHost restarts listening
 * and waits; if a host was heard by then the attempt is refused, otherwise CreateHost starts
 * hosting, broadcasts, and keeps a second listener for rival hosts. A heard room arrives through
 * InvokeOnNewRoom, which joins it when autoJoin is on. The engine's callbacks keep the static
 * isServer flag in step and pass the news on as events. ResetNetwork is the common way back to
 * idle, used before hosting and when giving way.
 */
#include "synchost/rooms/sync_host_room_manager.h"

#include "engine/core/log.h"
#include "engine/net/network_connection.h"
#include "synchost/messages/sync_host_device_name.h"
#include "synchost/rooms/overridden_network_discovery.h"
#include "synchost/rooms/rival_host_listener.h"

namespace KestrionCommons::SyncHost::Managers {

using engine::Log;

// The static listeners and room list outlive a single manager, so a fresh start has to clear them
// here; the events held by each object are left alone.
void SyncHostRoomManager::ResetStatics() {
  instance = {};
  isServer = false;
  roomList.clear();
  OnNewRoom.RemoveAllListeners();
}

void SyncHostRoomManager::Fields(engine::FieldVisitor& visitor) {
  engine::NetworkManager::Fields(visitor);
  visitor.Field("waitHostTime", waitHostTime);
  visitor.Field("autoJoin", autoJoin);
}

void SyncHostRoomManager::Start() {
  // A second manager destroys its whole scene object and returns before the lines below, so the
  // first one keeps the instance.
  if (instance && instance.Get() != this) {
    engine::Destroy(sceneObject());
    return;
  }
  instance = engine::Ref<SyncHostRoomManager>(*this);
  if (auto* discovery = OverriddenNetworkDiscovery::Instance()) {
    CientDisconnected.AddListener(discovery, &OverriddenNetworkDiscovery::OnClientDisconnected);
  }
}

void SyncHostRoomManager::OnEnable() {
  // The flag keeps repeated enabling from adding the listener twice, which would report and join
  // each room twice.
  if (!registered_) OverriddenNetworkDiscovery::OnNewRoom.AddListener(this, &SyncHostRoomManager::InvokeOnNewRoom);
  registered_ = true;
}

void SyncHostRoomManager::OnDisable() {
  OverriddenNetworkDiscovery::OnNewRoom.RemoveListener(this, &SyncHostRoomManager::InvokeOnNewRoom);
  registered_ = false;
}

void SyncHostRoomManager::TryCreateHost() {
  RestartClient();
  StartRoutine(HostAttempt());
}

engine::Routine SyncHostRoomManager::HostAttempt() {
  // The wait gives discovery time to set alreadyServerOnLan, which is read once, when waitHostTime
  // (3 seconds by default) is over.
  co_await engine::Seconds(waitHostTime);
  if (OverriddenNetworkDiscovery::alreadyServerOnLan) {
    AlreadyCreatedHost.Invoke();
    StopClient();
    // Called directly because this attempt started no host: listeners still get UserStoppedHost
    // after AlreadyCreatedHost, and isServer ends false.
    OnStopHost();
    co_return;
  }
  CreateHost();
}

void SyncHostRoomManager::CreateHost() {
  // Ends any earlier session first, so UserStoppedHost can fire shortly before UserStartedHost.
  ResetNetwork();
  engine::ConnectionConfig config;
  config.channels = {engine::ChannelQos::ReliableSequenced, engine::ChannelQos::Unreliable};
  config.maxMessageSize = static_cast<std::size_t>(maxMessageSize);
  // Without a running host nothing is broadcast, so other devices are not led to a port that
  // nobody serves.
  if (!StartHost(config, 32)) return;
  auto* discovery = OverriddenNetworkDiscovery::Instance();
  if (!discovery) return;
  const std::string token = Model::SyncHostDeviceName::GetSerial().value_or("");
  // Read after StartHost, so the broadcast announces the port the host really listens on.
  discovery->connectionPort = ListeningPort();
  discovery->StartBroadcast(token);
  auto* rivals = GetComponent<RivalHostListener>();
  if (!rivals) rivals = &sceneObject().AddComponent<RivalHostListener>();
  // The rival listener takes discovery's port, key and versions so that both use the same
  // broadcast settings; ownToken is the very text this host broadcasts.
  rivals->broadcastPort = discovery->broadcastPort;
  rivals->broadcastKey = discovery->broadcastKey;
  rivals->broadcastVersion = discovery->broadcastVersion;
  rivals->broadcastSubVersion = discovery->broadcastSubVersion;
  rivals->ownToken = token;
  rivals->StartAsClient();
}

void SyncHostRoomManager::StopRivalListener() {
  if (auto* rivals = GetComponent<RivalHostListener>(); rivals && rivals->running()) rivals->StopBroadcast();
}

void SyncHostRoomManager::GiveWayToRival() {
  AlreadyCreatedHost.Invoke();
  if (auto* discovery = OverriddenNetworkDiscovery::Instance()) discovery->Stop();
  // Its StopHost leads to UserStoppedHost, so listeners hear AlreadyCreatedHost first and the stop
  // last.
  ResetNetwork();
}

void SyncHostRoomManager::ResetNetwork() {
  StopRivalListener();
  StopClient();
  StopHost();
  roomList.clear();
  isServer = false;
}

void SyncHostRoomManager::RestartClient() {
  // The order matters: OnStopClient stops discovery, so restarting discovery first would leave it
  // stopped.
  if (auto* manager = Instance()) manager->StopClient();
  if (auto* discovery = OverriddenNetworkDiscovery::Instance()) discovery->RestartClient();
}

void SyncHostRoomManager::JoinRoom(const RoomPtr& room) {
  auto* manager = Instance();
  if (!manager || !room) return;
  Log::Info("Room address " + room->fromAddress + " room data " + room->data);
  manager->networkAddress = room->fromAddress;
  manager->StartClient();
}

void SyncHostRoomManager::InvokeOnNewRoom(RoomPtr room) {
  // A host ignores heard rooms, or autoJoin would make it start a client while it is serving.
  if (isServer) return;
  Log::Info("Joined room " + room->data);
  OnNewRoom.Invoke(room);
  if (autoJoin) JoinRoom(room);
}

void SyncHostRoomManager::OnServerConnect(ConnectionPtr connection) {
  Log::Info("A client connected to the server: " + connection->ToString());
  engine::NetworkManager::OnServerConnect(connection);
  OnUserServerConnect.Invoke(connection);
}

void SyncHostRoomManager::OnServerDisconnect(ConnectionPtr connection) {
  DestroyPlayersForConnection(connection);
  Log::Info("A client disconnected from the server: " + connection->ToString());
}

void SyncHostRoomManager::OnServerReady(ConnectionPtr connection) {
  SetClientReady(connection);
  Log::Info("Client is set to the ready state (ready to receive state updates): " + connection->ToString());
}

void SyncHostRoomManager::OnServerError(ConnectionPtr, engine::NetworkError error) {
  Log::Info(std::string("Server network error occurred: ") + engine::NetworkErrorName(error));
}

void SyncHostRoomManager::OnStartHost() {
  Log::Info("Host has started");
  // Set before the base call and the event, so listeners of UserStartedHost already see IsServer()
  // as true.
  isServer = true;
  engine::NetworkManager::OnStartHost();
  UserStartedHost.Invoke();
}

void SyncHostRoomManager::OnStartServer() {
  engine::NetworkManager::OnStartServer();
  Log::Info("Server has started");
}

void SyncHostRoomManager::OnStopServer() {
  engine::NetworkManager::OnStopServer();
  Log::Info("Server has stopped");
}

void SyncHostRoomManager::OnStopHost() {
  isServer = false;
  engine::NetworkManager::OnStopHost();
  Log::Info("Host has stopped");
  UserStoppedHost.Invoke();
}

void SyncHostRoomManager::OnClientConnect(ConnectionPtr connection) {
  engine::NetworkManager::OnClientConnect(connection);
  Log::Info("Connected successfully to server, now to set up other stuff for the client...");
  ClientConnected.Invoke(connection);
}

void SyncHostRoomManager::OnClientDisconnect(ConnectionPtr connection) {
  StopClient();
  if (connection->lastError != engine::NetworkError::Ok) {
    Log::Error(std::string("ClientDisconnected due to error: ") + engine::NetworkErrorName(connection->lastError));
  }
  CientDisconnected.Invoke(connection);
  Log::Info("Client disconnected from server: " + connection->ToString());
}

void SyncHostRoomManager::OnClientError(ConnectionPtr, engine::NetworkError error) {
  Log::Info(std::string("Client network error occurred: ") + engine::NetworkErrorName(error));
}

void SyncHostRoomManager::OnClientNotReady(ConnectionPtr) {
  Log::Info("Server has set client to be not-ready (stop getting state updates)");
}

void SyncHostRoomManager::OnStartClient() {
  Log::Info("Client has started");
  engine::NetworkManager::OnStartClient();
}

void SyncHostRoomManager::OnStopClient() {
  Log::Info("Client has stopped");
  if (auto* discovery = OverriddenNetworkDiscovery::Instance()) discovery->Stop();
  roomList.clear();
}

}  // namespace KestrionCommons::SyncHost::Managers
