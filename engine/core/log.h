// The engine log, its sinks and the capture used by tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The engine's log. Lines are plain sentences as the system writes them; sinks decide where
// they go (standard error by default, a capture list in tests, the console view of the app).
class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Exception(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Replaces every sink; an empty sink silences the log.
  static void SetSink(Sink sink);
  static void ResetSink();

  // How the system prints booleans in its log lines.
  static const char* Bool(bool value) { return value ? "True" : "False"; }
  // An address as a log line may show it: no user name, password, query or fragment (storage
  // addresses carry access tokens in their query).
  static std::string Url(std::string_view url);
};

// Collects every line written while it lives (tests), then restores the previous sink.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(std::string_view fragment) const;
  std::string Joined() const;
  void Clear();

 private:
  std::vector<LogLine> lines_;
  Log::Sink previous_;
};

}  // namespace engine
