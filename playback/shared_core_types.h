#pragma once

namespace engine {
class TypeRegistry;
}

// Scene data names of the shared core's components (managers, players, small behaviours), which every
// front end's scenes use.
void RegisterSharedCoreTypes(engine::TypeRegistry& registry);
