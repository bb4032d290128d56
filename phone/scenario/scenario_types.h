// Scene data names of the scenario detail page's components and of the bundle services it starts.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace OrvoMobilePlayer::UI {

void RegisterScenarioTypes(engine::TypeRegistry& registry);

}  // namespace OrvoMobilePlayer::UI
