#include "engine/core/application.h"

#include "engine/core/engine.h"

namespace engine {

std::string Application::productName() { return Engine::Current().options().productName; }

std::string Application::version() { return Engine::Current().options().version; }

}  // namespace engine
