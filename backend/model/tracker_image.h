/*
 * Adds tracker data to the shared audio-visual record and maps both to their keys in Describe.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/model/audio_visual.h"

namespace KestrionCommons::Firebase::Model {

// A tracker picture linked to a 3D mesh; loaded with the catalogue, not used further.
struct TrackerImage : AudioVisual {
  OptionalText trackerName;
  OptionalText mesh3D;
  float scaleFactorX = 0.0f;
  float scaleFactorY = 0.0f;
  float scaleFactorZ = 0.0f;
  OptionalTextList trackerImage;

  std::optional<std::string> ImageUrl() const;

  template <class S>
  static void Describe(S& s) {
    // The base describes its own fields first; without this call the shared ones would be missing.
    AudioVisual::Describe(s);
    s.Field("trackerName", &TrackerImage::trackerName);
    s.Field("mesh3D", &TrackerImage::mesh3D);
    s.Field("scaleFactorX", &TrackerImage::scaleFactorX);
    s.Field("scaleFactorY", &TrackerImage::scaleFactorY);
    s.Field("scaleFactorZ", &TrackerImage::scaleFactorZ);
    s.Field("trackerImage", &TrackerImage::trackerImage);
    // Registered by getter alone, so no member of this struct holds the value.
    s.Computed("ImageUrl", &TrackerImage::ImageUrl);
  }
};

}  // namespace KestrionCommons::Firebase::Model
