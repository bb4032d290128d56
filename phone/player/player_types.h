// The player view's component classes, by the names the phone's scene uses.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace OrvoMobilePlayer::UI {

void RegisterPlayerTypes(engine::TypeRegistry& registry);

}  // namespace OrvoMobilePlayer::UI
