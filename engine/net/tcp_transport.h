// TCP connections of the LAN layer on a network thread, their events collected for the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/network_types.h"

namespace engine {

struct TransportEvent {
  enum class Kind { Connected, Data, Disconnected, Refusal };
  Kind kind = Kind::Data;
  int connectionId = -1;                  // -1: no connection (a refused one)
  std::string address;                    // Connected
  int channel = 0;                        // Data
  std::string message;                    // Data: header and body
  NetworkError error = NetworkError::Ok;  // Disconnected
  std::string reason;                     // Refusal
};

// A listening host or a connecting client (or both). Sockets live on the transport's own thread;
// what happens there is queued and handed over by Poll, on the main thread.
class TcpTransport {
 public:
  explicit TcpTransport(ConnectionConfig config);
  ~TcpTransport();  // closes every connection, no events follow
  TcpTransport(const TcpTransport&) = delete;
  TcpTransport& operator=(const TcpTransport&) = delete;

  // Listens on every interface; port 0 takes a free one. Connections beyond the cap are told the
  // host is full and closed before they count as connected.
  bool Listen(std::uint16_t port, int maxConnections, std::string& error);
  std::uint16_t ListeningPort() const { return listeningPort_; }

  // A new connection id; Connected or Disconnected follows once the host answered or the attempt failed.
  int Connect(const std::string& address, std::uint16_t port);
  // Queues the message (header and body) on the channel; dropped for an unknown connection.
  void Send(int connectionId, int channel, std::string message);
  // Closes the connection; no event follows for it.
  void Disconnect(int connectionId);

  std::vector<TransportEvent> Poll();

 private:
  struct Impl;
  void Push(TransportEvent event);

  ConnectionConfig config_;
  std::unique_ptr<Impl> impl_;
  std::thread thread_;
  std::atomic<int> nextId_{1};
  std::uint16_t listeningPort_ = 0;

  std::mutex inboxMutex_;
  std::vector<TransportEvent> inbox_;
};

}  // namespace engine
