// Scene data names of the map page's components.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace OrvoMobilePlayer::UI {

void RegisterMapTypes(engine::TypeRegistry& registry);

}  // namespace OrvoMobilePlayer::UI
