#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "info";
}

void StandardErrorSink(const LogLine& line) {
  std::fprintf(stderr, "[%s] %s\n", LevelName(line.level), line.text.c_str());
}

// Worker threads may log too; the sink is swapped only by tests and the app's start-up.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

Log::Sink& CurrentSink() {
  static Log::Sink sink = StandardErrorSink;
  return sink;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(std::string_view text) { Write(LogLevel::Exception, text); }

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) CurrentSink()(LogLine{level, std::string(text)});
}

std::string Log::Url(std::string_view url) {
  std::string text(url.substr(0, url.find_first_of("?#")));
  const auto scheme = text.find("://");
  if (scheme != std::string::npos) {
    const auto hostStart = scheme + 3;
    const auto at = text.find('@', hostStart);
    const auto slash = text.find('/', hostStart);
    if (at != std::string::npos && (slash == std::string::npos || at < slash)) text.erase(hostStart, at + 1 - hostStart);
  }
  return text;
}

void Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  CurrentSink() = std::move(sink);
}

void Log::ResetSink() { SetSink(StandardErrorSink); }

LogCapture::LogCapture() {
  std::lock_guard lock(SinkMutex());
  previous_ = std::exchange(CurrentSink(), [this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
  std::lock_guard lock(SinkMutex());
  CurrentSink() = std::move(previous_);
}

// Lines may be written on any thread (workers log too): reads take the sink's lock.
std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(SinkMutex());
  return lines_;
}

void LogCapture::Clear() {
  std::lock_guard lock(SinkMutex());
  lines_.clear();
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(SinkMutex());
  for (const auto& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

std::string LogCapture::Joined() const {
  std::lock_guard lock(SinkMutex());
  std::string all;
  for (const auto& line : lines_) {
    all += line.text;
    all += '\n';
  }
  return all;
}

}  // namespace engine
