/*
 * Plays a parsed script as one coroutine, step after step, on the controllers of the running
 * scene. Run hands each step to RunStep, which clears the answer state and picks the method for
 * it. A step reports trouble through Fail, and Run reads failure_ once the step is over, tells the
 * line and quits with code 1. Backend callbacks come back through Answer, which matches them to
 * the step that asked by its serial. Waits with a time limit poll their condition together with a
 * deadline made from Now().
 */
#include "apps/script_driver.h"

#include <cmath>
#include <utility>

#include "apps/app_lifetime.h"
#include "apps/console_output.h"
#include "apps/console_view.h"
#include "backend/analytics/analytics_vr.h"
#include "backend/library/content_library.h"
#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "foundation/constants.h"
#include "foundation/custom_event.h"
#include "foundation/file_controller.h"
#include "foundation/internet_controller.h"
#include "playback/video_controller.h"
#include "playback/video_downloader.h"

namespace orvovr::app {

namespace {

using KestrionCommons::Analytics::VrAnalytics;
using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using KestrionCommons::Utils::Constants;
using KestrionCommons::Utils::FileController;
using KestrionCommons::Utils::InternetController;
using OrvoVRPlayer::Library::OrvoPlayerLibrary;

// The stop command takes no seconds, so this limits its wait for the activity log to answer.
constexpr float kActivitySeconds = 10;

}  // namespace

// Deadlines are both made from and checked against this one clock, so they can be compared
// directly.
double ScriptDriver::Now() { return engine::Time::realtimeSinceStartup(); }

// Rounded to whole seconds for messages: 2.5 reads "3 s" and 0.4 reads "0 s". The waits themselves
// use the exact value.
std::string ScriptDriver::SecondsText(float seconds) { return std::to_string(std::lround(seconds)) + " s"; }

ScriptDriver::ScriptDriver(Script script) : script_(std::move(script)) {}

ConsoleOutput& ScriptDriver::Console() { return engine::Engine::Current().Extension<ConsoleOutput>(); }

// The driver is the person's hands: it goes on while a scenario's scene takes the main scene's place.
void ScriptDriver::Awake() { engine::DontDestroyOnLoad(sceneObject()); }

// The roots that are off are noted before the first step runs, so that an object a step switches
// off later is not taken for one that was off from the beginning.
void ScriptDriver::Start() {
  for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootObjects()) {
    if (!root->activeSelf()) startedOff_.emplace_back(*root);
  }
  StartRoutine(Run());
}

// The script belongs to the driver, so the reference to a step stays valid across the waits. A
// script that runs out of steps without quit leaves the app running.
engine::Routine ScriptDriver::Run() {
  for (const ScriptStep& step : script_.steps) {
    Console().Line("script: " + step.Describe());
    co_await RunStep(step);
    // failure_ is never cleared: the first failed step ends the script. Each step therefore begins
    // with it empty, and a step that finds it set knows the failure is its own.
    if (!failure_.empty()) {
      Console().Line("script: failed at line " + std::to_string(step.line) + ": " + failure_);
      engine::Engine::Current().Extension<AppLifetime>().Quit(1);
      co_return;
    }
    // RunStep does nothing for quit; the app is ended here with code 0, and steps after it do not
    // run.
    if (step.kind == ScriptStep::Kind::Quit) {
      Console().Line("script: done");
      engine::Engine::Current().Extension<AppLifetime>().Quit(0);
      co_return;
    }
  }
  Console().Line("script: done; the app runs until it is stopped");
}

// The step is taken by value, so the coroutine keeps its own copy while it waits.
engine::Routine ScriptDriver::RunStep(ScriptStep step) {
  using Kind = ScriptStep::Kind;
  // Separates this step's answer from those of earlier steps. If step 4 timed out and its callback
  // arrives during step 5, it carries serial 4, and Answer drops it.
  ++serial_;
  answered_ = false;
  answerFailure_.clear();
  switch (step.kind) {
    case Kind::Tap:
    case Kind::TapText:
    case Kind::Point:
    case Kind::PointText: co_await Gesture(step); break;
    case Kind::Type: co_await Type(step.words[0]); break;
    case Kind::WaitText: co_await WaitText(step.words[0], step.seconds); break;
    case Kind::Back: co_await Back(); break;
    case Kind::WaitScene: co_await WaitScene(step.words[0], step.seconds); break;
    case Kind::Wait: co_await engine::SecondsRealtime(step.seconds); break;
    case Kind::Screenshot: co_await Screenshot(step.words[0]); break;
    case Kind::WaitOnline: co_await WaitOnline(step.seconds); break;
    case Kind::ExpectOffline: co_await ExpectOffline(step.seconds); break;
    case Kind::SignIn: co_await SignIn(step.words[0], step.words[1], step.seconds); break;
    case Kind::ExpectUser: co_await ExpectUser(step.words[0], step.seconds); break;
    case Kind::Catalogue: co_await Catalogue(step.seconds); break;
    case Kind::Download: co_await Download(step.words[0], step.hd(), step.seconds); break;
    // A plain call, with nothing to wait for: the check is over when it returns.
    case Kind::ExpectStored: ExpectStored(step.words[0], step.hd()); break;
    case Kind::Play: co_await Play(step.words[0], step.hd(), step.seconds); break;
    case Kind::Stop: co_await Stop(); break;
    case Kind::Quit: break;
    // Parse let through only whole numbers of at least 1 that fit an int, so the conversion cannot
    // throw.
    case Kind::SyncDevices: co_await SyncDevices(std::stoi(step.words[0]), step.seconds); break;
    case Kind::SyncPlay:
    case Kind::SyncPause:
    case Kind::SyncSeek:
    case Kind::SyncStop: SyncCommand(step); break;
    case Kind::SyncFollow: co_await SyncFollow(step.seconds); break;
  }
}

