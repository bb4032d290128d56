// Test support for the sync page: the phone scene with its sync network on loopback, and stand-in
// devices (the sync host's own test support) that join it.
#pragma once

#include <string>
#include <vector>

#include "engine/net/network_manager.h"
#include "phone/sync/sync_host_ui.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"

namespace sync_screen_testing {

inline const std::string kSync = phone_testing::kPages + "/SyncHost";
inline const std::string kServer = kSync + "/Server";
inline const std::string kVideoRows = kServer + "/Videos/List/Scroll/Viewport/Content";
inline const std::string kDeviceRows = kServer + "/Devices/Content";

class SyncScreen : public phone_testing::PhoneWorld {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The phone as a guest with two videos marked for sync, on the sync page, its network on loopback.
  void OpenSyncPage();
  // Starts hosting from the page and waits out the listening for another host.
  void Host();
  // A stand-in device that joins this phone and names itself.
  engine::NetworkManager& Join(const std::string& id);
  void Report(engine::NetworkManager& peer, const std::string& status);
  // The command names the device received, in order; with `id`, only those naming that device.
  static std::vector<std::string> Commands(const engine::NetworkManager& peer, const std::string& id = "");
  bool Active(const std::string& path);
  int Rows(const std::string& content);
  std::string VideoRow(const std::string& title) { return TileWithTitle(kVideoRows, title); }

  OrvoMobilePlayer::UI::SyncHostUI* screen_ = nullptr;
  engine::SceneObject* peerTemplate_ = nullptr;
};

}  // namespace sync_screen_testing
