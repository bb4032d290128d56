// Names the 3D viewing, tap selection, device picture components and bundle models for scene files.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterDeviceTypes(engine::TypeRegistry& registry);
