/*
 * Ties the player view's component classes, and three shared playback classes, to the names that
 * scene data uses for them.
 */
#include "phone/player/player_types.h"

#include "engine/data/type_registry.h"
#include "phone/player/mouse_gyroscope.h"
#include "phone/player/player_overlays.h"
#include "phone/player/ui_player_environment_controller.h"
#include "playback/device/gyro_camera.h"
#include "playback/media_surface.h"
#include "playback/ui_kit/progress_bar.h"

namespace OrvoMobilePlayer::UI {

// Each string is the key scene data looks a class up by, so renaming a C++ class must leave its
// string unchanged. A new component used in the player's scene data needs its own line here.
void RegisterPlayerTypes(engine::TypeRegistry& r) {
  r.RegisterComponent<UIPlayerEnvironmentController>("UIPlayerEnvironmentController");
  r.RegisterComponent<UIMobilePlayerCanvas>("UIMobilePlayerCanvas");
  r.RegisterComponent<UI360Canvas>("UI360Canvas");
  r.RegisterComponent<UIVRCanvas>("UIVRCanvas");
  r.RegisterComponent<UIImage360PlayerCanvas>("UIImage360PlayerCanvas");
  r.RegisterComponent<UIImage360VRPlayerCanvas>("UIImage360VRPlayerCanvas");
  r.RegisterComponent<MouseGyroscope>("MouseGyroscope");
  // Shared core classes the player view's scene data names, unless an app registered them already.
  r.RegisterComponentOnce<MediaSurface>("MediaSurface");
  r.RegisterComponentOnce<GyroCamera>("GyroCamera");
  r.RegisterComponentOnce<ProgressBar>("ProgressBar");
}

}  // namespace OrvoMobilePlayer::UI