// Keeps the first reason, which is nearest to the cause. It only records: the caller still has to
// leave its step itself.
void ScriptDriver::Fail(std::string why) {
  if (failure_.empty()) failure_ = std::move(why);
}

// Takes the first answer to the current step and ignores late or repeated ones. An empty failure
// means success, so callers must put words in place of an empty error.
void ScriptDriver::Answer(int serial, std::string failure) {
  if (serial != serial_ || answered_) return;
  answered_ = true;
  answerFailure_ = std::move(failure);
}

// Reaching the deadline exactly counts as expired.
bool ScriptDriver::Expired(double deadline) const { return Now() >= deadline; }

engine::Routine ScriptDriver::WaitOnline(float seconds) {
  InternetController* probe = InternetController::Instance();
  if (probe == nullptr) {
    Fail("the scene has no connectivity probe");
    co_return;
  }
  const double deadline = Now() + seconds;
  co_await engine::Until([this, probe, deadline] { return probe->IsOnline() || Expired(deadline); });
  // The wait ends on either condition, so the probe is asked again to tell which it was. Coming
  // online just as the time runs out still passes.
  if (!probe->IsOnline()) Fail("still offline after " + SecondsText(seconds));
}

engine::Routine ScriptDriver::ExpectOffline(float seconds) {
  InternetController* probe = InternetController::Instance();
  if (probe == nullptr) {
    Fail("the scene has no connectivity probe");
    co_return;
  }
  const double deadline = Now() + seconds;
  // Here running out of time is the success; the wait is cut short as soon as the probe is seen
  // online.
  co_await engine::Until([this, probe, deadline] { return probe->IsOnline() || Expired(deadline); });
  if (probe->IsOnline()) {
    Fail("the device is online");
  } else {
    Console().Line("script: offline for " + SecondsText(seconds) + ", as expected");
  }
}

engine::Routine ScriptDriver::SignIn(std::string email, std::string password, float seconds) {
  UserController* users = UserController::Instance();
  if (users == nullptr) {
    Fail("the scene has no user state");
    co_return;
  }
  // The callbacks may come after this step has timed out or the driver has gone. They hold a Ref,
  // checked before use, and the serial of this step instead of reading serial_ later, when it may
  // have moved on.
  const engine::Ref<ScriptDriver> self(this);
  const int serial = serial_;
  users->FirebaseLogin(
      email, password,
      [self, serial](const std::string&) {
        if (auto* me = self.Get()) me->Answer(serial, {});
      },
      [self, serial](const std::string& error) {
        // An empty error would read as success in Answer, so it is given words.
        if (auto* me = self.Get()) me->Answer(serial, error.empty() ? "sign-in refused" : error);
      });
  const double deadline = Now() + seconds;
  co_await engine::Until([this, deadline] { return answered_ || Expired(deadline); });
  // No answer and a refusal are told apart: answered_ shows that a callback came, answerFailure_
  // what it said.
  if (!answered_) {
    Fail("no answer to the sign-in after " + SecondsText(seconds));
  } else if (!answerFailure_.empty()) {
    Fail("sign-in failed: " + answerFailure_);
  }
}

engine::Routine ScriptDriver::ExpectUser(std::string email, float seconds) {
  UserController* users = UserController::Instance();
  if (users == nullptr) {
    Fail("the scene has no user state");
    co_return;
  }
  const std::string expected = email;
  // The user is asked for anew at each poll, since a sign-in may be restored during the wait. The
  // comparison is exact, letter case included, and a user without an e-mail counts as "".
  // Capturing expected by reference works because it lives in this coroutine's frame until the
  // wait is over.
  const auto signedIn = [users, &expected] {
    return users->CurrentUser() && users->CurrentUser()->Email.value_or("") == expected;
  };
  const double deadline = Now() + seconds;
  co_await engine::Until([this, &signedIn, deadline] { return signedIn() || Expired(deadline); });
  if (!signedIn()) Fail(email + " is not signed in");
}

