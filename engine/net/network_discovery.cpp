/*
 * Sends and hears LAN broadcasts over UDP, one role at a time. The listener's thread only copies
 * raw datagrams into a list guarded by a mutex; Pump takes that list on its caller's thread,
 * decodes and filters it, and reports the rest through OnReceivedBroadcast. The broadcaster has no
 * thread and sends from StartAsServer and Pump. Starting either role stops the current one first,
 * and the thread has to be joined before Impl is destroyed.
 */
#include "engine/net/network_discovery.h"

#include <array>
#include <asio.hpp>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/net/wire.h"

namespace engine {
namespace {

constexpr std::size_t kMaxDatagram = 2048;

struct Heard {
  std::string address;
  std::string datagram;
};

}  // namespace

// The listener's socket lives on its own thread; the broadcaster's socket is the main thread's.
struct NetworkDiscovery::Impl {
  asio::io_context io;
  std::unique_ptr<asio::ip::udp::socket> listener;
  std::unique_ptr<asio::ip::udp::socket> sender;
  asio::ip::udp::endpoint target;
  asio::ip::udp::endpoint from;
  std::array<char, kMaxDatagram> buffer{};
  std::thread thread;
  std::uint16_t listeningPort = 0;

  std::mutex mutex;
  std::vector<Heard> heard;

  // Keeps one receive outstanding at a time, so buffer and from stay untouched until the handler
  // has copied them. Errors other than an abort are skipped and listening goes on.
  void Receive() {
    listener->async_receive_from(asio::buffer(buffer), from, [this](const asio::error_code& code, std::size_t size) {
      // Closing the socket leads here. Without a new receive the io_context runs out of work,
      // run() returns and the thread can be joined.
      if (code == asio::error::operation_aborted) return;
      if (!code) {
        std::lock_guard lock(mutex);
        heard.push_back({from.address().to_string(), std::string(buffer.data(), size)});
      }
      Receive();
    });
  }

