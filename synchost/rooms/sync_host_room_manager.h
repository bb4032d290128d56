// Decides who hosts and who joins, and turns the LAN layer's callbacks into the sync host's events.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "foundation/custom_event.h"
#include "playback/player_overlay_sync.h"
#include "synchost/rooms/sync_host_network_room.h"

namespace KestrionCommons::SyncHost::Managers {

class SyncHostRoomManager : public SyncNetworkManager {
 public:
  using RoomPtr = std::shared_ptr<Model::SyncHostNetworkRoom>;

  float waitHostTime = 3;
  // Off: a heard host is reported but not joined by itself.
  bool autoJoin = true;

  CustomEvent<> UserStartedHost;
  CustomEvent<> UserStoppedHost;
  CustomEvent<ConnectionPtr> OnUserServerConnect;
  CustomEvent<> AlreadyCreatedHost;

  static inline engine::Ref<SyncHostRoomManager> instance;
  static inline std::map<std::string, RoomPtr> roomList;
  static inline CustomEvent<RoomPtr> OnNewRoom;

  static SyncHostRoomManager* Instance() { return instance.Get(); }
  static bool IsServer() { return isServer; }
  static void ResetStatics();

  void Fields(engine::FieldVisitor& visitor) override;

  void TryCreateHost();
  void CreateHost();
  void ResetNetwork();
  static void RestartClient();
  static void JoinRoom(const RoomPtr& room);
  void InvokeOnNewRoom(RoomPtr room);
  // Another host with precedence was heard: hosting ends as a refused attempt does.
  void GiveWayToRival();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnServerConnect(ConnectionPtr connection) override;
  void OnServerDisconnect(ConnectionPtr connection) override;
  void OnServerReady(ConnectionPtr connection) override;
  void OnServerError(ConnectionPtr connection, engine::NetworkError error) override;
  void OnStartHost() override;
  void OnStartServer() override;
  void OnStopServer() override;
  void OnStopHost() override;
  void OnClientConnect(ConnectionPtr connection) override;
  void OnClientDisconnect(ConnectionPtr connection) override;
  void OnClientError(ConnectionPtr connection, engine::NetworkError error) override;
  void OnClientNotReady(ConnectionPtr connection) override;
  void OnStartClient() override;
  void OnStopClient() override;

 private:
  engine::Routine HostAttempt();
  void StopRivalListener();
  bool registered_ = false;
};

}  // namespace KestrionCommons::SyncHost::Managers
