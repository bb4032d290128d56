// Registers the renderers, particle systems and animators with scene data.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterWorldRenderingTypes(TypeRegistry& registry);

}  // namespace engine
