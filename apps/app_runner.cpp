/*
 * Runs the app from start to exit code: it builds the engine, opens the log, reads configuration
 * and script, loads the main scene, tries for a window and then runs frames until a signal, a quit
 * request or the closed window ends them. Trouble with the log, configuration or script returns 2
 * before the first frame, while a missing window or sound is only reported. The screenshot, the
 * waiting analytics and the preferences are dealt with afterwards, while the engine is still
 * alive.
 */
#include "apps/app_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "apps/app_configuration.h"
#include "apps/app_lifetime.h"
#include "apps/app_window.h"
#include "apps/console_output.h"
#include "apps/main_scene.h"
#include "backend/analytics/analytics_client.h"
#include "engine/services/app_paths.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/preferences.h"
#include "engine/core/scene.h"
#include "engine/data/type_registry.h"
#include "engine/media/audio_output.h"
#include "engine/window/sdl_audio_sink.h"
#include "engine/window/window.h"
#include "foundation/internet_controller.h"

namespace orvovr::app {

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

// 16667 microseconds is about one sixtieth of a second.
constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr auto kAnalyticsGrace = std::chrono::seconds(2);

// The shipped files (scenes, default configuration) sit beside the executable.
fs::path ExecutableFolder() {
  // The link leads to the running binary, so /opt/app/orvovr gives /opt/app whatever the working
  // directory is. If it cannot be read, the working directory stands in.
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path() : self.parent_path();
}

const char* LevelText(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Info: return "";
    case engine::LogLevel::Warning: return "warning: ";
    case engine::LogLevel::Error: return "error: ";
    case engine::LogLevel::Exception: return "exception: ";
  }
  return "";
}

// Real-time frames until `done` says so: paced by the display when the window waits for it, else at
// about 60 per second. A late frame does not make the next ones hurry.
template <class Done>
void RunFrames(engine::Engine& engine, const engine::Window* window, Done done) {
  auto next = Steady::now();
  while (!done()) {
    engine.RunFrame();
    // The display already did the waiting, so sleeping too would slow the loop. `next` goes stale
    // meanwhile and is brought up to date below once the clock paces again.
    if (window && window->isOpen() && window->pacedByDisplay()) continue;
    next += kFrame;
    const auto now = Steady::now();
    // After a 10 ms frame the loop sleeps until 16.667 ms. After a 40 ms one that deadline has
    // passed, so it moves to 40 ms and the following one is 56.667 ms, with no burst to catch up.
    if (next < now) next = now;
    std::this_thread::sleep_until(next);
  }
}

// Gives waiting analytics events a moment to leave while the device is online.
void DeliverAnalytics(engine::Engine& engine, const engine::Window* window, const volatile std::sig_atomic_t& stop) {
  auto& analytics = engine.Extension<KestrionCommons::Analytics::AnalyticsClient>();
  auto* probe = KestrionCommons::Utils::InternetController::Instance();
  if (analytics.Waiting() == 0 || analytics.address().empty() || probe == nullptr || !probe->IsOnline()) return;
  const auto until = Steady::now() + kAnalyticsGrace;
  RunFrames(engine, window, [&] {
    analytics.Flush();
    // A `stop` of 1 may be what ended the main loop, so it does not cut this wait short; a value
    // above 1 does.
    return analytics.Waiting() == 0 || Steady::now() >= until || stop > 1;
  });
}

}  // namespace

