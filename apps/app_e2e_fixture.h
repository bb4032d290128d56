// Test support: the orvovr executable run as a person runs it, against a local backend with the demo
// catalogue, and read from outside.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "localbackend/testing/test_backend.h"
#include "testing/scratch_folder.h"

extern char** environ;

namespace app_testing {

namespace fs = std::filesystem;

inline constexpr const char* kDemoUser = "demoUser0000000000000000000";
inline constexpr const char* kContent = "flamelink/environments/production/content/";
// A guard against a run that hangs, not a measure: the headset's tour in a window draws both eyes at
// twice their size with four samples a pixel in software, and takes 50-120 s on a loaded machine.
inline constexpr int kRunSeconds = 240;

inline std::string ReadAll(const fs::path& file) {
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
    server_ = localbackend::testing::StartTestBackend(
        localbackend::testing::TestOptions(root_ / "backend", {ORVOVR_DEMO_SEED_DIR, ORVOVR_DEMO_MEDIA_DIR}));
    baseUrl_ = server_->BaseUrl();
  }
  void TearDown() override { server_.reset(); }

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

  // First, so it goes last, after the backend that writes into it.
  const testing_support::ScratchFolder scratch_{"orvovr-app"};
  const fs::path root_ = scratch_.path();
  std::unique_ptr<localbackend::Server> server_;
  std::string baseUrl_;
  int runs_ = 0;
};

}  // namespace app_testing
