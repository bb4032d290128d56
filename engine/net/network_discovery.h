// LAN discovery: a host broadcasts its key, version and data over UDP; clients listen for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/net/network_service.h"

namespace engine {

// One per scene. As broadcaster it sends a datagram every interval (on the engine's clock) to
// broadcastAddress:broadcastPort; as listener it reports every datagram with its own key, version
// and sub-version. The datagram: packed key, version and sub-version, then the data as a string,
// "<broadcastData>:<connectionPort>".
class NetworkDiscovery : public Component, public NetworkPump {
 public:
  // Scene values.
  std::int32_t broadcastPort = 47777;  // a listener given 0 takes a free port (ListeningPort)
  std::int32_t broadcastKey = 2222;
  std::int32_t broadcastVersion = 1;
  std::int32_t broadcastSubVersion = 1;
  std::int32_t broadcastInterval = 1000;  // milliseconds
  std::string broadcastData = "LanHost";
  std::int32_t connectionPort = 7777;
  // Where broadcasts go: the network's broadcast address, or a loopback address in tests.
  std::string broadcastAddress = "255.255.255.255";

  NetworkDiscovery();
  ~NetworkDiscovery() override;
  void Fields(FieldVisitor& visitor) override;

  // Each stops what ran before; false (with a log line) when the socket cannot be had.
  bool StartAsServer();
  bool StartAsClient();
  void StopBroadcast();

  bool running() const { return isServer_ || isClient_; }
  std::uint16_t ListeningPort() const;
  // The data a broadcast carries.
  std::string BroadcastText() const;

  void Pump() override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  // On the listener, for every broadcast heard: the sender's address and the broadcast data.
  virtual void OnReceivedBroadcast(const std::string& fromAddress, const std::string& data);

 private:
  struct Impl;
  void SendBroadcast();

  std::unique_ptr<Impl> impl_;
  bool isServer_ = false;
  bool isClient_ = false;
  double nextBroadcast_ = 0;
};

}  // namespace engine
