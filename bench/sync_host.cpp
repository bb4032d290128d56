// The sync host under a classroom's load: one host phone and 30 headsets (one child process holding
// them all, so the host's CPU is its own) on loopback; every headset reports its status every 1.5 s
// and the host relays each to every device; every 5 s the host plays, seeks or pauses the group.
// SYNC_BENCH_SECONDS (default 60) and SYNC_BENCH_HEADSETS (default 30) change the run. Both cases
// run their frames at 60 a second, as a phone does. Reported: the host's CPU in percent of one core,
// the latency of a command from the host's call to a headset's handler (p50, p99), and the spread of
// the headsets' playback positions 1 s after each seek (each plays on from the frame it was sent).
// - Measured: the real host (room manager, device objects, host controller), its relay guards and
//   command records.
// - Baseline: the LAN layer alone relaying the same status texts and command texts between plain
//   device objects, the floor the sync layer stands on.
// Aims: p99 latency under 20 ms, positions within 100 ms 1 s after a seek, host CPU under 5 %.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backend/json/schema.h"
#include "bench_support.h"
#include "engine/data/type_registry.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "synchost/controllers/sync_host_controller.h"
#include "synchost/messages/sync_host_commands.h"
#include "synchost/messages/sync_host_network_instance.h"
#include "synchost/messages/sync_record_reader.h"
#include "synchost/rooms/overridden_network_discovery.h"
#include "synchost/rooms/sync_host_room_manager.h"
#include "testing/engine_harness.h"
#include "testing/scratch_folder.h"

extern char** environ;

