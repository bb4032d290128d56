// The physics room's component classes, as scene data names them.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterPhysicsComponents(TypeRegistry& registry);

}  // namespace engine
