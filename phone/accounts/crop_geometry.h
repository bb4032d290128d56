// The arithmetic of cropping: selections kept within the picture and the aspect limits, cuts, boxes.
#pragma once

#include <memory>

#include "engine/math/vector2.h"
#include "engine/services/texture.h"

namespace OrvoMobilePlayer::UI {

// A selection in picture pixels, measured from the picture's top-left corner.
struct CropRect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const CropRect&, const CropRect&) = default;
};

// Width over height; 0 for a missing bound.
struct AspectLimits {
  float min = 0, max = 0;
  friend bool operator==(const AspectLimits&, const AspectLimits&) = default;
};

// The limits as a range: a bound that is not a positive number is no bound, and a minimum above the
// maximum (the cover picture asks for 2.5 to 1) is read as the range between the two.
AspectLimits SoundLimits(float minRatio, float maxRatio);

// The selection made to fit: its aspect brought into the limits by shortening one side, no larger
// than the picture, at least one pixel, and moved (not shrunk further) to lie inside the picture.
CropRect FitSelection(CropRect wanted, int pictureWidth, int pictureHeight, AspectLimits limits);

// The largest selection within the limits, centred: where a dialog starts.
CropRect InitialSelection(int pictureWidth, int pictureHeight, AspectLimits limits);

// The pixels under the selection (rounded to whole pixels, kept inside the picture).
std::shared_ptr<engine::Texture> CutPicture(const engine::Texture& picture, CropRect selection);

// The box a result of this size is shown in: its longer side 400, the other in proportion.
engine::Vector2 HolderBox(int width, int height);

}  // namespace OrvoMobilePlayer::UI
