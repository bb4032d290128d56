// A surface (plane or sphere) with its own material, optionally showing the shared player's video.
#pragma once

#include <string>

#include "engine/core/component.h"

// The scene has one media player, on an object that stays active; the plane and the sphere that show its
// picture come and go, so each takes the picture from the player instead of holding a player itself.
class MediaSurface : public engine::Component {
 public:
  std::string shader;
  bool showsVideo = false;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void LateUpdate() override;
};
