// What the player is doing in a scenario scene, which decides whether movement is locked.
#pragma once

#include <cstdint>

namespace Vantel::Scenarios {

enum class VantelGamesState : int32_t { FREE = 0, ANSWERING = 1, CARRYING = 2, TUTORIAL = 3 };

}  // namespace Vantel::Scenarios
