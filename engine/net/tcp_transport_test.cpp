/*
 * Runs TcpTransport over real loopback sockets within one process, driving it by polling for
 * events. The first test joins two transports and follows one connection from connect through data
 * to disconnect. The second puts a raw socket in the host's place, so the test itself decides when
 * bytes are read, and decodes the stream with FrameSplitter. Both wait for the Connected event
 * before they send data.
 */
#include "engine/net/tcp_transport.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/net/frame_splitter.h"
#include "engine/net/wire.h"

namespace engine {
namespace {

// The body goes in raw, without a string count: Message(5, "7") is 01 00 05 00 37. The result of
// FinishMessage is not looked at, so a body must stay within 65535 bytes.
std::string Message(std::uint16_t type, const std::string& body) {
  NetworkWriter writer;
  writer.StartMessage(type);
  for (char c : body) writer.WriteByte(static_cast<std::uint8_t>(c));
  writer.FinishMessage();
  return writer.Take();
}

// The condition is tested before the first poll, so it has to be false for an empty list or
// nothing is polled. On timeout the events gathered so far come back, which is why callers check
// the result again. One poll may also add more events than the condition asked for.
std::vector<TransportEvent> PollUntil(TcpTransport& transport,
                                      const std::function<bool(const std::vector<TransportEvent>&)>& done) {
  std::vector<TransportEvent> all;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done(all) && std::chrono::steady_clock::now() < until) {
    for (auto& event : transport.Poll()) all.push_back(std::move(event));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return all;
}

int DataCount(const std::vector<TransportEvent>& events) {
  int count = 0;
  for (const auto& event : events) count += event.kind == TransportEvent::Kind::Data ? 1 : 0;
  return count;
}

TEST(TcpTransportTest, MessagesArriveInOrderTaggedWithTheirChannel) {
  TcpTransport host(ConnectionConfig{});
  std::string error;
  ASSERT_TRUE(host.Listen(0, 4, error)) << error;
  TcpTransport client(ConnectionConfig{});
  const int id = client.Connect("127.0.0.1", host.ListeningPort());
  auto hostEvents = PollUntil(host, [](const auto& events) { return !events.empty(); });
  ASSERT_EQ(hostEvents.size(), 1u);
  EXPECT_EQ(hostEvents[0].kind, TransportEvent::Kind::Connected);
  EXPECT_EQ(hostEvents[0].address, "127.0.0.1");
  auto clientEvents = PollUntil(client, [](const auto& events) { return !events.empty(); });
  ASSERT_EQ(clientEvents.size(), 1u);
  EXPECT_EQ(clientEvents[0].kind, TransportEvent::Kind::Connected);
  EXPECT_EQ(clientEvents[0].connectionId, id);

  // Alternating channels 0 and 1 checks the order across both channels, not just within each.
  for (int i = 0; i < 200; ++i) client.Send(id, i % 2, Message(5, std::to_string(i)));
  // If this one were delivered, either the count would pass 200 or the later check for a single
  // Disconnected event would fail.
  client.Send(id, 2, Message(5, "no such channel"));
  hostEvents = PollUntil(host, [](const auto& events) { return DataCount(events) == 200; });
  ASSERT_EQ(DataCount(hostEvents), 200);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(hostEvents[static_cast<std::size_t>(i)].channel, i % 2);
    EXPECT_EQ(hostEvents[static_cast<std::size_t>(i)].message, Message(5, std::to_string(i)));
  }

  // A closed connection reports nothing more; the other side hears the end.
  client.Disconnect(id);
  hostEvents = PollUntil(host, [](const auto& events) { return !events.empty(); });
  ASSERT_EQ(hostEvents.size(), 1u);
  EXPECT_EQ(hostEvents[0].kind, TransportEvent::Kind::Disconnected);
  EXPECT_TRUE(client.Poll().empty());
}

// A peer that reads nothing: the unreliable channel gives way once the backlog grows, the reliable
// one never does.
TEST(TcpTransportTest, UnreliableMessagesAreDroppedBehindABacklogReliableOnesNever) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still zero here, so the system picks a free one; getsockname reads it back in
  // network byte order.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  listen(listener, 1);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

  ConnectionConfig config;
  // Makes room for the 60000-byte bodies; the splitter below gets the same cap.
  config.maxMessageSize = 0xFFFF + kMessageHeaderSize;
  TcpTransport client(config);
  const int id = client.Connect("127.0.0.1", ntohs(address.sin_port));
  // Blocks until a connection is there, so Connect has to come first on this thread.
  const int peer = accept(listener, nullptr, nullptr);
  // A frame is a channel byte and then the message, here 00 00 00 20 00. The byte is built by
  // count because a "\0" literal would convert to an empty string.
  const std::string welcome = std::string(1, '\0') + Message(MsgType::Welcome, "");
  send(peer, welcome.data(), welcome.size(), 0);
  ASSERT_EQ(PollUntil(client, [](const auto& events) { return !events.empty(); }).at(0).kind,
            TransportEvent::Kind::Connected);

  const std::string big(60000, 'u');
  constexpr int kSent = 400;  // 24 MB, far beyond what the sockets hold
  for (int i = 0; i < kSent; ++i) client.Send(id, 1, Message(7, big));
  // Queued behind the whole backlog, and also the end mark that the read loop waits for.
  client.Send(id, 0, Message(8, "last"));

  FrameSplitter splitter(config.maxMessageSize);
  int unreliable = 0;
  bool last = false;
  char buffer[65536];
  while (!last) {
    pollfd one{peer, POLLIN, 0};
    // The timeout turns a lost last message into a failure instead of a hang. Nothing polls the
    // client in this loop, so its queued bytes have to leave without that.
    ASSERT_GT(poll(&one, 1, 10000), 0);
    const ssize_t size = recv(peer, buffer, sizeof buffer, 0);
    ASSERT_GT(size, 0);
    splitter.Feed(
        std::string_view(buffer, static_cast<std::size_t>(size)),
        [&](Frame frame) {
          if (frame.channel == 1) ++unreliable;
          if (frame.channel == 0) last = frame.message == Message(8, "last");
        },
        [](const std::string&) {});
  }
  EXPECT_GT(unreliable, 0);
  EXPECT_LT(unreliable, kSent);
  close(peer);
  close(listener);
}

}  // namespace
}  // namespace engine
