// The headset's main controller: the play flow plus the menu, the pre-play questionnaire and the
// player overlay.
#pragma once

#include "headset/detail/ui_video_detail.h"
#include "headset/main/orvo_player_vr_abstract.h"
#include "headset/menu/ui_controller.h"
#include "playback/video_questionaire_dto.h"

namespace OrvoVRPlayer::Main {

// The overrides for play, quit and room changes run the abstract version before they touch the
// menu, so the menu follows a state that is already settled.
class OrvoPlayerVRMain : public OrvoPlayerVRAbstract {
 public:
  // Filled through Fields and possibly empty, so both references are tested before use.
  engine::Ref<OrvoVRPlayer::UI::UIController> uiController;
  engine::Ref<OrvoVRPlayer::UI::UIVideoDetail> uiVideoDetail;
  // Static, so a listener needs no controller instance to subscribe. OnPlay raises it after the
  // base has handed the video to the player.
  static constinit inline CustomEvent<std::shared_ptr<Video>, bool> SetEnvironmentOnPlay;

  void OnPlayReceived(std::shared_ptr<Video> video, bool loop, bool isHd, bool isSyncPlay);
  void OnQuestionaireFinished(const VideoQuestionaireRun& data);

  void OnEnteredRoom() override;
  void OnPlayerDisconnected() override;
  void Quit() override;
  void OnPlay(std::shared_ptr<Video> video, bool loop, bool isHd, bool isSyncPlay) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowMenu(bool show);
};

}  // namespace OrvoVRPlayer::Main
