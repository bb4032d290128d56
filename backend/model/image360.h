/*
 * Describes one 360-degree picture record on top of the shared audio-visual fields. Describe hands
 * the schema object the base entries first, then the stored members, then values computed by the
 * const getters, so a flag can appear both as stored and as the getter reads it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/model/audio_visual.h"

namespace KestrionCommons::Firebase::Model {

// A 360-degree picture. Also kept inside the user record's files for the user's own uploads.
struct Image360 : AudioVisual {
  int32_t StereoPacking = 0;  // 0 mono, 1 top-bottom, 2 left-right, 3 custom
  float offsetRotation = 0.0f;
  bool isjpg = false;
  bool draft = false;
  OptionalTextList imageId;
  OptionalTextList imagemonoId;
  std::optional<bool> stereoscopic;

  bool Draft() const { return draft; }
  // An unset flag reads as false here, while the stored member still keeps absent apart from
  // false.
  bool Stereoscopic() const { return stereoscopic.value_or(false); }
  std::optional<std::string> ImageUrl() const;
  std::optional<std::string> ImagemonoUrl() const;

  template <class S>
  static void Describe(S& s) {
    AudioVisual::Describe(s);
    s.Field("stereo_packing", &Image360::StereoPacking);
    s.Field("offsetRotation", &Image360::offsetRotation);
    s.Field("isjpg", &Image360::isjpg);
    // The key differs from the member name, so renaming the member leaves the record format
    // unchanged.
    s.Field("isdraft", &Image360::draft);
    s.Field("360Image", &Image360::imageId);
    s.Field("360ImageMono", &Image360::imagemonoId);
    s.Field("stereoscopic", &Image360::stereoscopic);
    s.Computed("Draft", &Image360::Draft);
    s.Computed("ImageUrl", &Image360::ImageUrl);
    s.Computed("ImagemonoUrl", &Image360::ImagemonoUrl);
    s.Computed("Stereoscopic", &Image360::Stereoscopic);
  }
};

}  // namespace KestrionCommons::Firebase::Model
