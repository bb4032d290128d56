/*
 * Formats progress bars and clock positions as text and writes time-stamped lines to one stream.
 * Attach picks the stream and the mode. On a terminal, Progress leaves its line unterminated and
 * sets a flag, and Line closes that open line before it prints. Finish redraws an open status one
 * last time and then ends it, so the flag ties the three together.
 */
#include "apps/console_output.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace orvovr::app {

namespace {

std::string Stamp() {
  char text[24];
  std::snprintf(text, sizeof text, "[%6.1fs] ", engine::Time::realtimeSinceStartup());
  return text;
}

}  // namespace

std::string ProgressBar(float fraction, int width) {
  // NaN is replaced before the clamp, because its comparisons are false and it would reach the
  // integer casts below.
  const float clamped = std::clamp(std::isnan(fraction) ? 0.0f : fraction, 0.0f, 1.0f);
  // Rounding down keeps the bar from looking full early: 0.999 at width 10 gives 9 cells and 99%.
  const int filled = static_cast<int>(std::floor(clamped * static_cast<float>(width)));
  const int percent = static_cast<int>(std::floor(clamped * 100.0f));
  char number[8];
  std::snprintf(number, sizeof number, "%3d%%", percent);
  return "[" + std::string(filled, '#') + std::string(width - filled, '.') + "] " + number;
}

std::string ClockText(double milliseconds) {
  const auto seconds = static_cast<long long>(std::max(0.0, milliseconds) / 1000.0);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

void ConsoleOutput::Attach(std::FILE* out, bool terminal) {
  out_ = out;
  terminal_ = terminal;
}

void ConsoleOutput::Line(const std::string& text) {
  EndProgress();
  std::fprintf(out_, "%s%s\n", Stamp().c_str(), text.c_str());
  std::fflush(out_);
}

void ConsoleOutput::Progress(const std::string& text) {
  if (!terminal_) {
    Line(text);
    return;
  }
  // Carriage return and erase-to-end-of-line: the status is redrawn where it stands.
  std::fprintf(out_, "\r%s%s\x1b[K", Stamp().c_str(), text.c_str());
  std::fflush(out_);
  progressOpen_ = true;
}

void ConsoleOutput::Finish(const std::string& text) {
  if (progressOpen_) {
    Progress(text);
    EndProgress();
    return;
  }
  Line(text);
}

void ConsoleOutput::EndProgress() {
  if (!progressOpen_) return;
  std::fputc('\n', out_);
  progressOpen_ = false;
}

}  // namespace orvovr::app
