/*
 * Carries device names, status records and playback commands between the sync devices. The owner's
 * object sends its name first and then a status record every kStatusInterval; the host checks both
 * and relays the status to the clients' copies, where OnRecievedDeviceEvent hands it to listeners.
 * Commands go the same way through CmdMethod and end in OnMethodInvoke, but are relayed only for
 * the host's own object. The events and the object list are static, so all objects of the process
 * share them until ResetStatics clears them.
 */
#include "synchost/messages/sync_host_network_instance.h"

#include <exception>
#include <string>

#include "backend/json/schema.h"
#include "engine/core/log.h"
#include "engine/net/network_connection.h"
#include "engine/net/network_identity.h"
#include "playback/video_controller.h"
#include "synchost/controllers/sync_host_client_controller.h"
#include "synchost/messages/sync_record_reader.h"
#include "synchost/rooms/sync_host_room_manager.h"

namespace KestrionCommons::SyncHost {

using Model::SyncHostDeviceData;

// Binds each id to the handler that SendCommand or SendRpc reaches by it; the lambdas hold this,
// so they must not outlive the object.
SyncHostNetworkInstance::SyncHostNetworkInstance() {
  RegisterCommand(kCmdSetNameIdentifier, "CmdSetNameIdentifier",
                  [this](const std::string& id) { CmdSetNameIdentifier(id); });
  RegisterCommand(kCmdSendDeviceInfo, "CmdSendDeviceInfo", [this](const std::string& msg) { CmdSendDeviceInfo(msg); });
  RegisterRpc(kRpcSendDeviceInfo, "RpcSendDeviceInfo", [this](const std::string& msg) { RpcSendDeviceInfo(msg); });
  RegisterCommand(kCmdMethod, "CmdMethod", [this](const std::string& data) { CmdMethod(data); });
  RegisterRpc(kRpcMethod, "RpcMethod", [this](const std::string& data) { RpcMethod(data); });
}

void SyncHostNetworkInstance::Fields(engine::FieldVisitor& visitor) { visitor.Field("LogData", LogData); }

void SyncHostNetworkInstance::ResetStatics() {
  instance = {};
  objects_.clear();
  OnRecievedDeviceEvent.RemoveAllListeners();
  OnNetworkInstanceRemovedEvent.RemoveAllListeners();
  OnMethodInvoke.RemoveAllListeners();
}

// True on the host for the object whose client connection is local; the object of a device that
// joined over the network gives false.
bool SyncHostNetworkInstance::IsHostsOwn() const {
  const auto* own = identity();
  return own && own->isServer() && own->connectionToClient() && own->connectionToClient()->isLocal;
}

void SyncHostNetworkInstance::Start() {
  // Only the owner names its object: a copy never speaks for a device it does not belong to.
  if (isLocalPlayer()) {
    const auto info = SyncHostDeviceData::GetDeviceInfo();
    // The name has to go out before the first status record, because CmdSendDeviceInfo drops
    // records from an unnamed object. A device without a serial sends an empty text, which the
    // host refuses.
    SendCommand(kCmdSetNameIdentifier, info->UniqueId.value_or(""));
    instance = engine::Ref<SyncHostNetworkInstance>(*this);
    StartRoutine(StatusLoop());
  }
  // Copies that belong to other devices are listed too, since the host compares a new name with
  // theirs.
  objects_.push_back(engine::Ref<SyncHostNetworkInstance>(*this));
}

void SyncHostNetworkInstance::OnDestroy() {
  engine::Log::Info("Destroyed " + nameIdentifier);
  // An object that never named itself was never listed, so there is nothing to remove.
  if (named_ || !identity() || !identity()->isServer()) OnNetworkInstanceRemovedEvent.Invoke(nameIdentifier);
  // Sweeps out references that have gone empty along with this object's own.
  std::erase_if(objects_, [this](const auto& ref) { return !ref || ref.Get() == this; });
  engine::NetworkBehaviour::OnDestroy();
}

// Repeating the same name is accepted, a different one is refused, and named_ turns true only
// here.
void SyncHostNetworkInstance::CmdSetNameIdentifier(const std::string& id) {
  if (id.empty()) {
    engine::Log::Warning("Refused an empty device name");
    return;
  }
  if (named_ && id != nameIdentifier) {
    engine::Log::Warning("Refused a second device name for one connection");
    return;
  }
  // Keeps names unique among the listed objects: if one already holds "A", another that asks for
  // "A" stays unnamed and its status records are dropped.
  for (const auto& other : objects_) {
    if (other && other.Get() != this && other->named_ && other->nameIdentifier == id) {
      engine::Log::Warning("Refused a device name that another connection holds");
      return;
    }
  }
  nameIdentifier = id;
  named_ = true;
}

void SyncHostNetworkInstance::InvokeMethod(const std::string& data) { SendCommand(kCmdMethod, data); }

// Builds a new record on each pass so that user and battery are current, and sends before it
// waits, so the first record is not held back by the interval.
engine::Routine SyncHostNetworkInstance::StatusLoop() {
  while (true) {
    auto data = SyncHostDeviceData::GetDeviceInfo();
    // Playback members are filled only when this device is not the server and has both a player
    // and a current video; otherwise IsPlaying stays false and the positions stay 0.
    const auto* current = Controllers::SyncHostClientController::CurrentPlaying().get();
    if (!Managers::SyncHostRoomManager::IsServer() && VideoController::Instance() && current) {
      auto* player = VideoController::Instance();
      data->IsPlaying = player->IsPlaying;
      data->videoProgress = player->GetPercentageProgress();
      data->CurrentTimeInMs = player->GetProgress();
      data->CurrentVideoId = current->id;
    }
    const std::string text = KestrionCommons::Firebase::Json::Serialize(*data);
    if (LogData) engine::Log::Info("I SEND :" + text);
    SendCommand(kCmdSendDeviceInfo, text);
    co_await engine::Seconds(kStatusInterval);
  }
}

void SyncHostNetworkInstance::CmdSendDeviceInfo(const std::string& msg) {
  if (msg.empty()) {
    engine::Log::Info("Cant send empty string");
    return;
  }
  std::string error;
  const auto data = ReadDeviceData(msg, error);
  if (!data) {
    engine::Log::Warning("Dropped a status record from " + nameIdentifier + ": " + error);
    return;
  }
  // A device reports only for itself: the record must carry the name its own object was given.
  if (!named_ || !data->UniqueId || data->UniqueId->empty() || *data->UniqueId != nameIdentifier) {
    engine::Log::Warning("Dropped a status record that does not carry its sender's identity");
    return;
  }
  if (LogData) engine::Log::Info("CmdSend :" + msg);
  // The text goes out as it came, not as ReadDeviceData corrected it, so each receiver has to read
  // it through the same function again.
  SendRpc(kRpcSendDeviceInfo, msg);
}

void SyncHostNetworkInstance::RpcSendDeviceInfo(const std::string& msg) {
  if (LogData) engine::Log::Info("RpcRecieve:" + msg);
  std::string error;
  const auto data = ReadDeviceData(msg, error);
  if (!data) {
    engine::Log::Warning("Dropped a status record: " + error);
    return;
  }
  // A record that has just arrived counts as a sign of life, whatever the sender wrote in this
  // member.
  data->IsAwake = true;
  OnRecievedDeviceEvent.Invoke(data);
}

// A command sent from a joined device's object ends at this first check, without a log line.
void SyncHostNetworkInstance::CmdMethod(const std::string& data) {
  if (!IsHostsOwn() || !Managers::SyncHostRoomManager::IsServer()) return;
  // The record carries the video's storage addresses and their access tokens: its size only.
  engine::Log::Info("CmdMethod:" + std::to_string(data.size()) + " bytes_ : " + nameIdentifier);
  if (data.empty()) {
    engine::Log::Info("p_data is null");
    return;
  }
  SendRpc(kRpcMethod, data);
}

// An exception from a listener ends here and does not reach the network code that delivered the
// command; it is logged only when LogData is on.
void SyncHostNetworkInstance::RpcMethod(const std::string& data) {
  if (LogData) engine::Log::Info("RPC INVOKE :" + data);
  try {
    OnMethodInvoke.Invoke(data);
  } catch (const std::exception& failure) {
    if (LogData) {
      engine::Log::Info(std::string("Exception :") + failure.what());
      engine::Log::Info("P_DATA:" + data);
    }
  }
}

}  // namespace KestrionCommons::SyncHost
