// The synced demo as it runs: one phone app hosting a sync group and two headset apps joining it,
// three real processes on loopback against the local backend, headless, read from outside.
#include <array>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include "apps/app_e2e_fixture.h"

namespace {

using namespace app_testing;

// What a headset's console must show, in this order, while it follows the host's script.
constexpr std::array kFollowed = {
    "sync: joined a host's group",
    "sync: the host says play Coral reef dive from 0:00", "sync: the player is playing at ",
    "sync: the host says pause", "sync: the player is paused at ",
    "sync: the host says seek to 0:01", "sync: the player is playing at 0:01",
    "sync: the host says stop", "script: the host stopped the play", "sync: the player is stopped at ", "script: done",
};

// A UDP (SOCK_DGRAM) or TCP (SOCK_STREAM) port free now, so that no other test's devices hear or
// take this test's host.
int FreePort(int type) {
  const int socket = ::socket(AF_INET, type, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(socket);
  return ntohs(address.sin_port);
}

class SyncedDemo : public AppEndToEnd {
 protected:
  void SetUp() override {
    AppEndToEnd::SetUp();
    nlohmann::json config = nlohmann::json::parse(ReadAll(fs::path(APPS_SOURCE_DIR) / "config" / "demo.json"));
    config["discoveryPort"] = std::to_string(FreePort(SOCK_DGRAM));
    // Not the default port, so that another synced session may run on this machine at the same time.
    syncPort_ = FreePort(SOCK_STREAM);
    config["syncPort"] = std::to_string(syncPort_);
    config_ = Write("sync.json", config.dump());
  }

  // An app of its own device (its own folders and identity), headless whatever the environment.
  std::vector<std::string> App(const std::string& front, const std::string& name, const std::string& script) const {
    auto args = Args(config_);
    args.back() = (root_ / name).string();
    args.insert(args.end(), {"--front", front, "--headless", "--script",
                             (fs::path(APPS_SOURCE_DIR) / "demo" / script).string()});
    return args;
  }

  fs::path config_;
  int syncPort_ = 0;
};

TEST_F(SyncedDemo, BothHeadsetsPlayPauseSeekAndStopAsThePhoneHostSays) {
  AppProcess first(App("headset", "headset1", "sync_headset.script"), root_ / "headset1.out");
  AppProcess second(App("headset", "headset2", "sync_headset.script"), root_ / "headset2.out");
  AppProcess phone(App("phone", "phone", "sync_host.script"), root_ / "phone.out");
  ASSERT_EQ(phone.Wait(kRunSeconds), 0) << phone.Output();
  EXPECT_NE(phone.Output().find("script: done"), std::string::npos);
  for (AppProcess* headset : {&first, &second}) {
    ASSERT_EQ(headset->Wait(kRunSeconds), 0) << headset->Output();
    const std::string name = headset == &first ? "headset1" : "headset2";
    const std::string log = ReadAll(root_ / name / "cache" / "orvovr.log");
    EXPECT_NE(log.find("Joined room NetworkManager:127.0.0.1:" + std::to_string(syncPort_) + "\n"), std::string::npos)
        << log;
    const std::string output = headset->Output();
    std::size_t at = 0;
    for (const std::string step : kFollowed) {
      at = output.find(step, at);
      ASSERT_NE(at, std::string::npos) << "missing, in order: " << step << "\n" << output;
    }
  }
}

}  // namespace
