/*
 * Gives the surface a material when it has none and, if it shows video, puts the player's current
 * picture on it each frame. The picture is fetched anew in LateUpdate, so a surface that becomes
 * active in the middle of a video needs no message to catch up.
 */
#include "playback/media_surface.h"

#include <memory>

#include "engine/data/fields.h"
#include "engine/media/player.h"
#include "engine/world/material.h"
#include "engine/world/renderer.h"
#include "playback/video_controller.h"

void MediaSurface::Awake() {
  auto* renderer = GetComponent<engine::Renderer>();
  // A material that was already assigned is kept, and the shader name is then not used.
  if (renderer != nullptr && !renderer->sharedMaterial()) {
    renderer->SetMaterial(std::make_shared<engine::Material>(name(), shader));
  }
}

void MediaSurface::LateUpdate() {
  if (!showsVideo) return;
  auto* renderer = GetComponent<engine::Renderer>();
  auto* video = VideoController::Instance();
  engine::MediaPlayer* player = video != nullptr ? video->player.Get() : nullptr;
  // Until the player is ready, the surface keeps what it last showed.
  if (renderer == nullptr || player == nullptr || !player->HasControl()) return;
  auto picture = player->CurrentTexture();
  if (!picture) return;
  auto material = renderer->material();
  // The material keeps the frame only until the next one; the player owns its pictures and never
  // writes into one it handed out.
  material->SetMainTexture(std::const_pointer_cast<engine::Texture>(picture));
  const bool topBottom = player->stereoPacking == engine::StereoPacking::TopBottom;
  // One keyword goes on and the other off every frame, so a change of packing between videos never
  // leaves both set.
  material->EnableKeyword(topBottom ? "STEREO_TOP_BOTTOM" : "STEREO_NONE");
  material->DisableKeyword(topBottom ? "STEREO_NONE" : "STEREO_TOP_BOTTOM");
}

void MediaSurface::Fields(engine::FieldVisitor& v) {
  v.Field("shader", shader);
  v.Field("showsVideo", showsVideo);
}
