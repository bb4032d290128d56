#pragma once

#include <cstdio>
#include <string>

#include "engine/core/extension.h"

namespace orvovr::app {

// "[#########...........]  45%": a bar of `width` cells for a fraction from 0 to 1 (clamped).
std::string ProgressBar(float fraction, int width);
// "m:ss" of a position in milliseconds (negative counts as 0).
std::string ClockText(double milliseconds);

// The app's console: what a person watching the core wants to see, apart from the core's log.
// On a terminal a progress line is redrawn in place; elsewhere every line is a plain line.
class ConsoleOutput : public engine::EngineExtension {
 public:
  void Attach(std::FILE* out, bool terminal);
  bool terminal() const { return terminal_; }

  // A line of its own, after any progress line left open.
  void Line(const std::string& text);
  // A status that replaces the previous one on a terminal; a plain line elsewhere.
  void Progress(const std::string& text);
  // The last state of a status: it replaces the status on a terminal and stays as a line.
  void Finish(const std::string& text);

 private:
  void EndProgress();

  std::FILE* out_ = stdout;
  bool terminal_ = false;
  bool progressOpen_ = false;
};

}  // namespace orvovr::app
