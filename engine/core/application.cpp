/*
 * Forwards each static call to the engine that is current at that moment, so nothing is stored
 * here. Reports go into that engine's queue while the two state getters read the delivered flags,
 * so a getter can still return the old value right after a setter.
 */
#include "engine/core/application.h"

#include "engine/core/engine.h"

namespace engine {

std::string Application::productName() { return Engine::Current().options().productName; }

std::string Application::version() { return Engine::Current().options().version; }

void Application::SetFocus(bool hasFocus) {
  Engine::Current().applicationEvents_.Report(ApplicationEvents::Kind::Focus, hasFocus);
}

void Application::SetPaused(bool paused) {
  Engine::Current().applicationEvents_.Report(ApplicationEvents::Kind::Pause, paused);
}

bool Application::isFocused() { return Engine::Current().applicationEvents_.focused; }
bool Application::isPaused() { return Engine::Current().applicationEvents_.paused; }
EngineEvent<bool>& Application::focusChanged() { return Engine::Current().applicationEvents_.focusChanged; }
EngineEvent<bool>& Application::pauseChanged() { return Engine::Current().applicationEvents_.pauseChanged; }

}  // namespace engine
