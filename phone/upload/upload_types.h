// Registers the upload screens' component types (and the picture gallery and uploader they use).
#pragma once

#include "engine/data/type_registry.h"

namespace OrvoMobilePlayer::UI {

void RegisterUploadTypes(engine::TypeRegistry& registry);

}  // namespace OrvoMobilePlayer::UI
