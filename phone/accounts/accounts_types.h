// The component types of the account screens, for scene files.
#pragma once

#include "engine/data/type_registry.h"

namespace OrvoMobilePlayer::UI {

void RegisterAccountTypes(engine::TypeRegistry& registry);

}  // namespace OrvoMobilePlayer::UI
