/*
 * Converts between degrees and flat map units, with the same scale on both axes.
 */
#include "phone/map/map_projection.h"

#include <algorithm>
#include <cmath>

namespace OrvoMobilePlayer::UI::Maps {

double WorldWidth(int zoom) { return 256.0 * std::ldexp(1.0, std::clamp(zoom, kMinZoom, kMaxZoom)); }

GeoPoint Normalised(GeoPoint point) {
  // fmod keeps the sign, hence the correction: -190 gives -10, then 350, and ends as 170. A
  // longitude of 180 comes out as -180.
  double lon = std::fmod(point.longitude + 180.0, 360.0);
  if (lon < 0) lon += 360.0;
  return {lon - 180.0, std::clamp(point.latitude, -90.0, 90.0)};
}

engine::Vector2 OffsetFromCentre(GeoPoint point, GeoPoint centre, int zoom) {
  const double unitsPerDegree = WorldWidth(zoom) / 360.0;
  // From a centre at 179 to a point at -179 the difference is -358, which becomes 2 degrees east.
  double east = std::fmod(point.longitude - centre.longitude, 360.0);
  if (east > 180.0) east -= 360.0;
  if (east < -180.0) east += 360.0;
  const double north = point.latitude - centre.latitude;
  return {static_cast<float>(east * unitsPerDegree), static_cast<float>(north * unitsPerDegree)};
}

GeoPoint PointAtOffset(GeoPoint centre, engine::Vector2 offset, int zoom) {
  const double degreesPerUnit = 360.0 / WorldWidth(zoom);
  return Normalised({centre.longitude + offset.x * degreesPerUnit, centre.latitude + offset.y * degreesPerUnit});
}

}  // namespace OrvoMobilePlayer::UI::Maps
