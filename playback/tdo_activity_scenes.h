// The header of the 3D experience the user chose: the headset's experience gallery fills it before the
// experience's scene opens, and the scene's status menu shows it.
#pragma once

#include <memory>
#include <string>

#include "engine/services/texture.h"

namespace OrvoVRPlayer {

struct TDOActivityScenes {
  static inline std::string title;
  static inline std::string subtitle;
  static inline std::string description;
  static inline std::string username;
  static inline std::shared_ptr<engine::Texture> thumbnail;
  static inline std::shared_ptr<engine::Texture> author;

  // Tests start from an empty header.
  static void Reset() {
    title.clear();
    subtitle.clear();
    description.clear();
    username.clear();
    thumbnail.reset();
    author.reset();
  }
};

}  // namespace OrvoVRPlayer
