/*
 * Draws a map view as a grid picture, computed pixel by pixel. GridStep picks the line spacing for
 * the zoom, then DrawBackdrop classifies each column by longitude and each row by latitude and
 * combines the two into a colour. Both directions use the same degrees per pixel.
 */
#include "phone/map/map_backdrop.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace OrvoMobilePlayer::UI::Maps {

namespace {

// Must stay in descending order, because GridStep stops at the first spacing that is too narrow.
constexpr std::array<double, 16> kSteps{30, 15, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001, 0.0005};

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Whether the coordinate lies within half a pixel (`halfWidth` degrees) of a multiple of `step`.
bool OnLine(double degrees, double step, double halfWidth) {
  // The remainder is the signed distance to the nearest multiple, so both sides of a line count:
  // 29.9 with a step of 30 gives -0.1, not 29.9.
  const double r = std::remainder(degrees, step);
  return std::abs(r) <= halfWidth;
}

}  // namespace

double GridStep(int zoom, double minUnits) {
  const double unitsPerDegree = WorldWidth(zoom) / 360.0;
  double chosen = kSteps.front();
  for (double step : kSteps) {
    // At 8 units per degree and a minimum of 120, 30 gives 240 and 15 gives exactly 120, which
    // still passes; 10 gives 80 and ends the search, so the answer is 15. If even 30 is too
    // narrow, 30 is returned.
    if (step * unitsPerDegree < minUnits) break;
    chosen = step;
  }
  return chosen;
}

std::shared_ptr<engine::Texture> DrawBackdrop(GeoPoint centre, int zoom, engine::Vector2 units, float unitsPerPixel,
                                              const BackdropStyle& style) {
  const int width = std::max(1, static_cast<int>(std::lround(units.x / unitsPerPixel)));
  const int height = std::max(1, static_cast<int>(std::lround(units.y / unitsPerPixel)));
  const double degreesPerPixel = unitsPerPixel * 360.0 / WorldWidth(zoom);
  const double step = GridStep(zoom, 120);
  const double half = degreesPerPixel * 0.75;
  // One row of longitudes is shared by every row of the picture.
  std::vector<std::uint8_t> column(static_cast<std::size_t>(width));  // 0 sea, 1 line, 2 axis
  for (int x = 0; x < width; ++x) {
    const double lon = Normalised({centre.longitude + (x + 0.5 - width / 2.0) * degreesPerPixel, 0}).longitude;
    // Testing against 180 marks both the prime meridian and the 180th as axis. The axis test comes
    // first because 0 is also a multiple of the step.
    column[static_cast<std::size_t>(x)] = OnLine(lon, 180.0, half * 1.5) ? 2 : OnLine(lon, step, half) ? 1 : 0;
  }
  const std::array<engine::Color, 3> tones{style.sea, style.line, style.axis};
  engine::PixelBuffer pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    const double lat = centre.latitude - (y + 0.5 - height / 2.0) * degreesPerPixel;  // top row first
    const bool beyond = lat > 90.0 || lat < -90.0;
    const int rowTone = OnLine(lat, 180.0, half * 1.5) ? 2 : OnLine(lat, step, half) ? 1 : 0;
    std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    for (int x = 0; x < width; ++x) {
      // The larger tone wins where a row and a column cross, so an axis (2) is drawn over a line
      // (1) and a line over the sea (0). Beyond the poles the grid is not drawn.
      const engine::Color& c =
          beyond ? style.beyondPoles : tones[static_cast<std::size_t>(std::max<int>(rowTone, column[static_cast<std::size_t>(x)]))];
      row[x * 4 + 0] = Channel(c.r);
      row[x * 4 + 1] = Channel(c.g);
      row[x * 4 + 2] = Channel(c.b);
      row[x * 4 + 3] = 255;
    }
  }
  return std::make_shared<engine::Texture>(width, height, std::move(pixels));
}

}  // namespace OrvoMobilePlayer::UI::Maps
