// Two phones that start hosting together, each in its own process as on two real phones.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "synchost/rooms/rival_host_listener.h"
#include "synchost/testing/sync_fixture.h"

extern char** environ;

namespace sync_test {
namespace {

constexpr const char* kPortsVariable = "ORVO_SYNC_ELECTION_PORTS";

class SyncElectionTest : public SyncTest {
 protected:
  // A phone on the shared broadcast port that hosts on `own` and, when it gives way, joins `other`.
  void StartPhone(std::uint16_t broadcast, std::uint16_t own, std::uint16_t other) {
    port_ = own;
    BuildDevice(true, false, broadcast);
    // The user of the phone that gave way switches it to joining, once hosting has stopped.
    rooms_->AlreadyCreatedHost.AddListener([this] { gaveWay_ = true; });
    rooms_->UserStoppedHost.AddListener([this, other] {
      if (!gaveWay_) return;
      gaveWay_ = false;
      rooms_->networkPort = other;
      SyncHostRoomManager::RestartClient();
    });
    host_->OnStartSyncPressed();
  }
  bool gaveWay_ = false;
};

TEST(RivalHostListener, ReadsTheTokenBeforeThePort) {
  using KestrionCommons::SyncHost::RivalHostListener;
  EXPECT_EQ(RivalHostListener::TokenOf("LanHost:AB12:7777"), "AB12");
  EXPECT_EQ(RivalHostListener::TokenOf("LanHost:7777"), "");
  EXPECT_EQ(RivalHostListener::TokenOf("7777"), "");
  EXPECT_EQ(RivalHostListener::TokenOf(""), "");
}

// The second phone, started by the test below in a process of its own.
TEST_F(SyncElectionTest, DISABLED_SecondPhone) {
  const char* ports = std::getenv(kPortsVariable);
  if (!ports) GTEST_SKIP() << "started only by TwoPhonesStartingTogetherEndWithOneHost";
  std::istringstream in(ports);
  int broadcast = 0, own = 0, other = 0;
  char comma = 0;
  in >> broadcast >> comma >> own >> comma >> other;
  StartPhone(broadcast, own, other);
  // Runs until the first phone's test ends this process.
  RunUntil([] { return false; }, 60);
}

TEST_F(SyncElectionTest, TwoPhonesStartingTogetherEndWithOneHost) {
  const std::uint16_t broadcast = FreePort();
  const std::uint16_t mine = FreePort();
  const std::uint16_t theirs = FreePort();
  ASSERT_NE(mine, theirs);
  const std::string ports = std::string(kPortsVariable) + "=" + std::to_string(broadcast) + "," +
                            std::to_string(theirs) + "," + std::to_string(mine);
  std::vector<std::string> env{ports};
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe";
  std::string filter = "--gtest_filter=SyncElectionTest.DISABLED_SecondPhone";
  std::string disabled = "--gtest_also_run_disabled_tests";
  std::vector<char*> argv{self.data(), filter.data(), disabled.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);

  StartPhone(broadcast, mine, theirs);
  // Either this phone hosts and the other joined it, or this phone gave way and joined the other.
  const bool settled = RunUntil(
      [&] {
        return (SyncHostRoomManager::IsServer() && host_->ConnectedDevices.size() == 2) ||
               (rooms_->IsClientConnected() && !SyncHostRoomManager::IsServer());
      },
      30);
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(settled);
  if (SyncHostRoomManager::IsServer()) {
    EXPECT_EQ(host_->networkUsers.front(), OwnId());
  } else {
    EXPECT_TRUE(harness_.Log().Contains("Another host was heard on the network; this device stops hosting"));
  }
}

}  // namespace
}  // namespace sync_test
