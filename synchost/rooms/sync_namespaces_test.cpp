// One host and several headsets, each a process in its own network namespace on a test bridge, as
// devices on a real LAN: discovery by broadcast on the bridge, then play, pause, seek and stop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "synchost/testing/sync_fixture.h"

namespace sync_test {
namespace {

namespace fs = std::filesystem;

// role,broadcast address,output file: set only for the device processes the test below starts.
constexpr const char* kDeviceVariable = "ORVO_SYNC_NS_DEVICE";
constexpr int kHeadsets = 3;
constexpr std::uint16_t kBroadcastPort = 47811, kPort = 7811;  // each namespace has its own ports

class SyncNamespaces : public SyncTest {
 protected:
  void RunHost(const std::string& broadcast, std::ofstream& out) {
    port_ = kPort;
    BuildDevice(true, false, kBroadcastPort);
    discovery_->broadcastAddress = broadcast;
    host_->OnStartSyncPressed();
    // Every headset listed, this phone's own device included.
    ASSERT_TRUE(RunUntil([&] { return host_->ConnectedDevices.size() == kHeadsets + 1; }, 30));
    out << "listed " << host_->networkUsers.size() << std::endl;
    auto video = std::make_shared<KestrionCommons::Firebase::Model::Video>();
    video->id = "v-reef";
    host_->SelectTrackWithId(video, 0);
    host_->Pause();
    host_->SetFrame(4000);
    host_->Stop();
    // The headsets leave once they heard the stop.
    ASSERT_TRUE(RunUntil([&] { return host_->ConnectedDevices.size() == 1; }, 30));
    out << "done" << std::endl;
  }
  void RunHeadset(const std::string& broadcast, std::ofstream& out) {
    port_ = kPort;
    BuildDevice(false, true, kBroadcastPort);
    discovery_->broadcastAddress = broadcast;
    bool stopped = false;
    SyncHostClientController::OnStopRecieved.AddListener([&] { stopped = true; });
    ASSERT_TRUE(RunUntil([&] { return stopped; }, 40));
    for (const auto& line : harness_.Log().Lines()) {
      if (line.text.rfind("MethodInvoke Recieved : ", 0) == 0) out << line.text.substr(24) << "\n";
    }
  }
};

// A device process, started by the test below inside its namespace.
TEST_F(SyncNamespaces, DISABLED_Device) {
  const char* spec = std::getenv(kDeviceVariable);
  if (!spec) GTEST_SKIP() << "started only by PlayPauseSeekAndStopReachEveryHeadset";
  std::istringstream in(spec);
  std::string role, broadcast, file;
  std::getline(in, role, ',');
  std::getline(in, broadcast, ',');
  std::getline(in, file);
  std::ofstream out(file);
  if (role == "host") {
    RunHost(broadcast, out);
  } else {
    RunHeadset(broadcast, out);
  }
}

// The bridge, the namespaces and their addresses, and the device processes (each with its own time
// limit); run under `unshare -nm`, so the network and its mounts vanish with the script.
std::string Script(const fs::path& self, const fs::path& folder) {
  std::ostringstream s;
  s << "set -e\nmount --make-rprivate /\nmount -t tmpfs none /run\nmkdir -p /run/netns\n"
    << "ip link set lo up\nip link add br0 type bridge\nip link set br0 up\n";
  for (int n = 1; n <= kHeadsets + 1; ++n) {
    s << "ip netns add d" << n << "\nip link add v" << n << " type veth peer name e" << n << "\n"
      << "ip link set e" << n << " netns d" << n << "\nip link set v" << n << " master br0 up\n"
      << "ip netns exec d" << n << " ip link set lo up\n"
      << "ip netns exec d" << n << " ip addr add 10.77.0." << n << "/24 brd + dev e" << n << "\n"
      << "ip netns exec d" << n << " ip link set e" << n << " up\n";
  }
  for (int n = 1; n <= kHeadsets + 1; ++n) {
    const std::string role = n == 1 ? "host" : "headset";
    s << kDeviceVariable << "=" << role << ",10.77.0.255," << (folder / ("d" + std::to_string(n))).string()
      << " ip netns exec d" << n << " timeout 90 " << self.string()
      << " --gtest_also_run_disabled_tests --gtest_filter=SyncNamespaces.DISABLED_Device > "
      << (folder / ("d" + std::to_string(n) + ".log")).string() << " 2>&1 &\npids=\"$pids $!\"\n";
  }
  s << "status=0\nfor pid in $pids; do wait $pid || status=1; done\nexit $status\n";
  return s.str();
}

std::vector<std::string> LinesOf(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(SyncNamespaces, PlayPauseSeekAndStopReachEveryHeadset) {
  if (geteuid() != 0) GTEST_SKIP() << "making network namespaces and a bridge needs root; run the tests as root";
  if (std::system("command -v ip > /dev/null && command -v unshare > /dev/null") != 0) {
    GTEST_SKIP() << "needs the ip and unshare commands (iproute2, util-linux)";
  }
  if (std::system("unshare -nm true 2> /dev/null") != 0) {
    GTEST_SKIP() << "this machine does not allow new network and mount namespaces (a container without "
                    "CAP_SYS_ADMIN?)";
  }
  const fs::path folder = harness_.dataFolder() / "namespaces";
  fs::create_directories(folder);
  std::ofstream(folder / "run.sh") << Script(fs::read_symlink("/proc/self/exe"), folder);
  const std::string command = "timeout 120 unshare -nm sh " + (folder / "run.sh").string() + " > " +
                              (folder / "run.log").string() + " 2>&1";
  const int status = std::system(command.c_str());
  std::string logs;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".log") logs += entry.path().filename().string() + ":\n" + [&] {
        std::string all;
        for (const auto& line : LinesOf(entry.path())) all += "  " + line + "\n";
        return all;
      }();
  }
  ASSERT_EQ(status, 0) << logs;
  EXPECT_EQ(LinesOf(folder / "d1"), (std::vector<std::string>{"listed " + std::to_string(kHeadsets + 1), "done"}));
  for (int n = 2; n <= kHeadsets + 1; ++n) {
    EXPECT_EQ(LinesOf(folder / ("d" + std::to_string(n))),
              (std::vector<std::string>{"command_play v-reef", "command_pause v-reef", "command_set_frame v-reef",
                                        "command_stop v-reef"}))
        << "headset " << n << "\n" << logs;
  }
}

}  // namespace
}  // namespace sync_test
