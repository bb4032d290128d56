// The app as a person runs it: the orvovr executable against the local backend, checked from outside.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/file_controller.h"
#include "server.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoUser = "demoUser0000000000000000000";
constexpr const char* kContent = "flamelink/environments/production/content/";
constexpr int kRunSeconds = 120;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One run of the executable, its standard output and error in a file.
class AppProcess {
 public:
  AppProcess(const std::vector<std::string>& args, fs::path output) : output_(std::move(output)) {
    std::vector<std::string> all = {ORVOVR_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, ORVOVR_EXE, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~AppProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  std::string Output() const { return ReadAll(output_); }
  void Signal(int signal) const { kill(pid_, signal); }

  // The exit code; -1 when it did not end in time (it is killed) or did not exit normally.
  int Wait(int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (std::chrono::steady_clock::now() > until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

  bool WaitForOutput(const std::string& text, int seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (Output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  fs::path output_;
  pid_t pid_ = -1;
};

struct RunResult {
  int exitCode;
  std::string output;
};

class AppEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / ("orvovr-app-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    localbackend::Options options;
    options.data_dir = root_ / "backend";
    options.seed_dirs = {ORVOVR_DEMO_SEED_DIR, ORVOVR_DEMO_MEDIA_DIR};
    options.password_hashing = localbackend::PasswordHashing::Minimal;
    server_ = std::make_unique<localbackend::Server>(options);
    ASSERT_TRUE(server_->Start()) << server_->LastError();
    baseUrl_ = server_->BaseUrl();
  }
  void TearDown() override {
    server_.reset();
    fs::remove_all(root_);
  }

  std::vector<std::string> Args(const fs::path& config = fs::path(APPS_SOURCE_DIR) / "config" / "demo.json") const {
    return {"--config", config.string(), "--backend", baseUrl_, "--home", (root_ / "home").string()};
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(root_ / name) << text;
    return root_ / name;
  }
  RunResult Run(const fs::path& script, std::vector<std::string> args) {
    args.insert(args.end(), {"--script", script.string()});
    AppProcess app(args, root_ / ("run" + std::to_string(++runs_) + ".out"));
    const int code = app.Wait(kRunSeconds);
    return {code, app.Output()};
  }
  RunResult RunScript(const std::string& text) {
    return Run(Write("run" + std::to_string(runs_ + 1) + ".script", text), Args());
  }
  fs::path LogFile() const { return root_ / "home" / "cache" / "orvovr.log"; }

  fs::path root_;
  std::unique_ptr<localbackend::Server> server_;
  std::string baseUrl_;
  int runs_ = 0;
};

// The demo's two runs: online (sign-in, catalogue, HD download, play, stop), then offline.
TEST_F(AppEndToEnd, DemoScriptOnlineThenOfflineRestart) {
  const RunResult online = Run(fs::path(APPS_SOURCE_DIR) / "demo" / "online.script", Args());
  ASSERT_EQ(online.exitCode, 0) << online.output;
  EXPECT_NE(online.output.find("catalogue ready: 3 videos"), std::string::npos) << online.output;

  // The backend saw the sign-in, the sign-in activity and the play, both listed on the user record.
  const auto requests = server_->Requests();
  EXPECT_NE(std::find(requests.begin(), requests.end(),
                      localbackend::RequestRecord{"POST", "/identitytoolkit/v3/relyingparty/verifyPassword"}),
            requests.end());
  const nlohmann::json activities = server_->ReadDatabase(std::string(kContent) + "activity/en-US");
  const nlohmann::json user = server_->ReadDatabase(std::string(kContent) + "users/en-US/" + kDemoUser);
  ASSERT_TRUE(activities.is_object()) << activities.dump();
  for (const std::string wanted : {"Logged in to OrvoVR", "Played Video: Coral reef dive"}) {
    SCOPED_TRACE(wanted);
    std::string key;
    for (const auto& [id, entry] : activities.items()) {
      if (entry.value("activity", "") == wanted && entry.value("userId", "") == kDemoUser) key = id;
    }
    ASSERT_FALSE(key.empty()) << activities.dump();
    const auto& listed = user.at("activityLog");
    EXPECT_NE(std::find(listed.begin(), listed.end(), key), listed.end()) << user.dump();
  }

  // The analytics address of the configuration is where the play was reported.
  bool playReported = false;
  for (const auto& received : server_->AnalyticsEvents()) {
    if (received.at("event").value("name", "") == "INTERACTIVE_VIDEO_PLAY") playReported = true;
  }
  EXPECT_TRUE(playReported) << server_->AnalyticsEvents().dump();

  // The file store holds the HD file under the hash of its URL, byte for byte.
  const std::string hdUrl = server_->StorageRoot("orvovr-demo.appspot.com") + "flamelink%2fmedia%2freef_hd.mp4?alt=media";
  const fs::path stored = root_ / "home" / "data" / "files" /
                          (std::to_string(KestrionCommons::Utils::FileController::GetFileCacheKey(hdUrl)) + ".mp4");
  ASSERT_TRUE(fs::exists(stored)) << stored;
  EXPECT_EQ(ReadAll(stored),
            ReadAll(fs::path(ORVOVR_DEMO_MEDIA_DIR) / "storage/orvovr-demo.appspot.com/flamelink/media/reef_hd.mp4"));

  server_->Stop();
  const RunResult offline = Run(fs::path(APPS_SOURCE_DIR) / "demo" / "offline.script", Args());
  ASSERT_EQ(offline.exitCode, 0) << offline.output;
  EXPECT_NE(offline.output.find("signed-in user restored from this device: demo@orvovr.local"), std::string::npos);
  EXPECT_NE(offline.output.find("offline, the catalogue comes from this device: 3 videos"), std::string::npos)
      << offline.output;
  EXPECT_NE(offline.output.find("playing Coral reef dive, served from this device"), std::string::npos);
  EXPECT_NE(offline.output.find(" / 0:03 ["), std::string::npos) << offline.output;  // a position line

  // Whatever the app wrote under its folders is readable by its user alone (the log holds the e-mail).
  for (const auto& entry : fs::recursive_directory_iterator(root_ / "home")) {
    if (!entry.is_regular_file()) continue;
    const auto others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(entry.status().permissions() & others, fs::perms::none) << entry.path();
  }

  // Neither the console nor the log shows a key, a token query or a password field.
  const std::string everything = online.output + offline.output + ReadAll(LogFile());
  for (const std::string& secret : {std::string(server_->ApiKey()), std::string("auth="), std::string("orvovr-demo\""),
                                   std::string("\"password\""), std::string("idToken")}) {
    EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
  }
}

TEST_F(AppEndToEnd, AFailingStepEndsTheAppWithExitCodeOne) {
  const RunResult run = RunScript("wait-online\nsign-in demo@orvovr.local wrong-password\nquit\n");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("script: failed at line 2: sign-in failed: Invalid password. Please try again."),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("signed in: demo"), std::string::npos) << run.output;
}

TEST_F(AppEndToEnd, StopSignalEndsCleanlyAndTheCatalogueStaysOnTheDevice) {
  {
    AppProcess app(Args(), root_ / "signal.out");
    ASSERT_TRUE(app.WaitForOutput("catalogue ready:", 60)) << app.Output();
    app.Signal(SIGTERM);
    EXPECT_EQ(app.Wait(30), 0) << app.Output();
    EXPECT_NE(app.Output().find("stopping on a signal"), std::string::npos) << app.Output();
    EXPECT_NE(app.Output().find("preferences saved"), std::string::npos) << app.Output();
  }
  server_->Stop();
  const RunResult offline = RunScript("expect-offline 1\ncatalogue\nquit\n");
  EXPECT_EQ(offline.exitCode, 0) << offline.output;
  EXPECT_NE(offline.output.find("offline, the catalogue comes from this device: 3 videos"), std::string::npos)
      << offline.output;
}

TEST_F(AppEndToEnd, RefusesToStartOnABadConfigurationOrScript) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* shown;
  };
  const fs::path partial = Write("partial.json", R"({"database": "http://127.0.0.1:1/db/"})");
  const fs::path garbage = Write("garbage.json", "database=http://x/");
  const fs::path badScript = Write("bad.script", "wait-online\nfly to the moon\n");
  const fs::path goodScript = Write("good.script", "quit\n");
  const std::string home = (root_ / "home").string();
  const Case cases[] = {
      {"missing keys", {"--config", partial.string(), "--home", home, "--script", goodScript.string()},
       "configuration: " },
      {"not JSON", {"--config", garbage.string(), "--home", home, "--script", goodScript.string()},
       "not a JSON object"},
      {"bad script", {"--config", (fs::path(APPS_SOURCE_DIR) / "config" / "demo.json").string(), "--home", home,
                      "--script", badScript.string()},
       "line 2: unknown command fly"},
      {"unknown flag", {"--fullscreen", "yes"}, "unknown option --fullscreen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppProcess app(c.args, root_ / "refused.out");
    EXPECT_EQ(app.Wait(kRunSeconds), 2) << app.Output();
    EXPECT_NE(app.Output().find(c.shown), std::string::npos) << app.Output();
  }
}

}  // namespace
