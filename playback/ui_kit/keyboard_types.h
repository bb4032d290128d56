#pragma once

namespace engine {
class TypeRegistry;
}

// Names the keyboard, suggestion bar, lobby text field and activity row for scene files.
void RegisterKeyboardTypes(engine::TypeRegistry& registry);
