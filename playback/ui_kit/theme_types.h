#pragma once

namespace engine {
class TypeRegistry;
}

// Names the themed widgets and the theme assets for scene and asset files; naming them again changes nothing.
void RegisterThemeTypes(engine::TypeRegistry& registry);
