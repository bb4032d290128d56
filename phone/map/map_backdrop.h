// The map's own backdrop, a grid of latitudes and longitudes drawn for the view in place of map tiles.
#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/services/texture.h"
#include "phone/map/map_projection.h"

namespace OrvoMobilePlayer::UI::Maps {

struct BackdropStyle {
  engine::Color sea{0.063f, 0.180f, 0.290f, 1};
  engine::Color beyondPoles{0.035f, 0.043f, 0.063f, 1};
  engine::Color line{0.200f, 0.337f, 0.467f, 1};
  engine::Color axis{0.420f, 0.612f, 0.784f, 1};  // the equator and the prime meridian
};

// Degrees between graticule lines so that neighbouring lines are at least `minUnits` apart.
double GridStep(int zoom, double minUnits);

// The view of `units` (width, height) around the centre, drawn at `unitsPerPixel`.
std::shared_ptr<engine::Texture> DrawBackdrop(GeoPoint centre, int zoom, engine::Vector2 units, float unitsPerPixel,
                                              const BackdropStyle& style = {});

}  // namespace OrvoMobilePlayer::UI::Maps
