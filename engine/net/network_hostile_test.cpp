/*
 * Sends broken, forged and truncated messages through raw sockets to a real host and a real
 * client, and checks that they are refused with a log line while the session goes on. Frames are
 * spelled out in bytes: channel, two length bytes, two type bytes, body. The cases of a table
 * share one connection and run in order, so later ones build on state that earlier ones left, and
 * a receiver that lost its place in the stream would fail the cases that follow.
 */
#include <gtest/gtest.h>

#include "engine/net/net_test_fixture.h"
#include "engine/net/remote_call.h"
#include "engine/net/wire.h"

namespace engine::net_test {
namespace {

using HostileTest = NetTest;

// The host's first frame: channel 0, an empty message of the welcome type.
const std::string kWelcome = Bytes({0x00, 0x00, 0x00, 32, 0x00});

// A frame as the stream carries it: channel byte, then the message.
std::string OnChannel0(const std::string& message) { return std::string(1, '\0') + message; }

// Builds a well-formed call, so a refusal comes from its target, direction or owner and not from
// its encoding. The result is dereferenced, so the arguments have to be ones the encoder accepts.
std::string Call(std::uint16_t type, std::uint32_t callId, std::uint32_t netId, const std::string& argument) {
  return OnChannel0(*EncodeRemoteCall({type, callId, netId, argument}));
}

TEST_F(HostileTest, TheHostRefusesEveryBadMessageAndKeepsServingTheOthers) {
  auto& host = Host();
  auto& honest = Client(host, "Honest");
  // One device belongs to the host's own client, the other to Honest.
  ASSERT_TRUE(RunUntil([&] { return Devices(honest).size() == 2; }));
  const std::uint32_t honestId = Own(honest)->identity()->netId();
  // The host's copy, whose said list shows which commands really ran.
  TestDevice* honestOnHost = host.FindObject(honestId)->GetComponent<TestDevice>();

  RawPeer hostile(host.ListeningPort());
  ASSERT_TRUE(hostile.connected());
  ASSERT_EQ(hostile.Receive(), kWelcome);
  // Order matters. In the doubled cases the first ready message (35) and the first device request
  // (37) are accepted and only the repeat is refused, which gives this peer its one device. The
  // oversized case announces 0xFFFF body bytes, 65535 + 4 = 65539 with the header; the RPC after
  // it can be read only if exactly that body was skipped.
  const struct {
    std::string bytes;
    const char* refusal;
  } cases[] = {
      {OnChannel0(Bytes({0x00, 0x00, 99, 0x00})), "a message of the type 99, which a host does not take, was dropped"},
      {Bytes({0x07, 0x00, 0x00, 35, 0x00}), "A message on the unknown channel 7 was dropped"},
      {OnChannel0(Bytes({0x02, 0x00, 0x03, 0x00, 0x05, 0x01})), "a message of the type 3, which a host does not take"},
      {OnChannel0(Bytes({0x09, 0x00, 0x05, 0x00, 0x8C, 0xC5, 0xF4, 0xB4, 0x07, 0x01, 0x10, 0x00, 'a'})),
       "a malformed command was dropped"},
      {Call(MsgType::Command, TestDevice::kSay, 99, "x"), "a command for the unknown object 99 was dropped"},
      {Call(MsgType::Command, 0x12345678, honestId, "x"), "the unknown command 0x12345678 was dropped"},
      {OnChannel0(Bytes({0x01, 0x00, 35, 0x00, 'x'})), "a malformed ready message was dropped"},
      {OnChannel0(Bytes({0x00, 0x00, 35, 0x00})) + OnChannel0(Bytes({0x00, 0x00, 35, 0x00})),
       "a second ready message was dropped"},
      {OnChannel0(Bytes({0x00, 0x00, 37, 0x00})) + OnChannel0(Bytes({0x00, 0x00, 37, 0x00})),
       "a second device object was refused"},
      {Call(MsgType::Command, TestDevice::kSay, honestId, "spoofed"),
       "command CmdSay for an object that is not the sender's own was refused"},
      {OnChannel0(Bytes({0xFF, 0xFF, 0x05, 0x00}) + std::string(0xFFFF, 'z')),
       "A message of 65539 bytes is over the cap of 16384 bytes"},
      {Call(MsgType::Rpc, TestDevice::kHeard, honestId, "x"), "RPC RpcHeard called on server."},
  };
  for (const auto& c : cases) {
    hostile.Send(c.bytes);
    // Waiting for the refusal before the next send ties each log line to its case.
    ASSERT_TRUE(RunUntil([&] { return harness_.Log().Contains(c.refusal); })) << c.refusal;
  }
  // Neither the spoofed command nor the unknown one reached a handler.
  EXPECT_TRUE(honestOnHost->said.empty());
  EXPECT_EQ(Devices(host).size(), 3u);  // the hostile peer did get one device object of its own

  // A message cut off by the close is dropped; the peer's object goes with its connection.
  hostile.Send(OnChannel0(Bytes({0x10, 0x00, 0x05})));
  hostile.FinishSending();
  ASSERT_TRUE(RunUntil(
      [&] { return harness_.Log().Contains("A truncated message was dropped") && Devices(host).size() == 2; }));
  hostile.Close();
  // The removal has to reach the other client too, not just the host.
  ASSERT_TRUE(RunUntil([&] { return Devices(honest).size() == 2; }));

  // A full round trip: the command runs on the host's copy, whose handler sends the RPC that fills
  // heard.
  Own(honest)->Say("still served");
  ASSERT_TRUE(RunUntil([&] { return !Own(honest)->heard.empty(); }));
  EXPECT_EQ(honestOnHost->said, std::vector<std::string>{"still served"});
  EXPECT_EQ(Own(honest)->heard, std::vector<std::string>{"still served"});
}

TEST_F(HostileTest, GarbageBytesAreDroppedMessageByMessage) {
  auto& host = Host();
  RawPeer hostile(host.ListeningPort());
  ASSERT_EQ(hostile.Receive(), kWelcome);
  // Two connections, the host's own client and this peer, but one device, as the peer has not
  // asked for any.
  ASSERT_TRUE(RunUntil([&] { return host.connections().size() == 2 && Devices(host).size() == 1; }));
  std::string garbage;
  // A fixed sequence, the same on every run, that starts 13, 151, 38, 176, 63. Read as a frame
  // this is channel 13 with a body of 151 + 38 * 256 = 9879 bytes: under the cap of 16384, yet
  // more than the 4000 bytes sent, so the message is still incomplete when the peer closes.
  for (int i = 0; i < 4000; ++i) garbage.push_back(static_cast<char>((i * 7919 + 13) % 251));
  hostile.Send(garbage);
  hostile.Close();
  ASSERT_TRUE(RunUntil([&] { return host.connections().size() == 1; }));
  EXPECT_TRUE(harness_.Log().Contains("Refused from connection("));
  EXPECT_EQ(Devices(host).size(), 1u);
  EXPECT_TRUE(host.IsServerActive());
}

TEST_F(HostileTest, APeerThatLeavesBeforeNamingItselfLeavesNothingBehind) {
  auto& host = Host();
  ASSERT_TRUE(RunUntil([&] { return Devices(host).size() == 1; }));
  RawPeer silent(host.ListeningPort());
  ASSERT_EQ(silent.Receive(), kWelcome);
  // The peer has to be counted before it closes, or the wait for one connection could pass before
  // it had joined.
  ASSERT_TRUE(RunUntil([&] { return host.connections().size() == 2; }));
  silent.Close();
  ASSERT_TRUE(RunUntil([&] { return host.connections().size() == 1; }));
  EXPECT_EQ(Devices(host).size(), 1u);
  // rfind from position 0 tests for a prefix, which leaves the connection's number open.
  EXPECT_EQ(host.events.back().rfind("server disconnect ", 0), 0u);
}

// A listening socket that plays a host sending what no honest host sends.
class RawHost {
 public:
  RawHost() : listener_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0, so the system assigns a free one, which getsockname reads back below.
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 4);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~RawHost() {
    if (peer_ >= 0) close(peer_);
    close(listener_);
  }
  std::uint16_t port() const { return port_; }
  // Blocks until a client connects, so StartClient has to come first.
  void Accept() { peer_ = accept(listener_, nullptr, nullptr); }
  void Send(const std::string& bytes) { send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  void Close() {
    close(peer_);
    // Keeps the destructor from closing the descriptor a second time.
    peer_ = -1;
  }

 private:
  int listener_;
  int peer_ = -1;
  std::uint16_t port_ = 0;
};

TEST_F(HostileTest, AClientRefusesWhatNoHostSends) {
  RawHost fake;
  auto& client = Manager("Client");
  client.networkPort = fake.port();
  client.StartClient();
  fake.Accept();
  fake.Send(kWelcome);
  ASSERT_TRUE(RunUntil([&] { return client.IsClientConnected(); }));

  // Object 5 links the cases. The fifth spawns it with a last byte of 1, which makes it the
  // client's own, and adds a command, a call that only a host takes. The repeated spawn and the
  // unknown call after it need object 5 to exist. Type 0x37 is the 55 of the last refusal.
  const struct {
    std::string bytes;
    const char* refusal;
  } cases[] = {
      {OnChannel0(Bytes({0x01, 0x00, 0x03, 0x00, 0x80})), "a malformed spawn message was dropped"},
      {OnChannel0(Bytes({0x02, 0x00, 0x03, 0x00, 0x05, 0x02})), "a malformed spawn message was dropped"},
      {OnChannel0(Bytes({0x01, 0x00, 0x01, 0x00, 0x09})), "a destroy message for the unknown object 9 was dropped"},
      {Call(MsgType::Rpc, TestDevice::kHeard, 9, "x"), "a client call for the unknown object 9 was dropped"},
      {OnChannel0(Bytes({0x02, 0x00, 0x03, 0x00, 0x05, 0x01})) + Call(MsgType::Command, TestDevice::kSay, 5, "x"),
       "Command CmdSay called on client."},
      {OnChannel0(Bytes({0x02, 0x00, 0x03, 0x00, 0x05, 0x00})), "a second spawn of object 5 was dropped"},
      {Call(MsgType::Rpc, 0x0BADCA11, 5, "x"), "an unknown client call was dropped"},
      {OnChannel0(Bytes({0x00, 0x00, 0x37, 0x00})), "a message of the type 55, which a client does not take"},
  };
  for (const auto& c : cases) {
    fake.Send(c.bytes);
    ASSERT_TRUE(RunUntil([&] { return harness_.Log().Contains(c.refusal); })) << c.refusal;
  }
  // Only object 5 exists: the malformed and repeated spawns created nothing.
  ASSERT_EQ(Devices(client).size(), 1u);
  // A valid call on the same connection still gets through after all the refusals.
  fake.Send(Call(MsgType::Rpc, TestDevice::kHeard, 5, "a fair call"));
  ASSERT_TRUE(RunUntil([&] { return !Own(client)->heard.empty(); }));
  EXPECT_EQ(Own(client)->heard, std::vector<std::string>{"a fair call"});

  // Unread requests of the client make the close a reset: a disconnect all the same.
  fake.Close();
  ASSERT_TRUE(RunUntil([&] { return !client.IsClientActive(); }));
  // Losing the host also removes the objects it had spawned.
  EXPECT_TRUE(Devices(client).empty());
}

}  // namespace
}  // namespace engine::net_test
