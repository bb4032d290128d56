// Where the objects of a template went in its copy, and the scene-data listeners that follow them.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/data/fields.h"

namespace engine {

// Each object and component of the original with its copy, sorted by the original's address.
using Remap = std::vector<std::pair<const Object*, Object*>>;

// The copy of `source` when it is part of the original, else `source` itself.
Object* MapThrough(const Remap& remap, Object* source);

// Adds the original's scene-data listeners to the copy's event, with targets inside the original
// moved to the copy; a listener that no longer binds is left out.
void CopyPersistentCalls(const std::vector<PersistentCall>& calls, EventSlot& to, const Remap& remap);

}  // namespace engine
