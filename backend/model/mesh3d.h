/*
 * Describes a 3D content bundle: its info panel entries, panel image, per-axis scale and bundle
 * ids. The scale is stored as optional values and read through getters that supply a default.
 * Describe passes on both forms, the stored one and the computed one, after the base record's
 * entries.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/model/audio_visual.h"

namespace KestrionCommons::Firebase::Model {

struct InfoPanelContent {
  OptionalText key;
  OptionalText uniqueKey;
  OptionalText value;

  template <class S>
  static void Describe(S& s) {
    s.Field("key", &InfoPanelContent::key);
    s.Field("uniqueKey", &InfoPanelContent::uniqueKey);
    s.Field("value", &InfoPanelContent::value);
  }
};

// A downloadable content bundle with a 3D scene or model. Its title is the base `title`.
struct Mesh3D : AudioVisual {
  OptionalList<InfoPanelContent> infoPanelData;
  OptionalTextList infoPanelImage;
  std::optional<float> scaleX;
  std::optional<float> scaleY;
  std::optional<float> scaleZ;
  OptionalTextList assetsBundleIds;

  // Only an absent axis falls back to 1, so a stored scaleX of 2 alone gives 2, 1, 1, and a stored
  // 0 stays 0.
  float ScaleX() const { return scaleX.value_or(1.0f); }
  float ScaleY() const { return scaleY.value_or(1.0f); }
  float ScaleZ() const { return scaleZ.value_or(1.0f); }
  std::optional<std::string> Url() const;
  std::optional<std::string> MediaFile() const;
  std::optional<std::string> infoPanelImageUrl() const;

  template <class S>
  static void Describe(S& s) {
    AudioVisual::Describe(s);
    s.Field("infoPanelData", &Mesh3D::infoPanelData);
    s.Field("infoPanelImage", &Mesh3D::infoPanelImage);
    s.Field("scaleX", &Mesh3D::scaleX);
    s.Field("scaleY", &Mesh3D::scaleY);
    s.Field("scaleZ", &Mesh3D::scaleZ);
    s.Field("assetBundleAndroid", &Mesh3D::assetsBundleIds);
    s.Computed("Url", &Mesh3D::Url);
    s.Computed("MediaFile", &Mesh3D::MediaFile);
    s.Computed("infoPanelImageUrl", &Mesh3D::infoPanelImageUrl);
    // These keys differ from the stored ones only in the first letter's case.
    s.Computed("ScaleX", &Mesh3D::ScaleX);
    s.Computed("ScaleY", &Mesh3D::ScaleY);
    s.Computed("ScaleZ", &Mesh3D::ScaleZ);
  }
};

}  // namespace KestrionCommons::Firebase::Model
