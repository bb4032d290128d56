#pragma once

namespace engine {
class TypeRegistry;
}

// Names the video downloader, the scene manager, the bundle manager, the experience loader and the
// leave-app request for scene files.
void RegisterContentTypes(engine::TypeRegistry& registry);
