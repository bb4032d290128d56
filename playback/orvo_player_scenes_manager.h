#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "playback/scene_manager_base.h"

// The app's scene manager: shows the "Loader" scene while a bundle's scene opens, and brings the
// user back from a scenario to "Main" on the back key or on request. Kept across scene loads.
class OrvoPlayerScenesManager : public KestrionCommons::Utils::KestrionScenesManager<OrvoPlayerScenesManager> {
 public:
  static constexpr const char* kMainScene = "Main";
  static constexpr const char* kLoaderScene = "Loader";

  float timer = 0;                // seconds since the last return was acted on
  bool loadersceneopen = false;   // the loader scene is being loaded (first 2.5 s of openloadscene)
  bool backtomainclicked = false;
  std::string scenename;          // the scenario scene being left (by name: it may go meanwhile)
  // The headset lobby's skip (closes the lobby, opens the menu); the lobby sets it when it starts.
  std::function<void()> skipLobby;

  void gobacktoorvoplayer() { backtomainclicked = true; }
  engine::Routine openloadscene();
  engine::Routine closeloaderandscenario();
  engine::Routine GoBackToOrvoPlayer();

 protected:
  void Awake() override;
  void Update() override;
  engine::Routine SceneStart() override;

 private:
  // The main scene's root objects that were off when a scenario began to open: the return leaves
  // them off (the hub's templates, closed sheets), so the hub comes back as it was.
  std::vector<engine::Ref<engine::SceneObject>> keptOff_;
};