int RunApp(const AppOptions& options, const volatile std::sig_atomic_t& stop) {
  // The log, the preferences, the cached configuration and the user files carry the user's data:
  // whatever the app creates is for its user alone.
  ::umask(077);
  const fs::path shipped = ExecutableFolder();
  engine::EngineOptions engineOptions;
  engineOptions.clock = std::make_shared<engine::WallClock>();
  engineOptions.dataFolder = options.dataDir;
  engineOptions.cacheFolder = options.cacheDir;
  engineOptions.configFolder = options.configDir;

  // The log sink writes to the file until the engine is gone.
  std::ofstream logFile;
  // Destruction runs in reverse: the engine goes first and can still log, then this resets the
  // sink, then logFile closes. Declared before logFile, it would leave the sink holding a stream
  // that is gone.
  struct SinkReset {
    ~SinkReset() { engine::Log::ResetSink(); }
  } sinkReset;
  engine::Engine engine(engineOptions);

  ConsoleOutput& console = engine.Extension<ConsoleOutput>();
  console.Attach(stdout, isatty(STDOUT_FILENO) == 1);

  const fs::path logPath = options.logFile.empty() ? engine::AppPaths::temporaryCachePath() / "orvovr.log" : options.logFile;
  if (logPath != "-") {
    std::error_code ignored;
    fs::create_directories(logPath.parent_path(), ignored);
    // A log left by an older version may be readable by others: it is narrowed before it is written.
    std::error_code narrowed;
    // On a first run there is no file yet and this has no effect; open then creates it with 0666 &
    // ~077 = 0600.
    fs::permissions(logPath, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, narrowed);
    logFile.open(logPath, std::ios::app);
    if (!logFile) {
      console.Line("cannot write the log file " + logPath.string());
      return 2;
    }
    logFile << "--- " << engine::Application::productName() << " " << engine::Application::version() << " starts\n";
    engine::Log::SetSink([&logFile](const engine::LogLine& line) {
      logFile << LevelText(line.level) << line.text << '\n';
      // Flushed line by line, so the lines written so far are in the file if the process dies.
      logFile.flush();
    });
  }
  console.Line(engine::Application::productName() + " " + engine::Application::version() + ": data in " +
               engine::AppPaths::persistentDataPath().string() + ", log in " +
               (logPath == "-" ? std::string("standard error") : logPath.string()));

  std::string error;
  AppConfiguration configuration;
  const fs::path configFile = options.configFile.empty() ? shipped / "config" / "default.json" : options.configFile;
  if (!configuration.Load(configFile, error)) {
    console.Line("configuration: " + error);
    return 2;
  }
  if (!options.backendUrl.empty()) {
    // Has to come before BackendFile, so that the file made there names the given backend.
    configuration.UseBackend(options.backendUrl);
    console.Line("backend: every service at " + options.backendUrl);
  }
  const fs::path backendFile =
      configuration.BackendFile(engine::AppPaths::temporaryCachePath() / "backend-configuration.json", error);
  if (backendFile.empty()) {
    console.Line("configuration: " + error);
    return 2;
  }
  std::optional<Script> script;
  if (!options.scriptFile.empty()) {
    script = Script::Load(options.scriptFile, error);
    if (!script) {
      console.Line("script: " + error);
      return 2;
    }
  }

  const FrontEnd frontEnd = FrontEndOf(options.front, shipped / "scenes");
  RegisterAppTypes(options.front, engine::TypeRegistry::Current());
  PrepareFrontEnd(frontEnd);
  // The script is moved out here and must not be read afterwards. Registration comes before
  // LoadSceneNow, which asks for the scene by name.
  RegisterMainScene({frontEnd, shipped / "scenes" / "Main.json", backendFile, configuration, std::move(script)});
  engine::SceneManager::LoadSceneNow("Main");

  // Headless runs never make the window, so their engine is the same as before windows existed.
  engine::Window* window = nullptr;
  if (!options.headless && engine::Window::DisplayAvailable()) {
    window = &engine.Extension<engine::Window>();
    // If Open fails, `window` stays non-null but is not open, which is why other code asks
    // isOpen() as well.
    if (window->Open(frontEnd.window, &error)) {
      engine.Extension<AppWindow>().window = window;
      if (auto sound = engine::SdlAudioSink::Open(&error)) {
        engine.Extension<engine::AudioOutput>().SetDevice(std::move(sound));
        // The clip device is optional: if it cannot be opened, the first device stays in use and
        // nothing is reported.
        if (auto clips = engine::SdlAudioSink::Open()) engine.Extension<engine::AudioOutput>().SetClipDevice(std::move(clips));
      } else {
        console.Line("no sound: " + error);
      }
    } else {
      console.Line("no window (" + error + "): running headless");
    }
  }

  AppLifetime& lifetime = engine.Extension<AppLifetime>();
  RunFrames(engine, window, [&] { return stop != 0 || lifetime.quitting() || (window && window->quitRequested()); });
  const bool windowClosed = window && window->quitRequested();
  if (windowClosed) console.Line("the window was closed");
  // Comes before DeliverAnalytics, which may run further frames.
  if (!options.screenshotFile.empty()) {
    if (!window || !window->isOpen()) {
      console.Line("screenshot: no window, nothing drawn");
    } else if (window->SaveScreenshot(options.screenshotFile, &error)) {
      console.Line("screenshot written to " + options.screenshotFile.string());
    } else {
      console.Line("screenshot: " + error);
    }
  }
  // The loop has three ways out; with the other two ruled out, `stop` is what remains.
  if (!lifetime.quitting() && !windowClosed) console.Line("stopping on a signal");
  // Without a call to Quit the exit code is 0, so a signal or a closed window still delivers. Code
  // 2 marks a failed start and skips the wait.
  if (lifetime.exitCode() != 2) DeliverAnalytics(engine, window, stop);
  engine::Preferences::Save();
  console.Line("preferences saved; stopped");
  return lifetime.exitCode();
}

}  // namespace orvovr::app