  void StopListening() {
    // A set listener is also the sign that the thread runs, so stopping twice does nothing.
    if (!listener) return;
    // Closed on the listener's thread, because an asio socket must not be used from two threads at
    // once.
    asio::post(io, [this] {
      asio::error_code ignored;
      listener->close(ignored);
    });
    thread.join();
    listener.reset();
    // The context is left stopped when its work runs out; without this the next listener's run()
    // would return at once.
    io.restart();
    std::lock_guard lock(mutex);
    heard.clear();
  }
};

NetworkDiscovery::NetworkDiscovery() : impl_(std::make_unique<Impl>()) {}

NetworkDiscovery::~NetworkDiscovery() { impl_->StopListening(); }

void NetworkDiscovery::Fields(FieldVisitor& visitor) {
  visitor.Field("broadcastPort", broadcastPort);
  visitor.Field("broadcastKey", broadcastKey);
  visitor.Field("broadcastVersion", broadcastVersion);
  visitor.Field("broadcastSubVersion", broadcastSubVersion);
  visitor.Field("broadcastInterval", broadcastInterval);
  visitor.Field("broadcastData", broadcastData);
  visitor.Field("connectionPort", connectionPort);
  visitor.Field("broadcastAddress", broadcastAddress);
}

void NetworkDiscovery::Awake() { NetworkService::Current().Add(*this); }

void NetworkDiscovery::OnDestroy() {
  StopBroadcast();
  NetworkService::Current().Remove(*this);
}

std::string NetworkDiscovery::BroadcastText() const { return broadcastData + ":" + std::to_string(connectionPort); }

std::uint16_t NetworkDiscovery::ListeningPort() const { return isClient_ ? impl_->listeningPort : 0; }

bool NetworkDiscovery::StartAsServer() {
  StopBroadcast();
  asio::error_code code;
  const auto address = asio::ip::make_address_v4(broadcastAddress, code);
  // Port 0 is refused here, though a listener may ask for it: a datagram needs a real destination.
  if (code || broadcastPort <= 0 || broadcastPort > 0xFFFF) {
    Log::Error("Cannot broadcast to " + broadcastAddress + ":" + std::to_string(broadcastPort));
    return false;
  }
  auto sender = std::make_unique<asio::ip::udp::socket>(impl_->io);
  sender->open(asio::ip::udp::v4(), code);
  if (!code) sender->set_option(asio::socket_base::broadcast(true), code);
  // A full send buffer then gives an error code instead of stalling the calling thread.
  if (!code) sender->non_blocking(true, code);
  if (code) {
    Log::Error("Cannot open the broadcast socket: " + code.message());
    return false;
  }
  impl_->sender = std::move(sender);
  impl_->target = asio::ip::udp::endpoint(address, static_cast<std::uint16_t>(broadcastPort));
  isServer_ = true;
  SendBroadcast();
  return true;
}

bool NetworkDiscovery::StartAsClient() {
  StopBroadcast();
  if (broadcastPort < 0 || broadcastPort > 0xFFFF) {
    Log::Error("Cannot listen for broadcasts on port " + std::to_string(broadcastPort));
    return false;
  }
  try {
    auto listener = std::make_unique<asio::ip::udp::socket>(impl_->io);
    const asio::ip::udp::endpoint endpoint(asio::ip::udp::v4(), static_cast<std::uint16_t>(broadcastPort));
    listener->open(endpoint.protocol());
    // Several listeners on one machine share the port; each hears every broadcast.
    listener->set_option(asio::socket_base::reuse_address(true));
    listener->bind(endpoint);
    impl_->listeningPort = listener->local_endpoint().port();
    // Handed over only after the bind, so a throw above leaves listener null and no thread to
    // join.
    impl_->listener = std::move(listener);
  } catch (const asio::system_error& failure) {
    Log::Error("Cannot listen for broadcasts on port " + std::to_string(broadcastPort) + ": " +
               failure.code().message());
    return false;
  }
  // Queued before the thread starts, since run() returns at once when there is no work.
  impl_->Receive();
  impl_->thread = std::thread([this] { impl_->io.run(); });
  isClient_ = true;
  return true;
}

void NetworkDiscovery::StopBroadcast() {
  impl_->StopListening();
  if (impl_->sender) {
    asio::error_code ignored;
    impl_->sender->close(ignored);
    impl_->sender.reset();
  }
  isServer_ = isClient_ = false;
}

void NetworkDiscovery::SendBroadcast() {
  NetworkWriter writer;
  // Negative scene values wrap to unsigned here; Pump casts its own values the same way before
  // comparing.
  writer.WritePackedUInt32(static_cast<std::uint32_t>(broadcastKey));
  writer.WritePackedUInt32(static_cast<std::uint32_t>(broadcastVersion));
  writer.WritePackedUInt32(static_cast<std::uint32_t>(broadcastSubVersion));
  writer.WriteString(BroadcastText());
  asio::error_code code;
  impl_->sender->send_to(asio::buffer(writer.bytes()), impl_->target, 0, code);
  if (code) Log::Warning("A broadcast could not be sent: " + code.message());
  // 1000 gives 1.0 s; zero or a negative value counts as 1 ms.
  const double interval = (broadcastInterval > 0 ? broadcastInterval : 1) / 1000.0;
  // Counted from now and not from the missed due time, so a long frame leads to one broadcast, not
  // a burst.
  nextBroadcast_ = Engine::Current().realtimeSinceStartup() + interval;
}

void NetworkDiscovery::Pump() {
  if (isServer_ && Engine::Current().realtimeSinceStartup() >= nextBroadcast_) SendBroadcast();
  if (!isClient_) return;
  std::vector<Heard> heard;
  {
    std::lock_guard lock(impl_->mutex);
    // The swap keeps the lock short and leaves it free during the callbacks, which may call
    // StopBroadcast and so take the same mutex.
    heard.swap(impl_->heard);
  }
  for (const Heard& one : heard) {
    if (!isClient_) return;  // a callback stopped the listener
    NetworkReader reader(one.datagram);
    const auto key = reader.ReadPackedUInt32();
    const auto version = reader.ReadPackedUInt32();
    const auto subVersion = reader.ReadPackedUInt32();
    const auto data = reader.ReadString();
    if (!key || !version || !subVersion || !data || !reader.AtEnd()) {
      Log::Warning("A malformed broadcast from " + one.address + " was dropped");
      continue;
    }
    // Other programs, or other versions of this one, on the same port are not ours to hear.
    if (*key != static_cast<std::uint32_t>(broadcastKey) || *version != static_cast<std::uint32_t>(broadcastVersion) ||
        *subVersion != static_cast<std::uint32_t>(broadcastSubVersion)) {
      continue;
    }
    OnReceivedBroadcast(one.address, *data);
  }
}

void NetworkDiscovery::OnReceivedBroadcast(const std::string&, const std::string&) {}

}  // namespace engine
