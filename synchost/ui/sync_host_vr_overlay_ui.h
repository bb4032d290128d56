// The headset's waiting sign while it sits in a sync room with nothing to play.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace KestrionCommons::SyncHost::UI {

class SyncHostVROverlayUI : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> waitingObject;
  bool isSynced = false;

  void Fields(engine::FieldVisitor& visitor) override;

  void ShowWaiting(bool show);
  void OnEnteredRoom();
  void OnPlayerDisconnected();
  void OnPlayReceived(std::string id, float frame);
  void OnStopRecevied();
  void OnVideoFinished();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine Subscribe();
};

}  // namespace KestrionCommons::SyncHost::UI
