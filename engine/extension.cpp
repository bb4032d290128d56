/*
 * Defines the defaulted destructor of EngineExtension outside its class.
 */
#include "engine/extension.h"

namespace engine {

EngineExtension::~EngineExtension() = default;

}  // namespace engine
