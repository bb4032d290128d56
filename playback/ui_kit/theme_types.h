#pragma once

namespace engine {
class TypeRegistry;
}

// Names the themed widgets and the theme assets for scene and asset files.
void RegisterThemeTypes(engine::TypeRegistry& registry);
