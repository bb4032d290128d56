// The app's window, when it opened one: the script's screenshots are taken of it.
#pragma once

#include "engine/core/extension.h"

namespace engine {
class Window;
}

namespace orvovr::app {

class AppWindow : public engine::EngineExtension {
 public:
  engine::Window* window = nullptr;  // null while headless
};

}  // namespace orvovr::app
