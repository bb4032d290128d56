// The joining device's side of a sync room: listens for hosts and obeys the commands naming it.
#pragma once

#include <memory>
#include <string>

#include "backend/model/video.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/net/network_connection.h"
#include "foundation/custom_event.h"
#include "synchost/rooms/sync_host_network_room.h"

namespace KestrionCommons::SyncHost::Controllers {

// The events and the current video are static, so listeners attach without an instance and all
// components of this class share them, while the connected flag belongs to one component. What is
// stored in the statics outlives a single component, so a new one starts with whatever the last
// one left there.
class SyncHostClientController : public engine::Component {
 public:
  using VideoPtr = std::shared_ptr<KestrionCommons::Firebase::Model::Video>;

  bool isConnected = false;
  bool IsConnected() const { return isConnected; }

  // Handlers take a string and then a float; the pause and stop events carry no data.
  static inline CustomEvent<std::string, float> OnPlayRecieved;
  static inline CustomEvent<> OnPauseRecieved;
  static inline CustomEvent<> OnStopRecieved;
  static inline CustomEvent<> OnEnteredRoom;
  static inline CustomEvent<> OnPlayerDisconnected;
  static inline CustomEvent<std::string> OnError;
  // Null until something assigns it, so callers of CurrentPlaying must test the pointer before
  // using it.
  static inline VideoPtr currentPlaying;
  static const VideoPtr& CurrentPlaying() { return currentPlaying; }
  static void ResetStatics();

  void OnMethodInvoke(std::string data);
  void SetFrame(VideoPtr v, float fr);
  void OnNewRoom(std::shared_ptr<Model::SyncHostNetworkRoom> room);
  void OnClientConnected(std::shared_ptr<engine::NetworkConnection> connection);
  void OnClientDisconnected(std::shared_ptr<engine::NetworkConnection> connection);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Subscribe();
};

}  // namespace KestrionCommons::SyncHost::Controllers
