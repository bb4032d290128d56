// The map's equirectangular projection: geographic positions to flat map units and back, at a zoom.
#pragma once

#include "engine/math/vector2.h"

namespace OrvoMobilePlayer::UI::Maps {

// A geographic position in degrees.
struct GeoPoint {
  double longitude = 0;
  double latitude = 0;
  friend bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 18;

// The whole world is 256 * 2^zoom units wide and half that high, west to east and north to south.
double WorldWidth(int zoom);
// Units east and north of the view's centre where the point lies, taking the shorter way round the world
// across the date line.
engine::Vector2 OffsetFromCentre(GeoPoint point, GeoPoint centre, int zoom);
// The position that many units east and north of the centre; longitude wrapped to -180..180, latitude
// kept within the poles.
GeoPoint PointAtOffset(GeoPoint centre, engine::Vector2 offset, int zoom);
// Longitude wrapped into -180..180 and latitude clamped to -90..90.
GeoPoint Normalised(GeoPoint point);

}  // namespace OrvoMobilePlayer::UI::Maps
