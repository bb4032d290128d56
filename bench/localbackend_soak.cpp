// A soak of the local backend: 136 fast clients mixing collection reads, record writes, sign-ins
// and uploads, for SOAK_SECONDS (default 60), once alone (the baseline) and once with 64 slow
// clients trickling their headers from another address. Reported: requests per second, p99
// latency, failed fast requests, the server process's peak memory; afterwards every acknowledged
// write and upload is read back, before and after a restart, and any loss fails the run.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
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

// Each fast client is one thread. They share the accounts by c % kAccounts, so with 120 clients
// and 16 accounts, accounts 0 to 7 serve eight clients each and the others seven.
constexpr int kFastClients = 120;
constexpr int kSlowClients = 64;
constexpr int kAccounts = 16;
// Has no leading slash: the HTTP steps put "/db/" before it, while WriteDatabase and ReadDatabase
// take it as it stands.
const std::string kContent = "flamelink/environments/production/content/";

struct Account {
  std::string uid;
  std::string email;
  std::string token;
};

// What the server acknowledged, to be found again afterwards.
struct Acknowledged {
  // Guards both maps while the fast clients add to them. A key belongs to one client, so the entry
  // kept is that client's latest acknowledged one.
  std::mutex mutex;
  std::map<std::string, std::string> records;  // database path -> value written last
  std::map<std::string, std::string> objects;  // escaped object name -> bytes
};

// A client that sends one header byte at a time, starting over whenever the server cuts it.
void SlowClient(int port, const std::atomic<bool>& stop) {
  while (!stop) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed port lets the kernel pick a free one for each connection.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.2", &local.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0) {
      // No blank line ever ends the headers, so the request stays incomplete however long the run
      // is. At one byte per half second, its 4,038 bytes would take over half an hour.
      const std::string request = "GET /probe HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(4000, 'z');
      for (char c : request) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
        // would end the whole process, server included.
        if (stop || ::send(fd, &c, 1, MSG_NOSIGNAL) != 1) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 500) > 0) break;  // the server answered or closed: start over
      }
    }
    ::close(fd);
  }
}

class Soak {
 public:
  Soak() {
    options_.data_dir = folder_.path();
    options_.password_hashing = localbackend::PasswordHashing::Interactive;  // the real 64 MiB checks
    // options_ is kept as a member because NothingLost starts a second server from it, on the same
    // data folder.
    server_ = std::make_unique<localbackend::Server>(options_);
    if (!server_->Start()) std::abort();
    Json videos = Json::object();
    // Step reads v(n % 2000), so this count and that modulus must change together.
    for (int i = 0; i < 2000; ++i) videos["v" + std::to_string(i)] = {{"title", "Video"}, {"views", "0"}};
    server_->WriteDatabase(kContent + "videos360/en-US", videos);
    for (int i = 0; i < kAccounts; ++i) {
      const std::string email = "soak" + std::to_string(i) + "@example.com";
      const auto account = server_->CreateAccount(email, "soak-password");
      accounts_.push_back({account.local_id, email, account.id_token});
    }
  }

  void Run(benchmark::State& state, bool slow) {
    const auto seconds = std::chrono::seconds(bench_support::EnvNumber("SOAK_SECONDS", 60));
    // Read afresh in each run, because NothingLost replaced the server at the end of the run
    // before.
    const int port = server_->Port();
    std::atomic<bool> stop{false};
    std::vector<std::thread> slow_clients;
    if (slow) {
      for (int i = 0; i < kSlowClients; ++i) slow_clients.emplace_back(SlowClient, port, std::cref(stop));
    }
    // One vector per client, sized before the threads start, so each thread appends to its own
    // without a lock.
    std::vector<std::vector<double>> latencies(kFastClients);
    std::atomic<long> failures{0};
    std::atomic<long> busy{0};
    // Both runs share a process, so without this the second could report the first one's peak. The
    // server runs in this process too, so the figure includes the clients' memory.
    bench_support::ResetPeakResident();
    const auto start = Clock::now();
    std::vector<std::thread> fast;
    for (int c = 0; c < kFastClients; ++c) {
      fast.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_read_timeout(30, 0);
        const Account& account = accounts_[static_cast<std::size_t>(c % kAccounts)];
        // The deadline is checked between steps only; a request under way is finished, and elapsed
        // covers it.
        for (int n = 0; Clock::now() - start < seconds; ++n) {
          const auto t0 = Clock::now();
          const bool ok = Step(client, account, c, n, busy);
          latencies[static_cast<std::size_t>(c)].push_back(
              std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
          if (!ok) ++failures;
        }
      });
    }
    for (auto& t : fast) t.join();
    const double elapsed = bench_support::SecondsSince(start);
    // Set after elapsed is taken, since a slow client may sit in its half-second poll before it
    // notices.
    stop = true;
    for (auto& t : slow_clients) t.join();
    state.SetIterationTime(elapsed);

