// Around the viewer: the video sphere while a video plays, the home world (its sphere) otherwise.
#pragma once

#include <memory>

#include "backend/model/video.h"
#include "engine/core/component.h"

namespace OrvoVRPlayer::UI {

class UIPlayerEnvironmentController : public engine::Component {
 public:
  using Video = KestrionCommons::Firebase::Model::Video;

  engine::Ref<engine::SceneObject> VideoGroup;
  engine::Ref<engine::SceneObject> WorldObjects;
  std::shared_ptr<Video> currentPlaying;

  void OnVideoChangedState(std::shared_ptr<Video> video);
  void OnSetEnvironment(std::shared_ptr<Video> video, bool isHd);
  virtual void OnVideoQuit(std::shared_ptr<Video> video);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(bool video);
};

}  // namespace OrvoVRPlayer::UI
