// The phone's player view: the menu or a media view (plane, sphere, split-screen) with its XR mode.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/world/camera.h"
#include "engine/world/renderer.h"
#include "foundation/custom_event.h"
#include "phone/framework/catalogue_types.h"
#include "playback/device/gyro_camera.h"

namespace OrvoMobilePlayer::UI {

class SyncHostUI;
class UIMobilePlayerCanvas;
class UIImage360PlayerCanvas;
class UIImage360VRPlayerCanvas;

class UIPlayerEnvironmentController : public engine::Component {
 public:
  using Objects = std::vector<engine::Ref<engine::SceneObject>>;

  // Instance() gives null before Awake has run and after the registered controller is destroyed,
  // so callers need to test it.
  static inline engine::Ref<UIPlayerEnvironmentController> instance;
  static UIPlayerEnvironmentController* Instance() { return instance.Get(); }
  // Static, so a listener can subscribe without a player view being present. constinit guarantees
  // constant initialization, which makes the event usable even from other static initializers.
  static constinit inline CustomEvent<std::shared_ptr<Video>> OnGotoVideoGallery;

  // True from OnEnteredRoom until OnPlayerDisconnected, and passed on to PlayUrl when the host
  // starts a video.
  bool isSynced = false;
  bool synced() const { return isSynced; }

  engine::Ref<engine::SceneObject> VideoSphere;
  engine::Ref<engine::SceneObject> EnvironmentSphere;
  engine::Ref<engine::SceneObject> Videoplane;
  engine::Ref<engine::SceneObject> OrvovrMainCanvas;
  engine::Ref<UIMobilePlayerCanvas> UI360VideoCanvas;
  engine::Ref<UIMobilePlayerCanvas> UI2DCanvas;
  engine::Ref<UIMobilePlayerCanvas> UIVRCanvas;
  engine::Ref<UIImage360PlayerCanvas> UIEnvironment360Canvas;
  engine::Ref<UIImage360VRPlayerCanvas> UIEnvironmentVRCanvas;
  // Groups of scene objects that are switched together. A play hides the groups of the other modes
  // and shows its own, and OnPlayerBackPressed hides all five.
  Objects video360Objects, video2dObjects, VRObjects, environment360Objects, environmentVR360Objects;
  engine::Ref<engine::TextGraphic> subtitles360Text;
  engine::Ref<engine::TextGraphic> subtitlesVR360Text;
  engine::Ref<engine::Camera> main360Cam;
  engine::Ref<GyroCamera> cameraGyro;
  // The latest XR switch. StartSwitch stops it if it is still running before starting another.
  engine::RoutineHandle switchRoutine;
  CustomEvent<> BackFromPlayer;
  CustomEvent<float> VideoProgressReceived;
  // Not null while a video is open. Update and the Back key go by this pointer rather than by
  // whether the player is running, so a paused video keeps its surface.
  std::shared_ptr<AudioVisual> currentPlayingVideo;
  std::shared_ptr<AudioVisual> currentPlayingImage;
  // Chooses the plane when true and the sphere when false. It keeps its last value after the view
  // is left, so it means something only together with currentPlayingVideo.
  bool TwoD = false;
  // The last video the host asked for that was found in the library, stored or not. It stays set
  // after playback ends, and Accept passes it on.
  std::shared_ptr<Video> syncedvideo;
  engine::Ref<SyncHostUI> synctab;
  // Says why a play could not start; hidden again after `messageSeconds`.
  engine::Ref<engine::SceneObject> playMessagePanel;
  engine::Ref<engine::TextGraphic> playMessage;
  // Read when ShowPlayMessage starts the timer, so a change does not affect a message that is
  // already showing.
  float messageSeconds = 3;

  // --- Plays.
  void OnPlay360(const std::shared_ptr<Video>& video, bool isHd);
  void OnPlayVR(const std::shared_ptr<Video>& video, bool isHd);
  void OnPlayEnvironment360(const std::shared_ptr<Image360>& image);
  void OnPlayEnvironmentVR(const std::shared_ptr<Image360>& image);
  void ShowPlayMessage(std::string message);

  // --- The overlays' and the player's events.
  void OnPlayerBackPressed();
  void OnPlayerPlayPressed();
  void OnPlayerPausePressed();
  // Virtual, and reached from the finish event, the error handler and the Back key, so an override
  // takes effect for all three.
  virtual void OnStop();
  void OnErrorLoading(const std::string& message);

  // --- A sync host's commands while this phone is in its room.
  void OnEnteredRoom();
  void OnPlayerDisconnected();
  void OnRemotePlayReceived(const std::string& videoId, float time);
  void OnRemoteStopReceived();
  void OnRemotePauseReceived();
  void Accept();
  std::string ForcePlayHDIfAvailable(const Video& video) const;

  // --- Surfaces and cameras.
  void DownloadImageToSphere(const std::shared_ptr<Image360>& image, std::function<bool()> callback);
  // Static so that the download callback in DownloadImageToSphere can call it without holding the
  // view.
  static void SetSphereStereoscopic(engine::Renderer& renderer, bool isStereo);
  static void ShowAll(const Objects& list, bool show);
  void ResetCameras();
  void RecenterSphereToGyro();

  // StartSwitch may stop either switch at a co_await, so an override must leave a state from which
  // the other switch can begin.
  virtual engine::Routine SwitchToVR();
  virtual engine::Routine SwitchTo2D();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartSwitch(engine::Routine routine);
  void OnBack360();
  void ShowSubtitle(const std::string& line);
  void WriteActivity(const std::string& name, int progress, const char* savedLog);
  int PlayerPercentage() const;
  engine::Routine HideMessageLater(float seconds);
  // Kept apart from switchRoutine, so a message timer and an XR switch do not cancel each other.
  engine::RoutineHandle messageRoutine_;
};

}  // namespace OrvoMobilePlayer::UI
