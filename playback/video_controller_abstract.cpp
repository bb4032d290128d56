/*
 * Chooses a source for a video, opens it on the scene's media player and follows it to its end.
 * PlayUrl decides between disk and network and starts a routine, which binds the player, opens the
 * source, asks for subtitles and then polls once a frame for the finish. Update runs beside it and
 * reports buffering and progress. The two share IsPlaying: while it is false, Update stops the
 * player, so it has to be true for playback to go on.
 */
#include "playback/video_controller_abstract.h"

#include "engine/data/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "foundation/constants.h"
#include "foundation/file_controller.h"
#include "foundation/internet_controller.h"

using KestrionCommons::Utils::Constants;
using KestrionCommons::Utils::FileController;
using KestrionCommons::Utils::InternetController;

namespace {

// Without a probe this counts as offline. Asking has an effect: the tests expect
// InternetNeededOnActivity when it is asked offline, so ask where the network is really needed.
bool Online() {
  InternetController* probe = InternetController::Instance();
  return probe && probe->ActivityNeedAndHasInternet(true);
}

// Looks at the index alone, so the file itself may be gone. A true result also means that
// FileController::Instance is set, which callers rely on.
bool Stored(const std::string& url) { return FileController::Instance && FileController::Instance->HasFileInPrefs(url); }

}  // namespace

void VideoControllerAbstract::PlayUrl(std::string url, bool loop, bool isStereo, bool /*isSyncPlay*/,
                                      std::string subtitleUrl, std::string hlsUrl) {
  // Refused before the running routine is touched, so the current video goes on.
  if (url.empty()) {
    engine::Log::Error("CANT PLAY NULL VIDEO");
    return;
  }
  // The old routine polls the same player; left running, it would raise a second FinishEvent at
  // the new video's end.
  if (Routine.IsRunning()) StopRoutine(Routine);
  Routine = {};

  std::string source;
  if (Stored(url)) {
    source = FileController::Instance->GetPathToFileFromUrl(url, Constants::VIDEO_EXTENSION);
    // An index entry whose file is gone plays as if nothing were stored.
    if (!source.empty()) engine::Log::Info("Ready from disk:" + source);
  }
  if (source.empty()) {
    engine::Log::Info("not in disk:" + engine::Log::Url(url));
    if (!Online()) {
      // Finishes without OnPlayStart, and the routine is not started.
      FinishEvent.Invoke();
      return;
    }
    engine::Log::Info("HLS " + engine::Log::Url(hlsUrl));
    source = hlsUrl.empty() ? url : hlsUrl;
  }
  SetVolume(1);
  // The routine runs up to its first wait inside this call: the tests see OnPlayStart as soon as
  // PlayUrl returns.
  Routine = StartRoutine(PlayUrlCR(source, loop, isStereo, subtitleUrl));
}

