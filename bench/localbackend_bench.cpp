// The local backend's database over a tree of ORVO_BENCH_TREE_MB megabytes (default 10; the aims
// are for 1, 10 and 100), each case beside a baseline in the same run:
// - 50 clients reading a 5,000-record collection, against a plain cpp-httplib server that answers
//   with the same bytes (aim: within 1.2x);
// - one client's small writes one after another, and 50 clients writing counters, against the same
//   requests answered by a server that inserts each into SQLite (WAL, synchronous FULL) before it
//   replies (aim: a small write under 5 ms, whatever the tree's size);
// - a mixed load, 45 readers and 5 writers at once, against the same mix on the baselines (aims:
//   writes under 20 ms median, reads within 1.5x of the read-only figure);
// - the process's resident memory for the tree (aim: under 2 times the tree).
// Reported: requests per second, median and p99 latency per kind of request, and the ratio lines.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "bench_support.h"
#include "server.h"
#include "testing/scratch_folder.h"

namespace {

using Json = nlohmann::json;
using bench_support::Clock;

constexpr int kClients = 50;
constexpr int kRecords = 5000;
constexpr int kReadsPerClient = 20;  // enough reads for steady medians on a busy machine
constexpr int kWritesPerClient = 10;
constexpr int kSmallWrites = 50;
constexpr int kMixedWriters = 5;
constexpr int kMixedWritesPerClient = 40;  // writes go on while the readers read
const std::string kContent = "flamelink/environments/production/content/";
const std::string kCollection = kContent + "videos360";

// prefix + n; appending keeps GCC 12's -Wrestrict false alarm on "text" + std::to_string(n) away.
std::string Numbered(const char* prefix, int n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}

Json Record(const std::string& id, int i) {
  return {{"id", id},
          {"title", Numbered("Video number ", i)},
          {"views", "0"},
          {"duration", "3:20"},
          {"hdVideo", {"m-hd-" + id}},
          {"sdVideo", {"m-sd-" + id}},
          {"categories", {{{"uniqueKey", "k" + id}, {"category", Numbered("c", i % 12)}}}},
          {"approved", true}};
}

// A server that makes each write durable in SQLite before its reply: what one insert costs.
class DurableStore {
 public:
  explicit DurableStore(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                      "CREATE TABLE IF NOT EXISTS node(path TEXT PRIMARY KEY, value TEXT)", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO node(path, value) VALUES(?, ?)", -1, &insert_, nullptr);
  }
  ~DurableStore() {
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
  }
  bool Put(const std::string& path, const std::string& value) {
    std::lock_guard lock(mutex_);
    sqlite3_bind_text(insert_, 1, path.data(), static_cast<int>(path.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    const bool done = sqlite3_step(insert_) == SQLITE_DONE;
    sqlite3_reset(insert_);
    return done;
  }

 private:
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
};

// One backend and one baseline for the whole run.
struct Servers {
  Servers() {
    const long before_kb = bench_support::StatusKilobytes("VmRSS:");
    localbackend::Options options;
    options.data_dir = folder.path() / "backend";
    options.password_hashing = localbackend::PasswordHashing::Minimal;
    backend = std::make_unique<localbackend::Server>(options);
    if (!backend->Start()) std::abort();
    tree_bytes = static_cast<double>(Fill(bench_support::EnvMegabytes("ORVO_BENCH_TREE_MB", 10)));
    ::malloc_trim(0);  // what the seeding itself allocated is not the tree's
    resident_kb = bench_support::StatusKilobytes("VmRSS:") - before_kb;
    // The counters are catalogue records: written as the administrator.
    token = backend->CreateAdministrator("bench@example.com", "bench-password").id_token;

    httplib::Client client("127.0.0.1", backend->Port());
    collection_bytes = client.Get(("/db/" + kCollection + "/.json").c_str())->body;

    durable = std::make_unique<DurableStore>(folder.path() / "baseline.sqlite");
    baseline.new_task_queue = [] { return new httplib::ThreadPool(64); };
    baseline.set_keep_alive_max_count(1000);
    baseline.set_tcp_nodelay(true);
    baseline.Get("/collection", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(collection_bytes, "application/json; charset=utf-8");
    });
    baseline.Put(R"(/counter/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      if (!durable->Put(req.matches[1], req.body)) {
        res.status = 500;
        return;
      }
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
  // The read collection, then the rest of the tree in collections of about a megabyte each; the bytes written.
  std::uint64_t Fill(std::uint64_t tree) {
    Json videos = Json::object();
    for (int i = 0; i < kRecords; ++i) videos[Numbered("v", i)] = Record(Numbered("v", i), i);
    backend->WriteDatabase(kCollection + "/en-US", videos);
    const std::uint64_t per_record = Record("v0", 0).dump().size() + 8;
    const int per_collection = static_cast<int>((1u << 20) / per_record);
    std::uint64_t written = videos.dump().size();
    for (int c = 0; written < tree; ++c) {
      Json filler = Json::object();
      for (int i = 0; i < per_collection; ++i) filler[Numbered("f", i)] = Record(Numbered("f", i), i);
      written += filler.dump().size();
      backend->WriteDatabase(kContent + Numbered("archive", c) + "/en-US", filler);
    }
    return written;
  }
  ~Servers() {
    baseline.stop();
    baseline_thread.join();
    backend.reset();
  }

  testing_support::ScratchFolder folder{"bench-localbackend"};
  std::unique_ptr<localbackend::Server> backend;
  double tree_bytes = 0;
  long resident_kb = 0;
  std::string token;
  std::string collection_bytes;
  std::unique_ptr<DurableStore> durable;
  httplib::Server baseline;
  int baseline_port = 0;
  socket_t baseline_socket = -1;
  std::thread baseline_thread;
};

Servers& Shared() {
  static Servers servers;
  return servers;
}

// request(client, c, n) sends request n of client c and tells whether it succeeded.
using Request = std::function<bool(httplib::Client&, int client, int n)>;

// Clients of one kind: each sends its requests one after another on its own connection.
struct Role {
  const char* name;
  int clients;
  int per_client;
  Request request;
};

void RunClients(benchmark::State& state, int port, const std::vector<Role>& roles) {
  std::vector<std::vector<double>> latencies_ms(roles.size());
  std::vector<std::size_t> requests(roles.size());
  double seconds = 0;
  for (auto _ : state) {
    std::vector<std::vector<double>> per_client;
    std::atomic<int> failures{0};
    std::atomic<int> connected{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    std::vector<std::size_t> role_of;
    for (std::size_t r = 0; r < roles.size(); ++r) {
      for (int c = 0; c < roles[r].clients; ++c) role_of.push_back(r);
    }
    per_client.resize(role_of.size());
    for (std::size_t i = 0; i < role_of.size(); ++i) {
      threads.emplace_back([&, i] {
        const Role& role = roles[role_of[i]];
        const int c = static_cast<int>(i);
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);  // as libcurl does
        // Connect outside the measurement: the first request of each client is not timed.
        if (!role.request(client, c, role.per_client)) ++failures;
        ++connected;
        while (!go) std::this_thread::yield();
        for (int n = 0; n < role.per_client; ++n) {
          const auto t0 = Clock::now();
          if (!role.request(client, c, n)) ++failures;
          per_client[i].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
      });
    }
    while (connected < static_cast<int>(threads.size())) std::this_thread::yield();
    const auto start = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    const double elapsed = bench_support::SecondsSince(start);
    state.SetIterationTime(elapsed);
    if (failures > 0) state.SkipWithError("requests failed");
    for (std::size_t i = 0; i < role_of.size(); ++i) {
      auto& all = latencies_ms[role_of[i]];
      all.insert(all.end(), per_client[i].begin(), per_client[i].end());
      requests[role_of[i]] += per_client[i].size();
    }
    seconds += elapsed;
  }
  for (std::size_t r = 0; r < roles.size(); ++r) {
    auto& all = latencies_ms[r];
    std::sort(all.begin(), all.end());
    auto quantile = [&](double q) { return all.empty() ? 0.0 : all[static_cast<std::size_t>(q * (all.size() - 1))]; };
    const std::string name = roles[r].name;
    state.counters[name + "_per_s"] = seconds > 0 ? static_cast<double>(requests[r]) / seconds : 0;
    state.counters[name + "_median_ms"] = quantile(0.5);
    state.counters[name + "_p99_ms"] = quantile(0.99);
  }
  state.counters["tree_MB"] = Shared().tree_bytes / (1 << 20);
}

Role BackendReads(int clients) {
  return {"read", clients, kReadsPerClient, [](httplib::Client& client, int, int) {
            Servers& s = Shared();
            auto reply = client.Get(("/db/" + kCollection + "/.json").c_str());
            return reply && reply->status == 200 && reply->body.size() >= s.collection_bytes.size() - 64;
          }};
}

Role BaselineReads(int clients) {
  return {"read", clients, kReadsPerClient, [](httplib::Client& client, int, int) {
            auto reply = client.Get("/collection");
            return reply && reply->status == 200 && reply->body.size() == Shared().collection_bytes.size();
          }};
}

// Client c writes the view counter of record c; the reads above see it change.
Role BackendWrites(int clients, int per_client) {
  return {"write", clients, per_client, [](httplib::Client& client, int c, int n) {
            const std::string path = "/db/" + kCollection + "/en-US/v" + std::to_string(c) +
                                     "/views.json?auth=" + Shared().token;
            auto reply = client.Put(path.c_str(), std::to_string(n + 1), "application/json");
            return reply && reply->status == 200;
          }};
}

Role BaselineWrites(int clients, int per_client) {
  return {"write", clients, per_client, [](httplib::Client& client, int c, int n) {
            auto reply = client.Put(("/counter/" + std::to_string(c)).c_str(), std::to_string(n + 1), "application/json");
            return reply && reply->status == 200;
          }};
}

void BM_BaselineRead(benchmark::State& state) {
  RunClients(state, Shared().baseline_port, {BaselineReads(kClients)});
}
void BM_LocalBackendRead(benchmark::State& state) {
  RunClients(state, Shared().backend->Port(), {BackendReads(kClients)});
  state.counters["resident_per_tree"] = static_cast<double>(Shared().resident_kb) * 1024 / Shared().tree_bytes;
}
void BM_BaselineSmallWrite(benchmark::State& state) {
  RunClients(state, Shared().baseline_port, {BaselineWrites(1, kSmallWrites)});
}
void BM_LocalBackendSmallWrite(benchmark::State& state) {
  RunClients(state, Shared().backend->Port(), {BackendWrites(1, kSmallWrites)});
}
void BM_BaselineWrite(benchmark::State& state) {
  RunClients(state, Shared().baseline_port, {BaselineWrites(kClients, kWritesPerClient)});
}
void BM_LocalBackendWrite(benchmark::State& state) {
  RunClients(state, Shared().backend->Port(), {BackendWrites(kClients, kWritesPerClient)});
}
void BM_BaselineMixed(benchmark::State& state) {
  RunClients(state, Shared().baseline_port,
             {BaselineReads(kClients - kMixedWriters), BaselineWrites(kMixedWriters, kMixedWritesPerClient)});
}
void BM_LocalBackendMixed(benchmark::State& state) {
  RunClients(state, Shared().backend->Port(),
             {BackendReads(kClients - kMixedWriters), BackendWrites(kMixedWriters, kMixedWritesPerClient)});
}

BENCHMARK(BM_BaselineRead)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalBackendRead)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineSmallWrite)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalBackendSmallWrite)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineWrite)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalBackendWrite)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineMixed)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalBackendMixed)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, [](const bench_support::RatioReporter& r) {
    r.PrintCounterRatio("BM_LocalBackendRead", "read_median_ms", "BM_BaselineRead", "read_median_ms",
                        "(reads at 50 connections, aim under 1.2x)");
    r.PrintCounterRatio("BM_LocalBackendSmallWrite", "write_median_ms", "BM_BaselineSmallWrite", "write_median_ms",
                        "(one small write, durable; aim under 5 ms)");
    r.PrintCounterRatio("BM_LocalBackendWrite", "write_median_ms", "BM_BaselineWrite", "write_median_ms",
                        "(writes at 50 connections, durable)");
    r.PrintCounterRatio("BM_LocalBackendMixed", "write_median_ms", "BM_BaselineMixed", "write_median_ms",
                        "(writes beside 45 readers; aim under 20 ms median)");
    r.PrintCounterRatio("BM_LocalBackendMixed", "read_median_ms", "BM_BaselineMixed", "read_median_ms",
                        "(reads beside 5 writers)");
    r.PrintCounterRatio("BM_LocalBackendMixed", "read_median_ms", "BM_LocalBackendRead", "read_median_ms",
                        "(mixed against read-only reads, aim under 1.5x)");
    if (const auto resident = r.Counter("BM_LocalBackendRead", "resident_per_tree")) {
      std::printf("resident memory / tree = %.2fx (aim under 2x)\n", *resident);
    }
  });
}
