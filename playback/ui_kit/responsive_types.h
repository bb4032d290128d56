#pragma once

namespace engine {
class TypeRegistry;
}

// Names the responsive-layout components for scene files.
void RegisterResponsiveTypes(engine::TypeRegistry& registry);
