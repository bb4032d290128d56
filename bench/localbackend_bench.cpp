// 50 concurrent clients reading a 5,000-record collection and writing counters, on the local
// backend and, as the baseline in the same run, on a plain cpp-httplib server that answers with
// the same bytes. Reported: requests per second and the median and p99 latency.
//
// The default run is short; raise the work with --benchmark_repetitions or --benchmark_min_time.

#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "bench_support.h"
#include "server.h"

namespace {

using Json = nlohmann::json;
using bench_support::Clock;

constexpr int kClients = 50;
constexpr int kRecords = 5000;
constexpr int kReadsPerClient = 4;
constexpr int kWritesPerClient = 10;
const std::string kCollection = "flamelink/environments/production/content/videos360";

// prefix + n; appending keeps GCC 12's -Wrestrict false alarm on "text" + std::to_string(n) away.
std::string Numbered(const char* prefix, int n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}

// One backend and one baseline for the whole run.
struct Servers {
  Servers() {
    localbackend::Options options;
    options.data_dir = folder.path();
    options.password_hashing = localbackend::PasswordHashing::Minimal;
    backend = std::make_unique<localbackend::Server>(options);
    if (!backend->Start()) std::abort();
    Json videos = Json::object();
    for (int i = 0; i < kRecords; ++i) {
      const std::string id = Numbered("v", i);
      videos[id] = {{"id", id},
                    {"title", Numbered("Video number ", i)},
                    {"views", "0"},
                    {"duration", "3:20"},
                    {"hdVideo", {"m-hd-" + id}},
                    {"sdVideo", {"m-sd-" + id}},
                    {"categories", {{{"uniqueKey", "k" + id}, {"category", Numbered("c", i % 12)}}}},
                    {"approved", true}};
    }
    backend->WriteDatabase(kCollection + "/en-US", videos);
    // The counters are catalogue records: written as the administrator.
    token = backend->CreateAdministrator("bench@example.com", "bench-password").id_token;

    httplib::Client client("127.0.0.1", backend->Port());
    collection_bytes = client.Get(("/db/" + kCollection + "/.json").c_str())->body;

    baseline.new_task_queue = [] { return new httplib::ThreadPool(64); };
    baseline.set_keep_alive_max_count(1000);
    baseline.set_tcp_nodelay(true);
    baseline.Get("/collection", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(collection_bytes, "application/json; charset=utf-8");
    });
    baseline.Put("/counter", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "application/json; charset=utf-8");
    });
    // The same listen queue as the backend's, so that both see the 50 connections arrive.
    baseline.set_socket_options([this](socket_t sock) {
      httplib::default_socket_options(sock);
      baseline_socket = sock;
    });
    baseline_port = baseline.bind_to_any_port("127.0.0.1");
    ::listen(baseline_socket, 1024);
    baseline_thread = std::thread([this] { baseline.listen_after_bind(); });
    while (!baseline.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Servers() {
    baseline.stop();
    baseline_thread.join();
    backend.reset();
  }

  bench_support::ScratchFolder folder{"bench-localbackend-"};
  std::unique_ptr<localbackend::Server> backend;
  std::string token;
  std::string collection_bytes;
  httplib::Server baseline;
  int baseline_port = 0;
  socket_t baseline_socket = -1;
  std::thread baseline_thread;
};

Servers& Shared() {
  static Servers servers;
  return servers;
}

// Each client sends its requests one after another on its own connection; request(client, n)
// sends one and tells whether it succeeded.
using Request = std::function<bool(httplib::Client&, int client, int n)>;

void RunClients(benchmark::State& state, int port, int per_client, const Request& request) {
  std::vector<double> latencies_ms;
  std::size_t requests = 0;
  double seconds = 0;
  for (auto _ : state) {
    std::vector<std::vector<double>> per_thread(kClients);
    std::atomic<int> failures{0};
    std::atomic<int> connected{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
      threads.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);  // as libcurl does
        // Connect outside the measurement: the first request of each client is not timed.
        if (!request(client, c, per_client)) ++failures;
        ++connected;
        while (!go) std::this_thread::yield();
        for (int n = 0; n < per_client; ++n) {
          const auto t0 = Clock::now();
          if (!request(client, c, n)) ++failures;
          per_thread[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
      });
    }
    while (connected < kClients) std::this_thread::yield();
    const auto start = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    const double elapsed = bench_support::SecondsSince(start);
    state.SetIterationTime(elapsed);
    if (failures > 0) state.SkipWithError("requests failed");
    for (auto& v : per_thread) latencies_ms.insert(latencies_ms.end(), v.begin(), v.end());
    requests += static_cast<std::size_t>(kClients) * per_client;
    seconds += elapsed;
  }
  std::sort(latencies_ms.begin(), latencies_ms.end());
  auto quantile = [&](double q) {
    return latencies_ms.empty() ? 0.0 : latencies_ms[static_cast<std::size_t>(q * (latencies_ms.size() - 1))];
  };
  state.counters["req_per_s"] = benchmark::Counter(seconds > 0 ? requests / seconds : 0);
  state.counters["median_ms"] = quantile(0.5);
  state.counters["p99_ms"] = quantile(0.99);
}

void BM_LocalBackendReadCollection(benchmark::State& state) {
  Servers& s = Shared();
  const std::string path = "/db/" + kCollection + "/.json";
  RunClients(state, s.backend->Port(), kReadsPerClient, [&](httplib::Client& client, int, int) {
    auto reply = client.Get(path.c_str());
    return reply && reply->status == 200 && reply->body.size() == s.collection_bytes.size();
  });
}

void BM_BaselineReadCollection(benchmark::State& state) {
  Servers& s = Shared();
  RunClients(state, s.baseline_port, kReadsPerClient, [&](httplib::Client& client, int, int) {
    auto reply = client.Get("/collection");
    return reply && reply->status == 200 && reply->body.size() == s.collection_bytes.size();
  });
}

// Every accepted write is on disk before its reply, so this measures the atomic tree writes too.
void BM_LocalBackendWriteCounter(benchmark::State& state) {
  Servers& s = Shared();
  RunClients(state, s.backend->Port(), kWritesPerClient, [&](httplib::Client& client, int c, int n) {
    const std::string path = "/db/" + kCollection + "/en-US/v" + std::to_string(c) + "/views.json?auth=" + s.token;
    auto reply = client.Put(path.c_str(), std::to_string(n + 1), "application/json");
    return reply && reply->status == 200;
  });
}

void BM_BaselineWriteCounter(benchmark::State& state) {
  Servers& s = Shared();
  RunClients(state, s.baseline_port, kWritesPerClient, [&](httplib::Client& client, int, int n) {
    auto reply = client.Put("/counter", std::to_string(n + 1), "application/json");
    return reply && reply->status == 200;
  });
}

BENCHMARK(BM_BaselineReadCollection)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalBackendReadCollection)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineWriteCounter)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalBackendWriteCounter)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
