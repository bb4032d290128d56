/*
 * Tests where the secret store keeps its key, using a real keyring daemon on a private session
 * bus. The suite's setup redirects the home and runtime folders, starts the bus, then starts the
 * daemon against the bus's address; teardown goes in reverse. If either cannot start, the
 * fixture's tests are skipped rather than failed. The last test stands outside the fixture and
 * covers a session with no bus address.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/desktop_keyring.h"
#include "engine/services/secret_store.h"
#include "testing/scratch_folder.h"

extern char** environ;

namespace engine {
namespace {

// A child process, ended (SIGTERM) and reaped with the object.
class Child {
 public:
  // stdin_text goes to the child's standard input; its standard output comes back through Output().
  Child(std::vector<std::string> argv, const std::string& stdin_text) {
    int in[2];
    int out[2];
    // On failure pid_ and out_ keep their -1, which the destructor and Running() understand.
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // A child that kept the write end of its own input open would never see that input end.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    // The pointers refer to the by-value `argv`, which outlives the spawn call.
    for (auto& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    // The pid is unspecified after a failed spawn, so it is set back to the "no child" value.
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    (void)::write(in[1], stdin_text.data(), stdin_text.size());
    ::close(in[1]);
    out_ = out[0];
  }
  ~Child() {
    // The guard matters: kill() with pid -1 would signal every process the user may signal.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Tells whether the start succeeded; pid_ does not change if the child ends later.
  bool Running() const { return pid_ > 0; }
  // The first line of its output (blocks until it comes or the child ends).
  std::string FirstLine() {
    std::string line;
    char c = 0;
    while (::read(out_, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

// Asks the bus named in the environment whether the service's name has an owner. The pipeline's
// exit status is that of grep, so a missing bus or tool also counts as no.
bool SecretsServiceAnswers() {
  const int code = std::system(
      "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
      "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'");
  return code == 0;
}

// A private session bus with a keyring daemon on it, for this process alone. Started once for the
// suite: the bus library keeps its first session connection for the life of the process.
class SecretStoreKeyringTest : public ::testing::Test {
 protected:
  struct Session {
    // Declared first so that it is destroyed last, after the processes that use the folder.
    testing_support::ScratchFolder root{"orvo-keyring"};
    // An empty optional marks a variable that was not set, so teardown removes it instead of
    // setting it to an empty string.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    std::unique_ptr<Child> bus;
    std::unique_ptr<Child> keyring;
    std::string missing;  // why no keyring could be started
  };
  static inline std::unique_ptr<Session> session_;

  static void SetUpTestSuite() {
    session_ = std::make_unique<Session>();
    Session& s = *session_;
    const std::filesystem::path& root = s.root.path();
    std::filesystem::create_directories(root / "home");
    std::filesystem::create_directories(root / "run");
    std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
    // The old values must be read before the calls below overwrite them.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
      const char* value = std::getenv(name);
      s.saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "home" / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    s.bus = std::make_unique<Child>(std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"}, "");
    // The daemon prints its address on standard output, so this also waits until the bus is ready.
    // A daemon that ends early gives an empty line.
    const std::string address = s.bus->Running() ? s.bus->FirstLine() : std::string();
    if (address.empty()) {
      s.missing = "no dbus-daemon to start a private session bus";
      return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    s.keyring = std::make_unique<Child>(
        std::vector<std::string>{"gnome-keyring-daemon", "--unlock", "--foreground", "--components=secrets"},
        "test-login-password");
    // The daemon is there once it owns the service's name on the bus.
    for (int i = 0; i < 200 && s.keyring->Running() && !SecretsServiceAnswers(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Asked again because the loop also ends on a timeout or a failed start.
    if (!SecretsServiceAnswers()) s.missing = "no gnome-keyring-daemon answering on the private bus";
  }
  static void TearDownTestSuite() {
    Session& s = *session_;
    // The keyring daemon is a client of the bus, so it is ended first.
    s.keyring.reset();
    s.bus.reset();
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    for (const auto& [name, value] : s.saved) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    session_.reset();
  }

  void SetUp() override {
    if (!session_->missing.empty()) GTEST_SKIP() << session_->missing;
    // Tests share one keyring, where keys are filed by folder; a folder named after the test keeps
    // their keys apart.
    root_ = session_->root.path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = root_ / "config";
  }

  std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path root_;
  std::filesystem::path folder_;
  const std::string token_ = "eyJhbGciOi.secret-id-token";
};

TEST_F(SecretStoreKeyringTest, TheKeyLivesInTheKeyringNotBesideTheSecrets) {
  std::string error;
  // Each call uses a new store object, so nothing can be carried over in memory.
  ASSERT_TRUE(SecretStore(folder_, KeyKeeping::DesktopKeyring).Set("user_i", token_, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "secrets.key"));
  EXPECT_EQ(ReadBytes(folder_ / "secrets" / "user_i").find("secret-id-token"), std::string::npos);
  EXPECT_EQ(SecretStore(folder_, KeyKeeping::DesktopKeyring).Get("user_i", &error), token_) << error;
  // Copying the folder elsewhere takes no key along: the copy opens nothing.
  const auto copy = root_ / "copy";
  std::filesystem::copy(folder_, copy, std::filesystem::copy_options::recursive);
  // The copy has the entry but no key file, and Get() does not create one.
  EXPECT_FALSE(SecretStore(copy, KeyKeeping::KeyFile).Get("user_i"));
  // Each folder has a key of its own.
  ASSERT_TRUE(SecretStore(copy, KeyKeeping::DesktopKeyring).Set("user_r", "refresh", &error)) << error;
  EXPECT_EQ(SecretStore(copy, KeyKeeping::DesktopKeyring).Get("user_r"), "refresh");
  // Set() above made a new key for the copied folder, while this entry is still sealed with the
  // first folder's key.
  EXPECT_FALSE(SecretStore(copy, KeyKeeping::DesktopKeyring).Get("user_i"));
}

TEST_F(SecretStoreKeyringTest, AKeyFileFromBeforeMovesIntoTheKeyring) {
  std::string error;
  ASSERT_TRUE(SecretStore(folder_, KeyKeeping::KeyFile).Set("user_i", token_, &error)) << error;
  ASSERT_TRUE(std::filesystem::exists(folder_ / "secrets.key"));
  // Reading alone is enough to move the key.
  EXPECT_EQ(SecretStore(folder_, KeyKeeping::DesktopKeyring).Get("user_i", &error), token_) << error;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "secrets.key"));
  // With the file gone, this second read can succeed only with the key from the keyring.
  EXPECT_EQ(SecretStore(folder_, KeyKeeping::DesktopKeyring).Get("user_i", &error), token_) << error;
}

TEST(SecretStoreWithoutKeyring, FallsBackToTheKeyFileAndSaysSoOnce) {
  const testing_support::ScratchFolder scratch("orvo-nokeyring");
  // Not there yet: the store makes its own folder.
  const auto folder = scratch.path() / "config";
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  std::vector<std::string> lines;
  // The sink refers to the local `lines`, so it has to be reset before the test ends.
  Log::SetSink([&](const LogLine& line) { lines.emplace_back(line.text); });
  SecretStore store(folder, KeyKeeping::DesktopKeyring);
  EXPECT_TRUE(store.Set("user_i", "id token"));
  EXPECT_TRUE(store.Set("user_r", "refresh token"));
  EXPECT_EQ(store.Get("user_i"), "id token");
  Log::ResetSink();
  EXPECT_TRUE(std::filesystem::exists(folder / "secrets.key"));
  // Three operations each looked for the keyring in vain, yet the shared store object reported it
  // once.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("keeps its key in a file"), std::string::npos) << lines[0];
  // Both stored values contain "token", so this catches a secret written to the log.
  for (const auto& line : lines) EXPECT_EQ(line.find("token"), std::string::npos) << line;
}

}  // namespace
}  // namespace engine
