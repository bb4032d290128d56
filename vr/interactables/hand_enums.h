// Names of hand poses and of the places a hand may hold an object.
#pragma once

namespace KestrionCommons::Vr::Enums {

enum class HandPose { DEFAULT = 0, CLAW_GRIP = 1, GRIP = 2, BIG_GRIP = 3, RELAXED_GRIP = 4 };
enum class HandGrabPlace { UP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3, FRONT = 4, BACK = 5, BODY = 6 };

}  // namespace KestrionCommons::Vr::Enums