namespace {

using bench_support::Clock;
using KestrionCommons::SyncHost::OverriddenNetworkDiscovery;
using KestrionCommons::SyncHost::SyncHostCommands;
using KestrionCommons::SyncHost::SyncHostNetworkInstance;
using KestrionCommons::SyncHost::Controllers::SyncHostController;
using KestrionCommons::SyncHost::Managers::SyncHostRoomManager;
using KestrionCommons::SyncHost::Model::SyncHostDeviceData;

constexpr const char* kHeadsetsVariable = "ORVO_SYNC_BENCH_HEADSET_PROCESS";  // port,count,seconds,file
constexpr double kFrame = 1.0 / 60;
constexpr double kCommandEvery = 5;

long long Nanos(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// A device object that speaks the sync device's calls without the sync layer: the host relays every
// status and command to every device, the device keeps what reached it.
class PlainDevice : public engine::NetworkBehaviour {
 public:
  std::vector<std::pair<std::string, long long>> commands;  // text, steady-clock nanoseconds on arrival

  PlainDevice() {
    RegisterCommand(SyncHostNetworkInstance::kCmdSetNameIdentifier, "CmdSetNameIdentifier", [](const std::string&) {});
    RegisterCommand(SyncHostNetworkInstance::kCmdSendDeviceInfo, "CmdSendDeviceInfo",
                    [this](const std::string& text) { SendRpc(SyncHostNetworkInstance::kRpcSendDeviceInfo, text); });
    RegisterCommand(SyncHostNetworkInstance::kCmdMethod, "CmdMethod",
                    [this](const std::string& text) { SendRpc(SyncHostNetworkInstance::kRpcMethod, text); });
    RegisterRpc(SyncHostNetworkInstance::kRpcSendDeviceInfo, "RpcSendDeviceInfo", [](const std::string&) {});
    RegisterRpc(SyncHostNetworkInstance::kRpcMethod, "RpcMethod",
                [this](const std::string& text) { commands.emplace_back(text, Nanos(Clock::now())); });
  }
  void Relay(std::uint32_t call, const std::string& text) { SendRpc(call, text); }
  void Send(std::uint32_t call, const std::string& text) { SendCommand(call, text); }
};

// Frames at 60 a second on the wall clock until `until` holds or `seconds` pass; `each` runs every frame.
bool Paced(testing_support::EngineHarness& harness, double seconds, const std::function<bool()>& until,
           const std::function<void()>& each = {}) {
  const auto start = Clock::now();
  auto next = start;
  while (!until()) {
    if (bench_support::SecondsSince(start) > seconds) return false;
    next += std::chrono::microseconds(static_cast<long>(kFrame * 1e6));
    std::this_thread::sleep_until(next);
    harness.clock().Advance(kFrame);
    harness.engine().RunFrame();
    if (each) each();
  }
  return true;
}

engine::SceneObject& PlainTemplate(testing_support::EngineHarness& harness) {
  auto& registry = engine::TypeRegistry::Current();
  if (!registry.FindComponent(std::type_index(typeid(PlainDevice)))) registry.RegisterComponent<PlainDevice>();
  auto& object = harness.scene().CreateObject("PlainDevice");
  object.AddComponent<engine::NetworkIdentity>();
  object.AddComponent<PlainDevice>();
  object.SetActive(false);
  return object;
}

PlainDevice* OwnDevice(const engine::NetworkManager& manager) {
  for (std::uint32_t id = 1; id < 4096; ++id) {
    engine::NetworkIdentity* identity = manager.FindObject(id);
    if (!identity) continue;
    if (auto* device = identity->GetComponent<PlainDevice>(); device && device->isLocalPlayer()) return device;
  }
  return nullptr;
}

std::string StatusOf(const std::string& id, float timeMs) {
  SyncHostDeviceData data;
  data.NameId = id;
  data.UniqueId = id;
  data.CurrentTimeInMs = timeMs;
  data.BatteryLevel = 80;
  data.BatteryStatus = "Discharging";
  return KestrionCommons::Firebase::Json::Serialize(data);
}

// The child process: `count` headsets that join, name themselves, report every 1.5 s and write down
// when each command reached them (commands travel on the host's own device object).
int RunHeadsets(const std::string& spec) {
  std::istringstream in(spec);
  int port = 0, count = 0;
  double seconds = 0;
  std::string file;
  char comma = 0;
  in >> port >> comma >> count >> comma >> seconds >> comma;
  std::getline(in, file);
  testing_support::EngineHarness harness;
  auto& deviceTemplate = PlainTemplate(harness);
  std::vector<engine::NetworkManager*> headsets;
  for (int i = 0; i < count; ++i) {
    auto& manager = harness.scene().CreateObject("headset-" + std::to_string(i)).AddComponent<engine::NetworkManager>();
    manager.playerPrefab = engine::Ref<engine::SceneObject>(deviceTemplate);
    manager.networkPort = port;
    manager.StartClient();
    headsets.push_back(&manager);
  }
  const auto n = static_cast<std::size_t>(count);
  std::vector<bool> named(n, false), stopped(n, false);
  std::vector<double> nextStatus(n, 0);
  std::vector<std::vector<std::pair<std::string, long long>>> arrived(n);
  const auto start = Clock::now();
  Paced(harness, seconds + 60, [&] { return std::all_of(stopped.begin(), stopped.end(), [](bool b) { return b; }); },
        [&] {
          const double now = bench_support::SecondsSince(start);
          for (std::size_t i = 0; i < n; ++i) {
            auto* own = OwnDevice(*headsets[i]);
            if (!own) continue;
            const std::string id = "headset-" + std::to_string(i);
            if (!named[i]) {
              own->Send(SyncHostNetworkInstance::kCmdSetNameIdentifier, id);
              named[i] = true;
              nextStatus[i] = now + 1.5 * static_cast<double>(i) / count;  // spread over the interval
            }
            if (now >= nextStatus[i]) {
              own->Send(SyncHostNetworkInstance::kCmdSendDeviceInfo, StatusOf(id, static_cast<float>(now * 1000)));
              nextStatus[i] += 1.5;
            }
            for (std::uint32_t object = 1; object <= static_cast<std::uint32_t>(count) + 8; ++object) {
              engine::NetworkIdentity* identity = headsets[i]->FindObject(object);
              auto* copy = identity ? identity->GetComponent<PlainDevice>() : nullptr;
              if (!copy) continue;
              for (auto& arrival : copy->commands) {
                stopped[i] = stopped[i] || arrival.first.find("command_stop") != std::string::npos;
                arrived[i].push_back(std::move(arrival));
              }
              copy->commands.clear();
            }
          }
        });
  std::ofstream out(file);
  std::string error;
  for (std::size_t i = 0; i < n; ++i) {
    for (const auto& [text, at] : arrived[i]) {
      auto method = KestrionCommons::SyncHost::ReadMethodData(text, error);
      if (method) out << i << " " << method->command.value_or("") << " " << method->frame << " " << at << "\n";
    }
  }
  return 0;
}

// A UDP port that was free a moment ago, for the host's discovery.
std::uint16_t FreeUdpPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

struct Sent {
  std::string command;
  float frame;
  long long at;
};

// The measures of one run from the host's record of what it sent and the headsets' of what arrived.
void Report(benchmark::State& state, const std::vector<Sent>& sent, const std::string& file, double cpuSeconds,
            double wallSeconds, int headsets) {
  std::ifstream in(file);
  std::vector<double> latencies;
  std::map<std::size_t, std::vector<double>> positions;  // seek number -> positions 1 s after it
  std::map<int, std::size_t> seen;                        // headset -> commands read so far
  int who = 0;
  std::string command;
  float frame = 0;
  long long at = 0;
  while (in >> who >> command >> frame >> at) {
    const std::size_t n = seen[who]++;
    if (n >= sent.size() || sent[n].command != command) continue;
    latencies.push_back(static_cast<double>(at - sent[n].at) / 1e6);
    if (command == SyncHostCommands::COMMAND_SET_FRAME) {
      positions[n].push_back(frame + 1000.0 - static_cast<double>(at - sent[n].at) / 1e6);
    }
  }
  std::sort(latencies.begin(), latencies.end());
  const auto pick = [&](double q) {
    return latencies.empty() ? 0.0 : latencies[static_cast<std::size_t>(q * static_cast<double>(latencies.size() - 1))];
  };
  double spread = 0;
  for (const auto& [n, p] : positions) spread = std::max(spread, *std::max_element(p.begin(), p.end()) - *std::min_element(p.begin(), p.end()));
  state.counters["host_cpu_pct"] = 100 * cpuSeconds / wallSeconds;
  state.counters["p50_ms"] = pick(0.5);
  state.counters["p99_ms"] = pick(0.99);
  state.counters["seek_spread_ms"] = spread;
  state.counters["delivered"] = static_cast<double>(latencies.size());
  state.counters["expected"] = static_cast<double>(sent.size() * static_cast<std::size_t>(headsets));
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

pid_t StartHeadsets(int port, int count, double seconds, const std::string& file) {
  std::string spec = std::string(kHeadsetsVariable) + "=" + std::to_string(port) + "," + std::to_string(count) + "," +
                     std::to_string(seconds) + "," + file;
  std::vector<std::string> env{spec};
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe";
  std::vector<char*> argv{self.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return child;
}

// The schedule both cases follow once every headset is listed: play, then seek and pause in turn.
struct Schedule {
  explicit Schedule(double s) : seconds(s) {}
  double seconds;
  std::vector<Sent> sent;
  double next = kCommandEvery;
  int step = 0;
  // The command due now, if any.
  std::optional<Sent> Due(double now) {
    if (now < next || now >= seconds) return std::nullopt;
    next += kCommandEvery;
    const int n = step++;
    Sent s{n == 0 ? SyncHostCommands::COMMAND_PLAY
                  : (n % 2 ? SyncHostCommands::COMMAND_SET_FRAME : SyncHostCommands::COMMAND_PAUSE),
           static_cast<float>(n * 1000), 0};
    return s;
  }
};

struct Run {
  int headsets = static_cast<int>(bench_support::EnvNumber("SYNC_BENCH_HEADSETS", 30));
  double seconds = static_cast<double>(bench_support::EnvNumber("SYNC_BENCH_SECONDS", 60));
  testing_support::ScratchFolder folder{"orvo-bench-sync"};
  std::string file = (folder.path() / "arrived").string();
};

std::shared_ptr<KestrionCommons::Firebase::Model::Video> Lesson() {
  auto video = std::make_shared<KestrionCommons::Firebase::Model::Video>();
  video->id = "v-lesson";
  return video;
}

void BM_SyncHostWith30Headsets(benchmark::State& state) {
  for (auto _ : state) {
    Run run;
    testing_support::EngineHarness harness;
    SyncHostRoomManager::ResetStatics();
    OverriddenNetworkDiscovery::ResetStatics();
    SyncHostNetworkInstance::ResetStatics();
    auto& registry = engine::TypeRegistry::Current();
    registry.RegisterComponent<SyncHostNetworkInstance>();
    auto& deviceTemplate = harness.scene().CreateObject("SyncDevice");
    deviceTemplate.AddComponent<engine::NetworkIdentity>();
    deviceTemplate.AddComponent<SyncHostNetworkInstance>();
    deviceTemplate.SetActive(false);
    auto& network = harness.scene().CreateObject("Network");
    auto& discovery = network.AddComponent<OverriddenNetworkDiscovery>();
    discovery.broadcastAddress = "127.0.0.1";
    discovery.broadcastPort = FreeUdpPort();
    auto& rooms = network.AddComponent<SyncHostRoomManager>();
    rooms.playerPrefab = engine::Ref<engine::SceneObject>(deviceTemplate);
    rooms.networkPort = 0;
    auto& host = harness.scene().CreateObject("HostController").AddComponent<SyncHostController>();
    harness.Step(2);
    host.OnStartSyncPressed();
    harness.AdvanceTime(3.1);
    if (!SyncHostRoomManager::IsServer()) {
      state.SkipWithError("the host did not start");
      return;
    }
    const pid_t child = StartHeadsets(rooms.ListeningPort(), run.headsets, run.seconds, run.file);
    Paced(harness, 30, [&] { return host.ConnectedDevices.size() == static_cast<std::size_t>(run.headsets) + 1; });
    Schedule schedule(run.seconds);
    const auto video = Lesson();
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    Paced(harness, run.seconds, [] { return false; }, [&] {
      auto due = schedule.Due(bench_support::SecondsSince(start));
      if (!due) return;
      due->at = Nanos(Clock::now());
      if (due->command == SyncHostCommands::COMMAND_PLAY) host.SelectTrackWithId(video, due->frame);
      if (due->command == SyncHostCommands::COMMAND_SET_FRAME) host.SetFrame(due->frame);
      if (due->command == SyncHostCommands::COMMAND_PAUSE) host.Pause();
      schedule.sent.push_back(*due);
    });
    const double wall = bench_support::SecondsSince(start);
    const double used = CpuSeconds() - cpu;
    host.Stop();
    Paced(harness, 2, [] { return false; });
    bench_support::Wait(child);
    state.SetIterationTime(wall);
    Report(state, schedule.sent, run.file, used, wall, run.headsets);
  }
}

void BM_LanLayerRelayBaseline(benchmark::State& state) {
  for (auto _ : state) {
    Run run;
    testing_support::EngineHarness harness;
    auto& deviceTemplate = PlainTemplate(harness);
    auto& manager = harness.scene().CreateObject("Host").AddComponent<engine::NetworkManager>();
    manager.playerPrefab = engine::Ref<engine::SceneObject>(deviceTemplate);
    manager.networkPort = 0;
    if (!manager.StartHost()) {
      state.SkipWithError("the host did not start");
      return;
    }
    const pid_t child = StartHeadsets(manager.ListeningPort(), run.headsets, run.seconds, run.file);
    Paced(harness, 30, [&] { return manager.connections().size() == static_cast<std::size_t>(run.headsets) + 1; });
    // Give the last devices their objects before the clock starts.
    Paced(harness, 1, [] { return false; });
    Schedule schedule(run.seconds);
    const auto video = Lesson();
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    std::vector<std::string> everyone;
    for (int i = 0; i < run.headsets; ++i) everyone.push_back("headset-" + std::to_string(i));
    Paced(harness, run.seconds, [] { return false; }, [&] {
      auto due = schedule.Due(bench_support::SecondsSince(start));
      if (!due) return;
      due->at = Nanos(Clock::now());
      if (auto* own = OwnDevice(manager)) {
        own->Relay(SyncHostNetworkInstance::kRpcMethod, SyncHostCommands::GetCommand(due->command, everyone, video, due->frame)->ToJson());
      }
      schedule.sent.push_back(*due);
    });
    const double wall = bench_support::SecondsSince(start);
    const double used = CpuSeconds() - cpu;
    if (auto* own = OwnDevice(manager)) {
      own->Relay(SyncHostNetworkInstance::kRpcMethod,
                 SyncHostCommands::GetCommand(SyncHostCommands::COMMAND_STOP, everyone, video, 0)->ToJson());
    }
    // The stop goes out with the next frames; the headsets end once it arrived.
    Paced(harness, 2, [] { return false; });
    bench_support::Wait(child);
    state.SetIterationTime(wall);
    Report(state, schedule.sent, run.file, used, wall, run.headsets);
  }
}

BENCHMARK(BM_SyncHostWith30Headsets)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanLayerRelayBaseline)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (const char* spec = std::getenv(kHeadsetsVariable)) return RunHeadsets(spec);
  return bench_support::RunWithRatios(argc, argv, [](const bench_support::RatioReporter& r) {
    r.PrintCounterRatio("BM_SyncHostWith30Headsets", "host_cpu_pct", "BM_LanLayerRelayBaseline", "host_cpu_pct",
                        "host CPU, sync host over the bare LAN layer");
    r.PrintCounterRatio("BM_SyncHostWith30Headsets", "p99_ms", "BM_LanLayerRelayBaseline", "p99_ms",
                        "p99 command latency");
  });
}