// The strings are taken by value because the routine outlives PlayUrl's arguments; references
// would dangle after the first wait.
engine::Routine VideoControllerAbstract::PlayUrlCR(std::string source, bool loop, bool isStereo, std::string subtitleUrl) {
  OnPlayStart.Invoke();
  engine::Log::Info("PLAY:" + engine::Log::Url(source));
  IsPlaying = true;
  Initialize(engine::FindObjectOfType<engine::MediaPlayer>());
  if (!player) {
    // Nothing can play: said once, instead of waiting for ever on no player.
    IsPlaying = false;
    ErrorEvent.Invoke(LOAD_FAILED_MSG);
    co_return;
  }
  const auto packing = isStereo ? engine::StereoPacking::TopBottom : engine::StereoPacking::None;
  player->loop = loop;
  player->stereoPacking = packing;
  engine::Log::Info(std::string(engine::Log::Bool(isStereo)) + " is stereo");
  engine::Log::Info(std::string(isStereo ? "TopBottom" : "None") + " Stereopacking");
  player->OpenMedia(source, true);
  PlaySubtitles(subtitleUrl);
  while (player && !player->IsReady()) co_await engine::NextFrame();
  // If the player goes away, the routine ends without FinishEvent.
  while (player) {
    if (player->IsFinished()) {
      IsPlaying = false;
      FinishEvent.Invoke();
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void VideoControllerAbstract::PlaySubtitles(std::string url) {
  if (!player) return;
  // Counted for an empty url too, so that a download still under way for the former video becomes
  // outdated.
  ++subtitleRequest_;
  // The cues of the video before never show over this one, not even while these download.
  player->DisableSubtitles();
  if (url.empty()) return;
  if (!Online()) {
    EnableSubtitles(url);
    return;
  }
  if (!FileController::Instance) return;
  // The download may outlast this controller, so the callback checks this reference before using
  // it.
  engine::Ref<VideoControllerAbstract> self(this);
  // A download that ends after the next play started belongs to the video before.
  const int request = subtitleRequest_;
  // With true as the last argument the tests expect a new request even when a copy is stored.
  FileController::Instance->GetFileFromUrl(
      url,
      [self, url, request] {
        if (!self) return;
        engine::Log::Info("subs downloaded " + engine::Log::Url(url));
        if (self->subtitleRequest_ == request) self->EnableSubtitles(url);
      },
      [](std::string error) { engine::Log::Info("error subs download " + engine::Log::Url(error)); },
      Constants::SUBTITLE_EXTENSION, true);
}

void VideoControllerAbstract::EnableSubtitles(std::string url) {
  // Without a stored copy the video simply plays on without subtitles.
  if (!player || !Stored(url)) return;
  player->EnableSubtitles(FileController::Instance->GetPathToFileFromUrl(url, Constants::SUBTITLE_EXTENSION));
}

void VideoControllerAbstract::SetVolume(int volume) {
  if (!player || !player->HasControl()) return;
  player->SetVolume(static_cast<float>(volume));
}

void VideoControllerAbstract::SetFrame(float ms) {
  if (player) player->SeekMs(ms);
}

void VideoControllerAbstract::Pause() {
  if (!player) return;
  IsPlaying = false;
  player->Pause();
}

void VideoControllerAbstract::Stop() {
  if (!player) return;
  IsPlaying = false;
  player->Stop();
}

void VideoControllerAbstract::Play() {
  IsPlaying = true;
  if (player) player->Play();
}

bool VideoControllerAbstract::IsMuted() { return player && player->IsMuted(); }

// Position in milliseconds, not a share; GetTime is the whole length, not the current time.
float VideoControllerAbstract::GetProgress() { return player ? static_cast<float>(player->PositionMs()) : 0.0f; }

float VideoControllerAbstract::GetTime() { return player ? static_cast<float>(player->DurationMs()) : 0.0f; }

float VideoControllerAbstract::GetPercentageProgress() {
  const float time = GetTime();
  // Avoids dividing by a length of 0. Otherwise 1500 of 3000 ms gives 50.
  if (time == 0) {
    engine::Log::Info("Video time is 0! ");
    return 0;
  }
  return GetProgress() * 100 / time;
}

void VideoControllerAbstract::Initialize(engine::MediaPlayer* candidate) {
  if (!candidate) engine::Log::Info("cant init with null player");
  // The first player found stays bound. Binding again would add a second listener and report a
  // failure twice.
  if (player || !candidate) return;
  player = engine::Ref<engine::MediaPlayer>(candidate);
  playerListener_ = player->Events().AddListener(
      [this](engine::MediaPlayer& mediaPlayer, engine::MediaPlayerEvent type, engine::MediaErrorCode errorCode) {
        OnEvent(mediaPlayer, type, errorCode);
      });
}

void VideoControllerAbstract::OnEvent(engine::MediaPlayer& /*mediaPlayer*/, engine::MediaPlayerEvent type,
                                      engine::MediaErrorCode errorCode) {
  if (type == engine::MediaPlayerEvent::Error) {
    // Other error codes are ignored and leave playback alone.
    if (errorCode == engine::MediaErrorCode::LoadFailed) OnError(LOAD_FAILED_MSG);
  } else if (type == engine::MediaPlayerEvent::StartedBuffering) {
    // Unless the position moves on from here, the next check in Update reports buffering.
    lastFrameTime = GetProgress();
  }
}

void VideoControllerAbstract::OnError(std::string message) {
  engine::Log::Error("<B> VIDEO ERROR </B> = " + message);
  // Stopped before the event, so listeners already find IsPlaying false.
  Stop();
  ErrorEvent.Invoke(message);
}

void VideoControllerAbstract::Update() {
  if (!player) return;
  // Pause therefore turns into a stop at the next update; the tests expect the position to hold
  // through it and Play to resume from there.
  if (!IsPlaying) {
    player->Stop();
    return;
  }
  if (!player->HasControl()) return;
  // The counter starts at the limit, so the first update with control checks at once; then five
  // updates count 0 up to 5 and the sixth checks again.
  if (bufferStepCounter < BUFFER_STEP_LIMIT) {
    ++bufferStepCounter;
  } else {
    bufferStepCounter = 0;
    const float t = GetProgress();
    if (t != lastFrameTime) {
      lastFrameTime = t;
      // Raised at each check that finds movement, not just once after a stall; StartedBuffering
      // likewise repeats while the position stands still.
      EndedBuffering.Invoke();
    } else {
      StartedBuffering.Invoke();
    }
  }
  NotifyProgress.Invoke(GetPercentageProgress());
}

void VideoControllerAbstract::OnDestroy() {
  // The listener holds a bare this, so it must not outlive the controller.
  if (player) player->Events().RemoveListener(playerListener_);
}

void VideoControllerAbstract::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("OnPlayStart", OnPlayStart);
  visitor.Field("ErrorEvent", ErrorEvent);
  visitor.Field("FinishEvent", FinishEvent);
  visitor.Field("StartedBuffering", StartedBuffering);
  visitor.Field("EndedBuffering", EndedBuffering);
  visitor.Field("NotifyProgress", NotifyProgress);
}