engine::Routine ScriptDriver::Catalogue(float seconds) {
  FirebaseDatabaseOrvovr* client = FirebaseDatabaseOrvovr::Instance();
  InternetController* probe = InternetController::Instance();
  if (client == nullptr) {
    Fail("the scene has no backend client");
    co_return;
  }
  // Connectivity is asked once, and a scene without a probe counts as offline. Online, the step
  // waits for the load to end; offline, it does not wait and needs a catalogue already on the
  // device. Both ways must then show at least one video.
  if (probe != nullptr && probe->IsOnline()) {
    const double deadline = Now() + seconds;
    co_await engine::Until([this, client, deadline] { return client->isInitialized || Expired(deadline); });
    if (!client->isInitialized) {
      Fail("the catalogue did not load in " + SecondsText(seconds));
      co_return;
    }
  } else if (!client->DataDownloaded()) {
    Fail("offline, and no catalogue is stored on this device");
    co_return;
  } else {
    Console().Line("script: offline, the catalogue comes from this device: " + CatalogueSummary());
  }
  if (OrvoPlayerLibrary::GetVideos().empty()) Fail("the catalogue has no videos");
}

// An unknown id gives null with the failure recorded, so callers can check failure_ before they
// use the pointer.
std::shared_ptr<ScriptDriver::Video> ScriptDriver::Find(const std::string& videoId) {
  auto video = OrvoPlayerLibrary::GetVideoById(videoId);
  if (!video) Fail("no video " + videoId + " in the catalogue");
  return video;
}

// A missing file gives an empty string with the failure recorded, as in "the video has no HD file"
// for a video without a title.
std::string ScriptDriver::FileUrl(const Video& video, bool hd) {
  const auto url = hd ? video.HDUrl() : video.SDUrl();
  if (!url || url->empty()) Fail(video.Title().value_or("the video") + " has no " + (hd ? "HD" : "SD") + " file");
  return url.value_or("");
}

engine::Routine ScriptDriver::Download(std::string videoId, bool hd, float seconds) {
  VideoDownloader* downloader = VideoDownloader::Instance();
  const auto video = Find(videoId);
  // Called only for its check that the quality exists; the downloader is given the video and finds
  // the file itself.
  if (video) FileUrl(*video, hd);
  // Covers both an unknown video and a missing file. Past this line video is not null.
  if (!failure_.empty()) co_return;
  if (downloader == nullptr) {
    Fail("the scene has no video downloader");
    co_return;
  }
  // The flag is reset and the listener added before the download begins, so an error raised inside
  // DownloadVideo is heard too.
  downloadFailed_ = false;
  const auto errorToken = downloader->OnDownloadError.AddListener(*this, [this] { downloadFailed_ = true; });
  downloader->DownloadVideo(*video, hd);
  const std::string id = videoId;
  // Both halves are needed: the file may count as downloaded while the download is still listed as
  // running.
  const auto ended = [downloader, &id, hd] {
    return downloader->IsVideoDownloaded(id, hd) && !downloader->IsVideoDownloading(id, hd);
  };
  // Right after the call the video must be either stored or on its way. One already stored passes
  // at once; neither means that nothing was begun.
  if (!ended() && !downloader->IsVideoDownloading(id, hd)) {
    downloader->OnDownloadError.RemoveListener(errorToken);
    Fail("the download did not start (offline?)");
    co_return;
  }
  const double deadline = Now() + seconds;
  co_await engine::Until([this, &ended, deadline] { return ended() || downloadFailed_ || Expired(deadline); });
  // The listener is removed on the early exit above and here, otherwise each download step would
  // leave one more behind.
  downloader->OnDownloadError.RemoveListener(errorToken);
  if (downloadFailed_) {
    Fail("the download failed");
  } else if (!ended()) {
    Fail("the download did not end in " + SecondsText(seconds));
  }
}

void ScriptDriver::ExpectStored(const std::string& videoId, bool hd) {
  FileController* files = FileController::Instance.Get();
  const auto video = Find(videoId);
  const std::string url = video ? FileUrl(*video, hd) : std::string();
  if (!failure_.empty()) return;
  // Stored means both that the address is recorded in the prefs and that a path to its file is
  // found; a record alone is not enough.
  if (files == nullptr || !files->HasFileInPrefs(url) ||
      files->GetPathToFileFromUrl(url, Constants::VIDEO_EXTENSION).empty()) {
    Fail(video->Title().value_or(videoId) + " is not stored on this device");
    return;
  }
  Console().Line("script: " + video->Title().value_or(videoId) + " is stored on this device as files/" +
                 std::to_string(FileController::GetFileCacheKey(url)) + Constants::VIDEO_EXTENSION);
}

