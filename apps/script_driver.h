#pragma once

#include <memory>
#include <string>
#include <vector>

#include "apps/script.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace KestrionCommons::Firebase::Model {
struct Video;
}

namespace orvovr::app {

class ConsoleOutput;

// Drives the app step by step from a script: the front end through its UI as a person would (taps,
// typing, the headset's controller ray, through the input the event system reads), and the core
// through the operations the front ends call: the user state's sign-in, the catalogue facade, the
// video downloader and the video controller. The first failing step ends the app with exit code 1;
// "quit" ends it with 0.
class ScriptDriver : public engine::Component {
 public:
  explicit ScriptDriver(Script script = {});

 protected:
  void Awake() override;
  void Start() override;

 private:
  using Video = KestrionCommons::Firebase::Model::Video;

  engine::Routine Run();
  engine::Routine RunStep(ScriptStep step);
  // tap, tap-text, point, point-text: finds what the step names, then acts on it.
  engine::Routine Gesture(ScriptStep step);
  engine::Routine Type(std::string text);
  engine::Routine WaitText(std::string text, float seconds);
  engine::Routine Back();
  engine::Routine WaitScene(std::string name, float seconds);
  engine::Routine Screenshot(std::string file);
  engine::Routine WaitOnline(float seconds);
  engine::Routine ExpectOffline(float seconds);
  engine::Routine SignIn(std::string email, std::string password, float seconds);
  engine::Routine ExpectUser(std::string email, float seconds);
  engine::Routine Catalogue(float seconds);
  engine::Routine Download(std::string videoId, bool hd, float seconds);
  void ExpectStored(const std::string& videoId, bool hd);
  engine::Routine Play(std::string videoId, bool hd, float seconds);
  engine::Routine Stop();
  // The sync group's steps (script_sync.cpp).
  engine::Routine SyncDevices(int count, float seconds);
  void SyncCommand(const ScriptStep& step);
  engine::Routine SyncFollow(float seconds);

  ConsoleOutput& Console();
  // The catalogue video and the URL of its HD or SD file; empty after failing the step.
  std::shared_ptr<Video> Find(const std::string& videoId);
  std::string FileUrl(const Video& video, bool hd);
  void Fail(std::string why);
  // Answers of requests started by an earlier step that timed out are ignored by their serial.
  void Answer(int serial, std::string failure);
  bool Expired(double deadline) const;
  static double Now();
  static std::string SecondsText(float seconds);

  Script script_;
  std::string failure_;
  int serial_ = 0;
  bool answered_ = false;
  std::string answerFailure_;
  std::shared_ptr<Video> playing_;
  bool downloadFailed_ = false;
  bool playFinished_ = false;
  bool playFailed_ = false;
  std::vector<engine::Ref<engine::SceneObject>> startedOff_;  // the first scene's roots that were off
};

}  // namespace orvovr::app
