/*
 * Works out a material's stereo packing from its keywords, then its float, then the video shown.
 */
#include "engine/render/surface.h"

#include "engine/media/player.h"
#include "engine/world/material.h"

namespace engine::render {

Packing PackingOf(const Material& material, const MediaPlayer* video) {
  Packing packing = Packing::Mono;
  // Top-bottom wins when both packing keywords are enabled.
  if (material.IsKeywordEnabled("STEREO_TOP_BOTTOM")) {
    packing = Packing::TopBottom;
  } else if (material.IsKeywordEnabled("STEREO_LEFT_RIGHT")) {
    packing = Packing::LeftRight;
  } else if (!material.IsKeywordEnabled("STEREO_NONE")) {
    const float mode = material.GetFloat("Stereo Mode");
    packing = mode == 1 ? Packing::TopBottom : mode == 2 ? Packing::LeftRight : Packing::Mono;
  }
  // STEREO_NONE also reaches this test as mono, so a top-bottom video still splits such a
  // material.
  if (packing == Packing::Mono && video && video->stereoPacking == StereoPacking::TopBottom) packing = Packing::TopBottom;
  return packing;
}

}  // namespace engine::render
