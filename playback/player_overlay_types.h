#pragma once

#include "engine/data/type_registry.h"

// The overlay's and the questionnaires' components, by the names scene data uses.
void RegisterPlayerOverlayTypes(engine::TypeRegistry& registry);
