#pragma once

namespace engine {
class TypeRegistry;
}

// Names the page stack's, popups', small widgets', audio and branding components for scene files.
void RegisterPopupTypes(engine::TypeRegistry& registry);
