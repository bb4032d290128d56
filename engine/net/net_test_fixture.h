// Test support for the LAN layer: a recording manager, a device behaviour, a raw socket peer.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/type_registry.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_manager.h"
#include "testing/engine_harness.h"

namespace engine::net_test {

// A device object: a command that the host relays to every copy as a client call.
class TestDevice : public NetworkBehaviour {
 public:
  static constexpr std::uint32_t kSay = 0x769D228C;
  static constexpr std::uint32_t kHeard = 0x219CD7E2;
  std::vector<std::string> heard;
  std::vector<std::string> said;  // commands run on the host

  TestDevice() {
    RegisterCommand(kSay, "CmdSay", [this](const std::string& text) {
      said.push_back(text);
      SendRpc(kHeard, text);
    });
    RegisterRpc(kHeard, "RpcHeard", [this](const std::string& text) { heard.push_back(text); });
  }
  void Say(const std::string& text) { SendCommand(kSay, text); }
  void Announce(const std::string& text) { SendRpc(kHeard, text); }
};

// Writes every callback into one list, then does the layer's default.
class RecordingManager : public NetworkManager {
 public:
  std::vector<std::string> events;
  bool Saw(const std::string& event) const {
    for (const auto& e : events) {
      if (e == event) return true;
    }
    return false;
  }

 protected:
  void OnServerConnect(std::shared_ptr<NetworkConnection> c) override {
    events.push_back("server connect " + std::to_string(c->connectionId));
  }
  void OnServerDisconnect(std::shared_ptr<NetworkConnection> c) override {
    events.push_back("server disconnect " + std::to_string(c->connectionId));
    NetworkManager::OnServerDisconnect(c);
  }
  void OnServerReady(std::shared_ptr<NetworkConnection> c) override {
    events.push_back("server ready " + std::to_string(c->connectionId));
    NetworkManager::OnServerReady(c);
  }
  void OnServerError(std::shared_ptr<NetworkConnection>, NetworkError e) override {
    events.push_back(std::string("server error ") + NetworkErrorName(e));
  }
  void OnStartHost() override { events.push_back("start host"); }
  void OnStartServer() override { events.push_back("start server"); }
  void OnStopServer() override { events.push_back("stop server"); }
  void OnStopHost() override { events.push_back("stop host"); }
  void OnClientConnect(std::shared_ptr<NetworkConnection> c) override {
    events.push_back("client connect");
    NetworkManager::OnClientConnect(c);
  }
  void OnClientDisconnect(std::shared_ptr<NetworkConnection> c) override {
    events.push_back(std::string("client disconnect ") + NetworkErrorName(c->lastError));
    NetworkManager::OnClientDisconnect(c);
  }
  void OnClientError(std::shared_ptr<NetworkConnection>, NetworkError e) override {
    events.push_back(std::string("client error ") + NetworkErrorName(e));
  }
  void OnClientNotReady(std::shared_ptr<NetworkConnection>) override { events.push_back("client not ready"); }
  void OnStartClient() override { events.push_back("start client"); }
  void OnStopClient() override { events.push_back("stop client"); }
};

class NetTest : public ::testing::Test {
 protected:
  NetTest() {
    TypeRegistry::Current().RegisterComponent<TestDevice>();
    device_ = &harness_.scene().CreateObject("Device");
    device_->AddComponent<NetworkIdentity>();
    device_->AddComponent<TestDevice>();
    device_->SetActive(false);
  }

  RecordingManager& Manager(const std::string& name) {
    auto& manager = harness_.scene().CreateObject(name).AddComponent<RecordingManager>();
    manager.playerPrefab = device_;
    manager.networkPort = 0;
    return manager;
  }
  RecordingManager& Host() {
    auto& host = Manager("Host");
    EXPECT_TRUE(host.StartHost());
    return host;
  }
  RecordingManager& Client(const NetworkManager& host, const std::string& name = "Client") {
    auto& client = Manager(name);
    client.networkPort = host.ListeningPort();
    client.StartClient();
    return client;
  }

  // The live copies of device objects a manager holds, by network id.
  static std::vector<TestDevice*> Devices(const NetworkManager& manager) {
    std::vector<TestDevice*> found;
    for (std::uint32_t id = 1; id < 100; ++id) {
      NetworkIdentity* identity = manager.FindObject(id);
      if (identity && !IsMarkedForDestroy(identity->sceneObject()))
        found.push_back(identity->GetComponent<TestDevice>());
    }
    return found;
  }
  static TestDevice* Own(const NetworkManager& manager) {
    for (TestDevice* device : Devices(manager)) {
      if (device->isLocalPlayer()) return device;
    }
    return nullptr;
  }

  bool RunUntil(std::function<bool()> pred) { return harness_.RunUntil(std::move(pred)); }

  testing_support::EngineHarness harness_;
  SceneObject* device_ = nullptr;
};

// A plain socket to a host, speaking bytes that no honest peer would send.
class RawPeer {
 public:
  explicit RawPeer(std::uint16_t port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawPeer() { Close(); }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  bool connected() const { return connected_; }
  void Send(const std::string& bytes) {
    ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  // Reads what arrives within the wait; empty at the end of the stream.
  std::string Receive(int waitMs = 5000) {
    pollfd one{fd_, POLLIN, 0};
    if (poll(&one, 1, waitMs) <= 0) return {};
    char buffer[4096];
    const ssize_t size = recv(fd_, buffer, sizeof buffer, 0);
    return size > 0 ? std::string(buffer, static_cast<std::size_t>(size)) : std::string();
  }
  // Ends the stream after what was sent: a plain close with unread bytes from the host would reset
  // the connection and could discard what the host has not read yet.
  void FinishSending() { shutdown(fd_, SHUT_WR); }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  bool connected_ = false;
};

inline std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

}  // namespace engine::net_test
