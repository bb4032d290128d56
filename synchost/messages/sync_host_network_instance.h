// The device object every connected sync device owns: its name and the five remote calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/net/network_behaviour.h"
#include "foundation/custom_event.h"
#include "synchost/messages/sync_host_device_data.h"

namespace KestrionCommons::SyncHost {

class SyncHostNetworkInstance : public engine::NetworkBehaviour {
 public:
  static constexpr std::uint32_t kCmdSetNameIdentifier = 0x040329D6;
  static constexpr std::uint32_t kCmdSendDeviceInfo = 0x769D228C;
  static constexpr std::uint32_t kRpcSendDeviceInfo = 0x219CD7E2;
  static constexpr std::uint32_t kCmdMethod = 0xB918F5A1;
  static constexpr std::uint32_t kRpcMethod = 0xE7B660F7;
  static constexpr float kStatusInterval = 1.5f;

  std::string nameIdentifier = "Ident";
  bool LogData = false;

  static inline engine::Ref<SyncHostNetworkInstance> instance;
  static inline CustomEvent<std::shared_ptr<Model::SyncHostDeviceData>> OnRecievedDeviceEvent;
  static inline CustomEvent<std::string> OnNetworkInstanceRemovedEvent;
  static inline CustomEvent<std::string> OnMethodInvoke;

  SyncHostNetworkInstance();
  void Fields(engine::FieldVisitor& visitor) override;

  const std::string& NameIdentifier() const { return nameIdentifier; }
  static SyncHostNetworkInstance* Instance() { return instance.Get(); }
  // The live device objects on this device.
  static const std::vector<engine::Ref<SyncHostNetworkInstance>>& Objects() { return objects_; }
  static void ResetStatics();

  void InvokeMethod(const std::string& data);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void CmdSetNameIdentifier(const std::string& id);
  void CmdSendDeviceInfo(const std::string& msg);
  void RpcSendDeviceInfo(const std::string& msg);
  void CmdMethod(const std::string& data);
  void RpcMethod(const std::string& data);
  engine::Routine StatusLoop();
  bool IsHostsOwn() const;

  // Set once, by the owner's own call, on the host; until then the object speaks for nobody.
  bool named_ = false;
  static inline std::vector<engine::Ref<SyncHostNetworkInstance>> objects_;
};

}  // namespace KestrionCommons::SyncHost
