/*
 * Starts, stops and kills the server over one data folder and checks what the next start finds
 * there. Some tests hold the server in-process through the fixture's server_, where a second
 * StartServer stands for a restart; others run the executable through Process and learn its port
 * from the first line it prints. The kill test joins both: it kills the executable during writes,
 * then opens the same folder in-process to compare the tree with what the writers saw accepted.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <fstream>
#include <regex>
#include <thread>

#include "atomic_file.h"
#include "test_fixture.h"

extern char** environ;

namespace localbackend::testing {
namespace {

class LifecycleTest : public ServerTest {};

TEST_F(LifecycleTest, RestartKeepsEverything) {
  StartServer();
  const TestAccount account = server_->CreateAccount("keep@example.com", "secret1");
  const std::string record = "/db/flamelink/environments/production/content/users/en-US/" + account.local_id +
                             ".json?auth=" + account.id_token;
  ASSERT_EQ(Client().Patch(record.c_str(), R"({"firstname":"Kept"})", "application/json")->status, 200);
  ASSERT_EQ(Client()
                .Post("/v0/b/bk/o?name=flamelink%2fmedia%2fkept.png", {{"Authorization", "Firebase " + account.id_token}}, "png bytes",
                      "image/png")
                ->status,
            200);
  Client().Post("/macros/s/id/exec", R"({"Answer":"yes"})", "application/json");
  Client().Post("/analytics/e", R"({"name":"APP_START"})", "application/json");
  Client().Post(("/identitytoolkit/v3/relyingparty/getOobConfirmationCode" + Key()).c_str(),
                R"({"requestType":"PASSWORD_RESET","email":"keep@example.com"})", "application/json");

  StartServer();  // same data folder
  EXPECT_EQ(Body(Client().Get(record.c_str()))["firstname"], "Kept");  // the old token is still good
  EXPECT_EQ(Client().Get("/v0/b/bk/o/flamelink%2fmedia%2fkept.png?alt=media")->body, "png bytes");
  // One of each was sent before the restart, so a count of 1 rules out both a lost entry and one
  // loaded twice.
  EXPECT_EQ(server_->WebAppRows().size(), 1u);
  EXPECT_EQ(server_->AnalyticsEvents().size(), 1u);
  EXPECT_EQ(server_->Outbox().size(), 1u);
  auto sign_in = Client().Post(("/identitytoolkit/v3/relyingparty/verifyPassword" + Key()).c_str(),
                               R"({"email":"keep@example.com","password":"secret1"})", "application/json");
  EXPECT_EQ(Body(sign_in)["localId"], account.local_id);
}

TEST_F(LifecycleTest, SeedLoadsOnFirstStartOnly) {
  const auto seed = folder_ / "seed";
  std::filesystem::create_directories(seed / "storage" / "seed-bucket" / "flamelink" / "media");
  std::ofstream(seed / "project.json") << R"({"apiKey":"AIzaSeedKey"})";
  std::ofstream(seed / "database.json") << R"({"videos":{"v1":{"subtitles":"${BASE_URL}v0/b/x/o/s.srt?alt=media"}}})";
  std::ofstream(seed / "accounts.json") << R"([{"email":"demo@example.com","password":"demo-pass","localId":"demoUser"}])";
  std::ofstream(seed / "storage" / "seed-bucket" / "flamelink" / "media" / "clip.mp4") << "not really a video";
  Options options = DefaultOptions();
  options.seed_dirs = {seed};
  options.open = true;
  StartServer(options);

  EXPECT_EQ(server_->ApiKey(), "AIzaSeedKey");
  // The seed's ${BASE_URL} has to be replaced by the address of the running server, so the
  // expected text is built from BaseUrl().
  EXPECT_EQ(server_->ReadDatabase("videos/v1/subtitles"), server_->BaseUrl() + "v0/b/x/o/s.srt?alt=media");
  auto clip = Body(Client().Get("/v0/b/seed-bucket/o/flamelink%2fmedia%2fclip.mp4"));
  EXPECT_EQ(clip["contentType"], "video/mp4");
  // The 18 characters of "not really a video", given as a JSON string rather than a number.
  EXPECT_EQ(clip["size"], "18");
  auto sign_in = Client().Post("/identitytoolkit/v3/relyingparty/verifyPassword?key=AIzaSeedKey",
                               R"({"email":"demo@example.com","password":"demo-pass"})", "application/json");
  EXPECT_EQ(Body(sign_in)["localId"], "demoUser");

  // Makes the stored value differ from the seed, so a seed applied again at the next start would
  // show.
  Client().Put("/db/videos/v1/subtitles.json", R"("changed")", "application/json");
  StartServer(options);  // the seed is not applied over existing data
  EXPECT_EQ(server_->ReadDatabase("videos/v1/subtitles"), "changed");

  options.api_key = "AIzaFlagKey";  // the flag wins over the seed
  StartServer(options);
  EXPECT_EQ(server_->ApiKey(), "AIzaFlagKey");
}

TEST_F(LifecycleTest, WithoutSeedOrFlagTheDevelopmentKeyServes) {
  StartServer();
  EXPECT_EQ(server_->ApiKey(), kDevelopmentApiKey);
  EXPECT_EQ(std::string(kDevelopmentApiKey).size(), 39u);
}

TEST_F(LifecycleTest, ATempFileOfAnInterruptedWriteIsIgnored) {
  Options options = DefaultOptions();
  options.open = true;
  StartServer(options);
  Client().Put("/db/v.json", "1", "application/json");
  // The server has to be gone before the folder is altered, so that the next start is what meets
  // the planted file.
  server_.reset();
  const auto data = folder_ / "data";
  // The text is cut off and holds 2 where the real tree holds 1, so a start that took it up would
  // either fail or answer 2.
  std::ofstream(data / ("database.json" + std::string(kTempMarker) + "999-0")) << R"({"v":2, "half": )";
  StartServer(options);
  EXPECT_EQ(Client().Get("/db/v.json")->body, "1");
  // Ignoring the file is not enough: after the start no name with the marker may be left in the
  // folder.
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    EXPECT_EQ(entry.path().filename().string().find(kTempMarker), std::string::npos);
  }
}

// The tree's own file, and the whole-tree file an earlier version left to be taken over.
TEST_F(LifecycleTest, ADamagedTreeStopsTheStartInsteadOfStartingEmpty) {
  for (const char* file : {"database.sqlite", "database.json"}) {
    SCOPED_TRACE(file);
    StartServer();
    // Lets go of the files before one is overwritten. In the second round the planted
    // database.json lies beside an intact, still empty database.sqlite, and must stop the start
    // all the same.
    server_.reset();
    std::ofstream(folder_ / "data" / file, std::ios::trunc) << "{\"cut\": this is no tree";
    Server server(DefaultOptions());
    EXPECT_FALSE(server.Start());
    EXPECT_NE(server.LastError().find("damaged"), std::string::npos);
    // Gives the next round a fresh folder; otherwise the damaged file of this round would already
    // stop its StartServer.
    std::filesystem::remove_all(folder_ / "data");
  }
}

TEST_F(LifecycleTest, TheWholeTreeFileOfAnEarlierVersionIsTakenOverOnce) {
  const auto data = folder_ / "data";
  std::filesystem::create_directories(data);
  std::ofstream(data / "database.json") << R"({"videos":{"v1":{"title":"Kept"}}})";
  Options options = DefaultOptions();
  options.open = true;
  StartServer(options);
  EXPECT_EQ(Client().Get("/db/videos/v1/title.json")->body, R"("Kept")");
  // With the old file gone, a later start has nothing to import. Were it taken over again, the
  // last check would read "Kept" instead of "Changed".
  EXPECT_FALSE(std::filesystem::exists(data / "database.json"));
  Client().Put("/db/videos/v1/title.json", R"("Changed")", "application/json");
  server_.reset();
  StartServer(options);
  EXPECT_EQ(Client().Get("/db/videos/v1/title.json")->body, R"("Changed")");
}

TEST_F(LifecycleTest, ATakenPortIsAClearError) {
  StartServer();
  Options options = DefaultOptions();
  // A folder of its own leaves the port as the only thing the two servers compete for.
  options.data_dir = folder_ / "second";
  options.port = server_->Port();
  Server second(options);
  EXPECT_FALSE(second.Start());
  EXPECT_NE(second.LastError().find("cannot listen"), std::string::npos);
  // The failed start must not disturb the server that already holds the port.
  EXPECT_EQ(Client().Get("/probe")->status, 200);
}

// The executable, run as the demo and scripts run it.
class Process {
 public:
  // Starts the executable with its standard output on a pipe. If the pipe cannot be made, pid_ and
  // out_ stay -1 and the destructor has nothing to do.
  explicit Process(std::vector<std::string> args) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    // The program name goes in before the pointers are taken, since inserting moves the strings.
    // args is a copy owned by this call, so the pointers hold until posix_spawn returns.
    args.insert(args.begin(), ORVOVR_LOCALBACKEND_EXE);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    // The parent also closes its copy of the write end. While that stayed open, FirstLine would
    // never reach end of file after a child that exits without printing.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
  }
  // Kills and reaps a child that is still running, so a failed assertion leaves neither a process
  // nor a zombie behind. A child already reaped has pid_ -1 and is skipped, as its number may
  // belong to another process by then.
  ~Process() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  // Blocks until a whole line has come or the child closes its output, and returns the line
  // without its '\n'. Reading byte by byte leaves whatever follows in the pipe.
  std::string FirstLine() {
    std::string line;
    char c;
    while (::read(out_, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }
  // Exit status after the signal, or -1 when it did not end within the wait.
  int SignalAndWait(int signal, std::chrono::milliseconds wait) {
    ::kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      // WNOHANG returns 0 while the child still runs, so the loop can keep to its deadline.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        // A normal exit gives its own status, a death by signal 128 plus the signal: SIGKILL,
        // which is 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

int PortOf(const std::string& base_url) {
  const std::size_t colon = base_url.rfind(':');
  return std::stoi(base_url.substr(colon + 1));
}

TEST_F(LifecycleTest, ExecutablePrintsItsBaseUrlFirstAndStopsCleanlyOnSignals) {
  for (int signal : {SIGTERM, SIGINT}) {
    // Port 0 lets the system pick a free one. Both rounds use the same folder, so the SIGINT round
    // also starts on what the SIGTERM round left.
    Process process({"--port", "0", "--data", (folder_ / "exe").string()});
    // The executable prints this line only after its server has started, so the probe below needs
    // no retry.
    const std::string first = process.FirstLine();
    ASSERT_TRUE(std::regex_match(first, std::regex("http://127\\.0\\.0\\.1:[0-9]+/"))) << first;
    httplib::Client client("127.0.0.1", PortOf(first));
    EXPECT_EQ(client.Get("/probe")->status, 200);
    EXPECT_EQ(process.SignalAndWait(signal, std::chrono::seconds(5)), 0);
  }
}

TEST_F(LifecycleTest, AKillDuringWritesLeavesTheLastAcknowledgedTreeReadable) {
  const auto data = folder_ / "killed";
  Process process({"--port", "0", "--data", data.string(), "--open"});
  const std::string base = process.FirstLine();
  ASSERT_FALSE(base.empty());
  constexpr int kWriters = 4;
  // Atomic because total() sums the slots while the writers fill them. 0 means nothing accepted
  // yet, which is why n counts from 1.
  std::array<std::atomic<int>, kWriters> acknowledged{};  // last value each writer saw accepted
  std::atomic<bool> stop{false};
  std::atomic<int> refused{0};  // replies other than 200: the kill may cut connections, nothing else may fail
  const std::string padding(200000, 'p');  // large trees make the kill land mid-write
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      httplib::Client client("127.0.0.1", PortOf(base));
      for (int n = 1; !stop; ++n) {
        auto reply = client.Put(("/db/w" + std::to_string(w) + ".json").c_str(),
                                Json{{"n", n}, {"pad", padding}}.dump(), "application/json");
        // No reply at all is how a writer meets the kill, so it ends without counting as refused.
        if (!reply) return;
        if (reply->status != 200) {
          ++refused;
          return;
        }
        // Set only after the 200 has arrived, so it is a lower bound of what the tree must hold.
        acknowledged[w] = n;
      }
    });
  }
  // Kill once writes are being accepted, while the writers keep going.
  auto total = [&] {
    int sum = 0;
    for (const auto& a : acknowledged) sum += a;
    return sum;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Waits for 8 accepted writes over all writers together; the deadline keeps a server that
  // accepts none from hanging the test.
  while (total() < 8 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Returns once the process is reaped, so its files and locks are released before the in-process
  // server opens the folder. Any status but -1 will do.
  EXPECT_NE(process.SignalAndWait(SIGKILL, std::chrono::seconds(5)), -1);
  stop = true;
  // After the joins no slot can change any more, so the checks below compare final values.
  for (auto& t : writers) t.join();
  EXPECT_EQ(refused, 0);

  Options options = DefaultOptions();
  options.data_dir = data;
  options.open = true;
  StartServer(options);
  int accepted = 0;
  for (int w = 0; w < kWriters; ++w) {
    // A writer with nothing accepted may have no node at all, so there is nothing to hold the tree
    // to.
    if (acknowledged[w] == 0) continue;
    ++accepted;
    // Every acknowledged write survives whole; one in flight at the kill may or may not.
    const Json value = server_->ReadDatabase("w" + std::to_string(w));
    ASSERT_TRUE(value.is_object()) << "writer " << w;
    EXPECT_EQ(value["pad"], padding);
    // A write can be stored and its reply still be lost: with 5 acknowledged, the tree may hold 5
    // or 6.
    EXPECT_GE(value["n"].get<int>(), acknowledged[w].load());
  }
  // Fails the test if the loop skipped every writer and so proved nothing.
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace localbackend::testing
