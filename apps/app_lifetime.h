#pragma once

#include "engine/core/extension.h"

namespace orvovr::app {

// How the running app ends: the script driver or a start-up failure asks, the frame loop obeys.
// The first request decides the exit code.
class AppLifetime : public engine::EngineExtension {
 public:
  void Quit(int exitCode) {
    if (quitting_) return;
    quitting_ = true;
    exitCode_ = exitCode;
  }
  bool quitting() const { return quitting_; }
  int exitCode() const { return exitCode_; }

 private:
  bool quitting_ = false;
  int exitCode_ = 0;
};

}  // namespace orvovr::app
