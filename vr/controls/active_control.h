// A marker of the control that is in use on a rig.
#pragma once

#include "engine/core/component.h"

namespace KestrionCommons::Vr::Controls {

class ActiveControl : public engine::Component {};

}  // namespace KestrionCommons::Vr::Controls
