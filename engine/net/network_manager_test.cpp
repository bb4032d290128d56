/*
 * Runs several network managers in one process and checks what each sees of the others. A typical
 * test starts a host, joins clients and waits in RunUntil, because what one manager does reaches
 * another only after some frames. It then compares the device objects each side holds, the host's
 * connections and the recorded event list. Comparing a whole event list also catches an event that
 * should not have come. The waits are ASSERTs, since the lines after them use objects that exist
 * only once the wait has succeeded.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>

#include "engine/net/net_test_fixture.h"

namespace engine::net_test {
namespace {

using ManagerTest = NetTest;

TEST_F(ManagerTest, HostAndClientsEachOwnOneDeviceObjectSeenEverywhere) {
  auto& host = Host();
  // Checked before a frame has been run here: starting a host reports just the three starts, and
  // the connect and ready events asserted below come later.
  EXPECT_EQ(host.events, (std::vector<std::string>{"start host", "start server", "start client"}));
  auto& first = Client(host, "First");
  auto& second = Client(host, "Second");

  // One device object for each participant, so 1 host + 2 clients = 3 on every side. Waiting for
  // all three managers matters, as each gets its copies at its own time.
  ASSERT_TRUE(
      RunUntil([&] { return Devices(host).size() == 3 && Devices(first).size() == 3 && Devices(second).size() == 3; }));
  EXPECT_TRUE(host.Saw("server connect 0"));
  EXPECT_TRUE(host.Saw("server ready 0"));
  EXPECT_TRUE(host.Saw("client connect"));
  for (auto* client : {&first, &second}) {
    EXPECT_EQ(client->events, (std::vector<std::string>{"start client", "client connect"}));
    EXPECT_TRUE(client->IsClientConnected());
  }
  // The host's local connection counts too: 1 local + 2 remote = 3.
  EXPECT_EQ(host.connections().size(), 3u);
  for (auto* manager : {&host, &first, &second}) {
    // Each manager holds three copies, but exactly one may call itself the local player. A count
    // of 0 would mean ownership never arrived, and 2 or more that a foreign copy took it.
    int own = 0;
    for (TestDevice* device : Devices(*manager)) own += device->isLocalPlayer() ? 1 : 0;
    EXPECT_EQ(own, 1);
  }
  // The host's own object is the local connection's.
  EXPECT_TRUE(Own(host)->identity()->connectionToClient()->isLocal);
  EXPECT_NE(Own(first)->identity()->netId(), Own(second)->identity()->netId());
}

TEST_F(ManagerTest, CommandsReachTheHostAndClientCallsReachEveryCopyInOrder) {
  auto& host = Host();
  auto& first = Client(host, "First");
  auto& second = Client(host, "Second");
  ASSERT_TRUE(RunUntil([&] { return Devices(first).size() == 3 && Devices(second).size() == 3; }));

  // The numbered texts run from "status 0" to "status 299", so comparing the whole vectors below
  // shows a lost, doubled or swapped call.
  std::vector<std::string> sent;
  for (int i = 0; i < 300; ++i) sent.push_back("status " + std::to_string(i));
  for (const auto& text : sent) Own(first)->Say(text);
  const std::uint32_t sender = Own(first)->identity()->netId();
  // An object has the same network id in every manager, so the sender's id finds its copy on each
  // side.
  const auto copyOn = [&](const NetworkManager& manager) {
    return manager.FindObject(sender)->GetComponent<TestDevice>();
  };
  // Waits for both clients, as each receives its calls over its own connection. The sender hears
  // its own text back only by way of the host.
  ASSERT_TRUE(RunUntil(
      [&] { return copyOn(second)->heard.size() == sent.size() && copyOn(first)->heard.size() == sent.size(); }));
  EXPECT_EQ(copyOn(host)->said, sent);
  EXPECT_EQ(copyOn(host)->heard, sent);  // the host's own client hears the call in place
  EXPECT_EQ(copyOn(first)->heard, sent);
  EXPECT_EQ(copyOn(second)->heard, sent);

  // The host's own commands run at once, before any frame.
  Own(host)->Say("from the host");
  EXPECT_EQ(Own(host)->heard.back(), "from the host");
}

TEST_F(ManagerTest, CallsInTheWrongRoleAreLoggedAndNotSent) {
  auto& host = Host();
  auto& client = Client(host);
  ASSERT_TRUE(RunUntil([&] { return Devices(client).size() == 2; }));
  // With two objects on the client, the one that is not its local player must be the copy of the
  // host's object.
  TestDevice* hostCopyOnClient = nullptr;
  for (TestDevice* device : Devices(client)) {
    if (!device->isLocalPlayer()) hostCopyOnClient = device;
  }
  ASSERT_NE(hostCopyOnClient, nullptr);

  Own(client)->Announce("rpc from a client");
  EXPECT_TRUE(harness_.Log().Contains("RPC Function RpcHeard called on client."));
  hostCopyOnClient->Say("not mine");
  EXPECT_TRUE(harness_.Log().Contains("Command CmdSay was not sent: the object is not this device's own"));
  // The next command that does go out is the first the host runs.
  Own(client)->Say("mine");
  // The id is read on the client and looked up on the host, where the command runs and fills said.
  const std::uint32_t id = Own(client)->identity()->netId();
  ASSERT_TRUE(RunUntil([&] { return !host.FindObject(id)->GetComponent<TestDevice>()->said.empty(); }));
  EXPECT_EQ(host.FindObject(id)->GetComponent<TestDevice>()->said, std::vector<std::string>{"mine"});

  client.StopClient();
  // Only the host's local connection is left. The host learns of the stop over the network, so
  // this takes frames.
  ASSERT_TRUE(RunUntil([&] { return host.connections().size() == 1; }));
  auto& idle = Manager("Idle");
  idle.StopClient();
  EXPECT_EQ(idle.events, std::vector<std::string>{"stop client"});  // every stop is heard, also with nothing running
}

TEST_F(ManagerTest, ADisconnectRemovesTheDeviceObjectEverywhere) {
  auto& host = Host();
  auto& leaving = Client(host, "Leaving");
  auto& staying = Client(host, "Staying");
  ASSERT_TRUE(RunUntil([&] { return Devices(staying).size() == 3 && Devices(leaving).size() == 3; }));
  // Both ids must be read before StopClient, because the leaving manager holds no device objects
  // afterwards. The connection id comes from the host's copy, as that is the id its disconnect
  // event reports.
  const std::uint32_t gone = Own(leaving)->identity()->netId();
  const int connection = host.FindObject(gone)->connectionToClient()->connectionId;

  leaving.StopClient();
  // The leaving side clears its objects within StopClient itself, so no wait is needed here,
  // unlike for the other two managers.
  EXPECT_TRUE(Devices(leaving).empty());
  ASSERT_TRUE(RunUntil([&] { return Devices(staying).size() == 2 && Devices(host).size() == 2; }));
  EXPECT_TRUE(host.Saw("server disconnect " + std::to_string(connection)));
  EXPECT_EQ(host.FindObject(gone), nullptr);
  EXPECT_EQ(staying.FindObject(gone), nullptr);
  // The local connection and that of the staying client.
  EXPECT_EQ(host.connections().size(), 2u);

  // The host going away is a disconnect for the client that stays.
  host.StopHost();
  EXPECT_EQ(host.events.back(), "stop client");
  ASSERT_TRUE(RunUntil([&] { return !staying.IsClientActive(); }));
  EXPECT_EQ(staying.events.back(), "stop client");
  EXPECT_TRUE(Devices(staying).empty());
}

TEST_F(ManagerTest, TheHostTakesThirtyTwoConnectionsAndRefusesTheNextBeforeItCounts) {
  auto& host = Host();
  std::vector<RecordingManager*> clients;
  // Each client needs its own name here, and the vector keeps pointers so that one can be stopped
  // later to free a place.
  for (int i = 0; i < 32; ++i) clients.push_back(&Client(host, "Client" + std::to_string(i)));
  ASSERT_TRUE(RunUntil([&] {
    for (auto* client : clients) {
      if (!client->IsClientConnected()) return false;
    }
    return true;
  }));
  auto& extra = Client(host, "Extra");
  // The host logs its refusal and the refused client hears it, in either order.
  ASSERT_TRUE(RunUntil([&] { return !extra.IsClientActive() && harness_.Log().Contains("the host has 32 connections"); }));
  // There is no "client connect" in the list: the refusal arrives in place of the welcome, so the
  // client goes straight from its start to the error and the disconnect.
  EXPECT_EQ(extra.events, (std::vector<std::string>{"start client", "client error NoResources",
                                                    "client disconnect NoResources", "stop client"}));
  EXPECT_EQ(host.connections().size(), 33u);  // the 32 and the host's own

  // A freed place takes the next one.
  clients[0]->StopClient();
  // 33 - 1 = 32 connections. Without this wait the next client could arrive while the host still
  // counts the old one, and be refused as well.
  ASSERT_TRUE(RunUntil([&] { return host.connections().size() == 32; }));
  auto& next = Client(host, "Next");
  ASSERT_TRUE(RunUntil([&] { return next.IsClientConnected(); }));
}

TEST_F(ManagerTest, AConnectToADeadPortIsADisconnect) {
  // Binding with port 0 lets the system pick a free port, and getsockname tells which. Closing the
  // socket then leaves a port number that was free a moment ago.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);  // nobody listens there now

  auto& client = Manager("Client");
  client.networkPort = ntohs(address.sin_port);
  client.StartClient();
  ASSERT_TRUE(RunUntil([&] { return !client.IsClientActive(); }));
  EXPECT_EQ(client.events, (std::vector<std::string>{"start client", "client error Refused",
                                                     "client disconnect Refused", "stop client"}));
}

// A listener that never accepts: the host's welcome never comes, so the connect hangs until the time-out.
TEST_F(ManagerTest, AConnectThatHangsEndsAsADisconnectAtTheTimeOutOnTheEngineClock) {
  // The system completes the TCP handshake for a listening socket even if accept is never called.
  // The client's socket therefore connects, and only the missing welcome keeps the manager from
  // counting as connected.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

  auto& client = Manager("Client");
  client.networkPort = ntohs(address.sin_port);
  client.connectTimeoutMs = 2000;
  client.StartClient();
  harness_.Step(1);
  // The limit is 2000 ms. At 1.9 s the attempt must still be running, and 0.2 s later, at 2.1 s,
  // it must have ended. The engine clock is moved by hand, so the test does not wait in real time.
  harness_.AdvanceTime(1.9);
  EXPECT_TRUE(client.IsClientActive());
  EXPECT_FALSE(client.Saw("client connect"));
  harness_.AdvanceTime(0.2);
  EXPECT_EQ(client.events, (std::vector<std::string>{"start client", "client error Timeout",
                                                     "client disconnect Timeout", "stop client"}));
  close(listener);
}

TEST_F(ManagerTest, TheHostCanSetAClientNotReady) {
  auto& host = Host();
  auto& client = Client(host);
  ASSERT_TRUE(RunUntil([&] { return Devices(client).size() == 2; }));
  // The local connection is left out, so only the remote client is set not ready.
  for (const auto& [id, connection] : host.connections()) {
    if (!connection->isLocal) host.SetClientNotReady(connection);
  }
  ASSERT_TRUE(RunUntil([&] { return client.Saw("client not ready"); }));
  EXPECT_FALSE(client.clientConnection()->isReady);
}

TEST_F(ManagerTest, AHostCannotListenOnATakenPort) {
  auto& first = Host();
  auto& second = Manager("Second");
  // Uses the port the first host really listens on, so the second bind must fail.
  second.networkPort = first.ListeningPort();
  EXPECT_FALSE(second.StartHost());
  // The failure is the only event: no "start host" or "start server" may be reported for a host
  // that never listened.
  EXPECT_EQ(second.events, std::vector<std::string>{"server error NoResources"});
  EXPECT_TRUE(harness_.Log().Contains("Could not host on port"));
  EXPECT_FALSE(second.IsServerActive());
}

}  // namespace
}  // namespace engine::net_test
