/*
 * Sets the eye texture scale to 2.0 on waking and again when a video quits, and to 1.0 when a play
 * starts. Start subscribes the two handlers to the player's static events.
 */
#include "headset/home/xr_settings_controller.h"

#include "engine/xr/xr_settings.h"
#include "headset/main/orvo_player_vr_main.h"

void XRSettingsController::Awake() {
  engine::XRSettings::SetEyeTextureResolutionScale(2.0f);
  // Set once; playback changes the scale but not this.
  engine::QualitySettings::SetAntiAliasing(4);
}

void XRSettingsController::Start() {
  OrvoVRPlayer::Main::OrvoPlayerVRMain::SetEnvironmentOnPlay.AddListener(this, &XRSettingsController::OnPlayStarted);
  OrvoVRPlayer::Main::OrvoPlayerVRAbstract::VideoQuit.AddListener(this, &XRSettingsController::OnVideoQuit);
}

void XRSettingsController::OnPlayStarted(std::shared_ptr<Video> /*video*/, bool /*isHd*/) {
  engine::XRSettings::SetEyeTextureResolutionScale(1.0f);
}

void XRSettingsController::OnVideoQuit(std::shared_ptr<Video> /*video*/) {
  engine::XRSettings::SetEyeTextureResolutionScale(2.0f);
}