    std::vector<double> all;
    for (auto& v : latencies) all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    state.counters["req_per_s"] = benchmark::Counter(static_cast<double>(all.size()) / elapsed);
    // The index is rounded down: 1,001 sorted samples give index 990.
    state.counters["p99_ms"] = all.empty() ? 0.0 : all[static_cast<std::size_t>(0.99 * (all.size() - 1))];
    state.counters["failed"] = static_cast<double>(failures.load());
    state.counters["signin_503"] = static_cast<double>(busy.load());
    state.counters["peak_rss_mb"] = static_cast<double>(bench_support::StatusKilobytes("VmHWM:")) / 1024.0;
    if (failures > 0) state.SkipWithError("fast requests went unanswered");
    // Runs after all clients have joined, so no write is still on its way while the maps are
    // compared.
    if (!NothingLost()) state.SkipWithError("an acknowledged write or upload was lost");
  }

 private:
  // One request of the mix; false when it was not answered as it should be.
  bool Step(httplib::Client& client, const Account& account, int c, int n, std::atomic<long>& busy) {
    // n picks the step in turn: read, record write, sign-in, upload.
    switch (n % 4) {
      case 0: {
        // n is a multiple of 4 here, so the reads go round v0, v4 and so on to v1996.
        auto reply = client.Get(("/db/" + kContent + "videos360/en-US/v" + std::to_string(n % 2000) + ".json").c_str());
        return reply && reply->status == 200;
      }
      case 1: {
        // Clients share accounts, so the client number in the path keeps one from overwriting
        // another's record.
        const std::string path = kContent + "users/en-US/" + account.uid + "/soak/c" + std::to_string(c);
        const std::string value = std::to_string(n);
        auto reply = client.Put(("/db/" + path + ".json?auth=" + account.token).c_str(), value, "application/json");
        if (!reply || reply->status != 200) return false;
        // Noted only after a 200; a write that was refused or went unanswered is no promise the
        // server has to keep.
        std::lock_guard lock(acknowledged_.mutex);
        acknowledged_.records[path] = value;
        return true;
      }
      case 2: {
        // Lets through n = 2, 42, 82 and so on, one sign-in turn in ten.
        if (n % 40 != 2) return true;  // sign-ins are the rarest step
        const Json body = {{"email", account.email}, {"password", "soak-password"}, {"returnSecureToken", true}};
        auto reply = client.Post(("/identitytoolkit/v3/relyingparty/verifyPassword?key=" + server_->ApiKey()).c_str(),
                                 body.dump(), "application/json");
        // A 503 with Retry-After is a proper answer from a busy server, so it is counted apart; a
        // 503 without it is a failure.
        if (reply && reply->status == 503 && reply->has_header("Retry-After")) {
          ++busy;
          return true;
        }
        return reply && reply->status == 200;
      }
      default: {
        // n % 4 is 3 here, so n % 8 is 3 or 7: each client keeps overwriting the same two objects.
        const std::string name = "flamelink%2fmedia%2fsoak%2fc" + std::to_string(c) + "-" + std::to_string(n % 8) + ".png";
        // Length and letter change with n, so a stale or cut upload shows up in the comparison.
        // For n = 103 it is 1,030 bytes of 'z'.
        const std::string bytes(1024 + static_cast<std::size_t>(n % 97), static_cast<char>('a' + n % 26));
        auto reply = client.Post(("/v0/b/soak/o?name=" + name).c_str(), {{"Authorization", "Firebase " + account.token}},
                                 bytes, "image/png");
        if (!reply || reply->status != 200) return false;
        std::lock_guard lock(acknowledged_.mutex);
        acknowledged_.objects[name] = bytes;
        return true;
      }
    }
  }

  bool NothingLost() {
    // Pass 0 asks the running server, pass 1 a new one that has only what the data folder holds.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) {
        server_ = std::make_unique<localbackend::Server>(options_);
        if (!server_->Start()) return false;
      }
      httplib::Client client("127.0.0.1", server_->Port());
      std::lock_guard lock(acknowledged_.mutex);
      for (const auto& [path, value] : acknowledged_.records) {
        // The value was sent as a bare JSON number, so its dump is the same text: 41 comes back as
        // "41".
        if (server_->ReadDatabase(path).dump() != value) return false;
      }
      for (const auto& [name, bytes] : acknowledged_.objects) {
        auto reply = client.Get(("/v0/b/soak/o/" + name + "?alt=media").c_str());
        if (!reply || reply->body != bytes) return false;
      }
    }
    return true;
  }

  // Declared before server_, so it is destroyed after it and the server has its folder to the end.
  testing_support::ScratchFolder folder_{"bench-soak"};
  localbackend::Options options_;
  std::unique_ptr<localbackend::Server> server_;
  std::vector<Account> accounts_;
  Acknowledged acknowledged_;
};

Soak& Shared() {
  // Built on first use and shared by both benchmarks, so the second run also checks what the first
  // one wrote.
  static Soak soak;
  return soak;
}

void BM_SoakFastClientsAlone(benchmark::State& state) {
  for (auto _ : state) Shared().Run(state, false);
}

void BM_SoakWith64SlowClients(benchmark::State& state) {
  for (auto _ : state) Shared().Run(state, true);
}

// One iteration is a whole soak, and its time is the elapsed time Run reports.
BENCHMARK(BM_SoakFastClientsAlone)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoakWith64SlowClients)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
