#include "engine/core/extension.h"

namespace engine {

EngineExtension::~EngineExtension() = default;

}  // namespace engine
