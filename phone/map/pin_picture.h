// The pictures the map draws for itself: the default pin and the device-location dot.
#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/services/texture.h"

namespace OrvoMobilePlayer::UI::Maps {

// A drop-shaped pin whose tip is the bottom centre of the picture, with a light dot in its head.
std::shared_ptr<engine::Texture> DrawPin(engine::Color body, int width = 48, int height = 64);
// A filled circle with a light rim.
std::shared_ptr<engine::Texture> DrawDot(engine::Color body, int size = 40);

}  // namespace OrvoMobilePlayer::UI::Maps