engine::Routine ScriptDriver::Play(std::string videoId, bool hd, float seconds) {
  VideoController* player = VideoController::Instance();
  const auto video = Find(videoId);
  const std::string url = video ? FileUrl(*video, hd) : std::string();
  if (!failure_.empty()) co_return;
  if (player == nullptr) {
    Fail("the scene has no video controller");
    co_return;
  }
  FileController* files = FileController::Instance.Get();
  // Only chooses the words of the console line. The player is given the same address either way.
  const bool stored = files && files->HasFileInPrefs(url) &&
                      !files->GetPathToFileFromUrl(url, Constants::VIDEO_EXTENSION).empty();
  Console().Line("script: playing " + video->Title().value_or(videoId) +
                 (stored ? ", served from this device" : ", streamed from the backend"));

  // The controller's end and failure, for this play only.
  playFinished_ = false;
  // Flags left from an earlier play are cleared, and the listeners are in place before PlayUrl, so
  // an event raised inside that call counts for this play.
  playFailed_ = false;
  const auto finishToken = player->FinishEvent.AddListener(*this, [this] { playFinished_ = true; });
  const auto errorToken = player->ErrorEvent.AddListener(*this, [this](const std::string&) { playFailed_ = true; });

  // Remembered for the stop command, which logs this video. The play goes on after this step ends.
  playing_ = video;
  const bool stereo = hd ? video->HDStereo() : video->SDStereo();
  player->PlayUrl(url, true, stereo, false, video->Subtitles().value_or(""), video->hlsUrl.value_or(""));
  VrAnalytics::OnVideoPlayed(video);

  const double deadline = Now() + seconds;
  // Without an event the wait lasts the full time, which is how long the video is played; a finish
  // or an error ends it sooner.
  co_await engine::Until([this, deadline] { return playFinished_ || playFailed_ || Expired(deadline); });
  player->FinishEvent.RemoveListener(finishToken);
  player->ErrorEvent.RemoveListener(errorToken);
  if (playFailed_) {
    // The order matters: an error comes first, then a finish with the controller no longer
    // playing, which is taken as a play that never began. A finish while it still plays is
    // accepted, but the progress must be above zero, or the video did not start.
    Fail("the video failed to load");
  } else if (playFinished_ && !player->IsPlaying) {
    Fail("the video did not play (offline and not stored)");
  } else if (player->GetProgress() <= 0) {
    Fail("the video did not start in " + SecondsText(seconds));
  }
}

engine::Routine ScriptDriver::Stop() {
  VideoController* player = VideoController::Instance();
  if (player == nullptr) {
    Fail("the scene has no video controller");
    co_return;
  }
  // Read before the player is stopped, while the position is still that of the play. A time of
  // zero is logged as 0 percent without asking for a percentage.
  const float progress = player->GetTime() > 0 ? player->GetPercentageProgress() : 0;
  player->Stop();
  // Takes the video out of playing_, so a second stop in a row logs nothing.
  const auto video = std::exchange(playing_, nullptr);
  UserController* users = UserController::Instance();
  // With no play to log, no user or no token the step ends here as a success.
  if (!video || users == nullptr || !users->CurrentUser() || users->IdToken().empty()) co_return;

  // The player screen logs every play; a failure to log it is shown, the script goes on.
  const engine::Ref<ScriptDriver> self(this);
  const int serial = serial_;
  // The cast cuts the fraction: 57.9 percent is logged as 57.
  users->WriteNewActivity(
      Constants::VIDEO_ACTIVITY + video->Title().value_or(""), static_cast<int32_t>(progress),
      [self, serial](const std::string&) {
        if (auto* me = self.Get()) me->Answer(serial, {});
      },
      [self, serial](const std::string& error) {
        if (auto* me = self.Get()) me->Answer(serial, error.empty() ? "the backend refused it" : error);
      });
  const double deadline = Now() + kActivitySeconds;
  co_await engine::Until([this, deadline] { return answered_ || Expired(deadline); });
  InternetController* probe = InternetController::Instance();
  // None of these outcomes calls Fail. Being offline is named before the callback's own error, as
  // the likelier cause; online, the error is shown, or "no answer" when the wait ran out.
  if (answered_ && answerFailure_.empty()) {
    Console().Line("script: the play is in the activity log");
  } else if (probe == nullptr || !probe->IsOnline()) {
    Console().Line("script: the play was not logged: the backend cannot be reached while offline");
  } else {
    Console().Line("script: the play was not logged: " + (answered_ ? answerFailure_ : std::string("no answer")));
  }
}

}  // namespace orvovr::app
