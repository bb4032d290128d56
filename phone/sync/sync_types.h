// The sync screen's component types and the sync host's, for the phone's scene.
#pragma once

#include "engine/data/type_registry.h"

namespace OrvoMobilePlayer::UI {

void RegisterSyncScreenTypes(engine::TypeRegistry& registry);

}  // namespace OrvoMobilePlayer::UI
