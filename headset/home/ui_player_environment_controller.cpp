/*
 * Keeps two scene objects in opposite states, the video group and the home world. Start subscribes
 * to the player's static events; the state event stores the current video, and Update turns that
 * pointer into active flags in each frame. The quit event switches the objects at once, without
 * waiting for Update.
 */
#include "headset/home/ui_player_environment_controller.h"

#include "engine/data/fields.h"
#include "headset/main/orvo_player_vr_main.h"

namespace OrvoVRPlayer::UI {

using Main::OrvoPlayerVRAbstract;
using Main::OrvoPlayerVRMain;

void UIPlayerEnvironmentController::Start() {
  OrvoPlayerVRAbstract::VideoQuit.AddListener(this, &UIPlayerEnvironmentController::OnVideoQuit);
  OrvoPlayerVRMain::SetEnvironmentOnPlay.AddListener(this, &UIPlayerEnvironmentController::OnSetEnvironment);
  OrvoPlayerVRAbstract::VideoChangedState.AddListener(this, &UIPlayerEnvironmentController::OnVideoChangedState);
}

// A null video means nothing is playing, and the next Update then brings the home world back.
void UIPlayerEnvironmentController::OnVideoChangedState(std::shared_ptr<Video> video) { currentPlaying = std::move(video); }

void UIPlayerEnvironmentController::OnSetEnvironment(std::shared_ptr<Video> /*video*/, bool /*isHd*/) {}

// Every frame, so that a play the sync host stopped (no quit event) still brings the home world back.
void UIPlayerEnvironmentController::Update() { Show(currentPlaying != nullptr); }

void UIPlayerEnvironmentController::OnVideoQuit(std::shared_ptr<Video> /*video*/) { Show(false); }

void UIPlayerEnvironmentController::Show(bool video) {
  // The world must be the opposite of video, so equal values mean it has to change. With video
  // true, an active world is switched off and an inactive one is left alone, which keeps the calls
  // made in each frame from repeating SetActive.
  if (auto* world = WorldObjects.Get(); world && world->activeSelf() == video) world->SetActive(!video);
  if (auto* group = VideoGroup.Get(); group && group->activeSelf() != video) group->SetActive(video);
}

void UIPlayerEnvironmentController::Fields(engine::FieldVisitor& v) {
  v.Field("VideoGroup", VideoGroup);
  v.Field("WorldObjects", WorldObjects);
}

}  // namespace OrvoVRPlayer::UI
