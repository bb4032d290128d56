/*
 * Runs broadcasters and listeners in one process over real loopback UDP sockets. Datagrams arrive
 * in real time while the send interval follows the engine's clock, so a test first advances that
 * clock by a known amount with Step and then waits in PumpUntil, which leaves it still. A
 * broadcast therefore has to be due before the wait for it begins.
 */
#include "engine/net/network_discovery.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/net/wire.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

class Listener : public NetworkDiscovery {
 public:
  std::vector<std::pair<std::string, std::string>> heard;
  // The text compared includes the port, so callers pass "LanHost:7001" and not "LanHost".
  int Count(const std::string& data) const {
    int count = 0;
    for (const auto& [from, text] : heard) count += text == data ? 1 : 0;
    return count;
  }

 protected:
  void OnReceivedBroadcast(const std::string& fromAddress, const std::string& data) override {
    heard.emplace_back(fromAddress, data);
  }
};

class DiscoveryTest : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free one, so a busy port cannot fail the test; ListeningPort()
  // tells which it was.
  Listener& StartListener(std::int32_t port = 0) {
    auto& listener = harness_.scene().CreateObject("Listener").AddComponent<Listener>();
    listener.broadcastPort = port;
    EXPECT_TRUE(listener.StartAsClient());
    return listener;
  }
  // Returned unstarted, so a test can still set connectionPort, which the very first datagram
  // carries.
  NetworkDiscovery& Broadcaster(std::uint16_t port, const std::string& data, const std::string& address = "127.0.0.1") {
    auto& broadcaster = harness_.scene().CreateObject("Broadcaster").AddComponent<NetworkDiscovery>();
    broadcaster.broadcastPort = port;
    broadcaster.broadcastAddress = address;
    broadcaster.broadcastData = data;
    return broadcaster;
  }
  // Frames that leave the engine's clock where it is, while the datagrams come in.
  bool PumpUntil(const std::function<bool()>& pred) {
    // A wall-clock limit: a lost datagram fails the test after about 10 s instead of hanging it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      harness_.Step(1, 0.0);
    }
    return true;
  }

  testing_support::EngineHarness harness_;
};

TEST_F(DiscoveryTest, ABroadcastGoesOutAtOnceThenEveryIntervalUntilStopped) {
  auto& listener = StartListener();
  auto& host = Broadcaster(listener.ListeningPort(), "LanHost");
  host.connectionPort = 7001;
  ASSERT_TRUE(host.StartAsServer());
  ASSERT_TRUE(PumpUntil([&] { return listener.heard.size() == 1; }));
  EXPECT_EQ(listener.heard[0], (std::pair<std::string, std::string>{"127.0.0.1", "LanHost:7001"}));

  // The interval runs on the engine's clock; quarter seconds add up exactly.
  harness_.Step(2, 0.25);
  // With the step before, 4 * 0.25 = 1 s, exactly one default interval of 1000 ms.
  harness_.Step(2, 0.25);
  ASSERT_TRUE(PumpUntil([&] { return listener.heard.size() == 2; }));
  // 8 * 0.25 = 2 s makes two more due, four in all.
  harness_.Step(8, 0.25);
  ASSERT_TRUE(PumpUntil([&] { return listener.heard.size() == 4; }));

  host.StopBroadcast();
  EXPECT_FALSE(host.running());
  // Three seconds, in which a broadcaster still running would have sent three more.
  harness_.Step(12, 0.25);
  // Whatever the stopped broadcaster might still send would come before this one's first.
  auto& later = Broadcaster(listener.ListeningPort(), "Later");
  later.connectionPort = 1;
  ASSERT_TRUE(later.StartAsServer());
  ASSERT_TRUE(PumpUntil([&] { return listener.Count("Later:1") == 1; }));
  EXPECT_EQ(listener.Count("LanHost:7001"), 4);
}

TEST_F(DiscoveryTest, OnlyWellFormedBroadcastsWithTheListenersKeyAndVersionAreHeard) {
  auto& listener = StartListener();
  int sender = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(listener.ListeningPort());
  target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const auto send = [&](const std::string& datagram) {
    sendto(sender, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
  };
  const auto datagram = [](std::uint32_t key, std::uint32_t version, std::uint32_t subVersion,
                           const std::string& data) {
    NetworkWriter writer;
    writer.WritePackedUInt32(key);
    writer.WritePackedUInt32(version);
    writer.WritePackedUInt32(subVersion);
    writer.WriteString(data);
    return writer.Take();
  };
  send("nonsense");
  // The three numbers take at least three of the five bytes, which leaves too few for the three
  // letters of the string.
  send(datagram(2222, 1, 1, "cut").substr(0, 5));
  // This and the next two are well formed and differ from the listener in one number each, so each
  // comparison is tested alone.
  send(datagram(1111, 1, 1, "other key:1"));
  send(datagram(2222, 2, 1, "other version:1"));
  send(datagram(2222, 1, 2, "other sub-version:1"));
  // Sent last from the same socket: once it is heard, the earlier ones have been handled, and the
  // equality below shows that none of them was reported.
  send(datagram(2222, 1, 1, "ours:7777"));
  ASSERT_TRUE(PumpUntil([&] { return !listener.heard.empty(); }));
  EXPECT_EQ(listener.heard, (std::vector<std::pair<std::string, std::string>>{{"127.0.0.1", "ours:7777"}}));
  EXPECT_TRUE(harness_.Log().Contains("A malformed broadcast from 127.0.0.1 was dropped"));
  close(sender);
}

TEST_F(DiscoveryTest, EveryListenerOnTheMachineHearsTheLoopbackBroadcast) {
  auto& first = StartListener();
  // Binds the port the first listener already holds, which works because both sockets set
  // reuse_address.
  auto& second = StartListener(first.ListeningPort());
  auto& host = Broadcaster(first.ListeningPort(), "LanHost", "127.255.255.255");
  ASSERT_TRUE(host.StartAsServer());
  ASSERT_TRUE(PumpUntil([&] { return !first.heard.empty() && !second.heard.empty(); }));
  EXPECT_EQ(first.heard[0].second, "LanHost:7777");
  EXPECT_EQ(second.heard[0].second, "LanHost:7777");

  // A stopped listener hears nothing more, while the other still does.
  second.StopBroadcast();
  // One full interval, so one more broadcast is due.
  harness_.Step(4, 0.25);
  ASSERT_TRUE(PumpUntil([&] { return first.heard.size() == 2; }));
  EXPECT_EQ(second.heard.size(), 1u);
}

}  // namespace
}  // namespace engine
