/*
 * Turns events from the connectivity probe, the backend client, the user controller, the file
 * store and the player into console lines. Start subscribes to whichever of these exist at that
 * moment, and a missing one just leaves its lines out. Between events the view keeps the user
 * shown last, the latest speed text, the last quarter printed and the time of the last playback
 * line. The handlers use that state to filter repeats, then hand the text to ConsoleOutput, which
 * decides whether a status is redrawn or printed as a new line.
 */
#include "apps/console_view.h"

#include <cmath>
#include <memory>

#include "apps/console_output.h"
#include "backend/library/content_library.h"
#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "foundation/file_controller.h"
#include "foundation/internet_controller.h"
#include "playback/video_controller.h"

namespace orvovr::app {

namespace {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using KestrionCommons::Utils::FileController;
using KestrionCommons::Utils::InternetController;
using OrvoVRPlayer::Library::OrvoPlayerLibrary;

std::string Count(std::size_t n, const char* what) { return std::to_string(n) + " " + what; }

// The file store reports the end of a download with "%20" for every "+" of the URL.
std::string Displayed(std::string url) {
  // The search resumes at the replaced spot, and the inserted text holds no plus sign, so the loop
  // ends: a+b+c becomes a%20b%20c.
  for (std::size_t at = url.find('+'); at != std::string::npos; at = url.find('+', at)) url.replace(at, 1, "%20");
  return url;
}

// "Coral reef dive (HD)" for a catalogue file (every video that shares it named), else the name the
// file store gives it.
std::string DownloadName(const std::string& url) {
  std::string titles;
  // Null means that no catalogue video matched. With several matches the titles are joined and the
  // kind comes from the last one, so two videos sharing a file read as A, B (HD).
  const char* kindOfFile = nullptr;
  for (const auto& video : OrvoPlayerLibrary::GetVideos()) {
    for (const auto& [file, kind] : {std::pair{video->HDUrl(), "HD"}, std::pair{video->SDUrl(), "SD"},
                                     std::pair{video->Subtitles(), "subtitles"}}) {
      if (file && !file->empty() && (*file == url || Displayed(*file) == url)) {
        titles += (titles.empty() ? "" : ", ") + video->Title().value_or("?");
        kindOfFile = kind;
        // One match per video is enough: a video whose HD and SD addresses are equal is named
        // once, as HD.
        break;
      }
    }
  }
  if (kindOfFile != nullptr) return titles + " (" + kindOfFile + ")";
  return "file " + std::to_string(FileController::GetFileCacheKey(url));
}

}  // namespace

std::string CatalogueSummary() {
  return Count(OrvoPlayerLibrary::GetVideos().size(), "videos") + ", " +
         Count(OrvoPlayerLibrary::GetImages360().size(), "360 images") + ", " +
         Count(OrvoPlayerLibrary::GetExperiences().size(), "experiences") + ", " +
         Count(OrvoPlayerLibrary::GetCategoriesWithVideos().size(), "categories with videos") + ", " +
         Count(OrvoPlayerLibrary::GetAllTags().size(), "tags") + ", " +
         Count(OrvoPlayerLibrary::GetAuthorCollection().size(), "authors") + ", " +
         Count(OrvoPlayerLibrary::GetQuestionaires().size(), "questionnaires");
}

ConsoleOutput& ConsoleView::Console() { return engine::Engine::Current().Extension<ConsoleOutput>(); }

void ConsoleView::Start() {
  if (auto* probe = InternetController::Instance()) {
    Console().Line("connectivity: checking the probe page every " + std::to_string(std::lround(probe->CheckTime)) +
                   " s");
    probe->InternetStateChange.AddListener(this, &ConsoleView::OnInternetStateChange);
  }
  if (auto* client = FirebaseDatabaseOrvovr::Instance()) {
    // A catalogue already held at this point is reported here, because the listener added next
    // hears of later arrivals.
    if (client->DataDownloaded()) Console().Line("catalogue on this device: " + CatalogueSummary());
    client->CategoriesReceived.AddListener(*this, [this](const auto&) { OnCategoriesReceived(); });
  }
  if (auto* users = UserController::Instance()) {
    // Kept before the sign-in listener is added, so that OnUserSignIn can tell a restored user
    // from a fresh sign-in.
    if (auto stored = users->GetUser()) restoredUserId_ = stored->LocalId.value_or("");
    users->OnUserSignIn.AddListener(*this, [this](const std::shared_ptr<UserController::User>& user) {
      if (user) OnUserSignIn(user->LocalId.value_or(""), user->Email.value_or(""));
    });
    users->OnUserNotAutoLogin.AddListener(*this, [this, users] {
      // Also raised when the restored user's record could not be read again, the user staying signed in.
      Console().Line(users->CurrentUser()
                         ? "the user record could not be read from the backend; the copy on this device serves"
                         : "nobody is signed in: sign in with e-mail and password, register, or continue as a guest");
    });
    users->LoginError.AddListener(*this, [this](const std::string& text) { Console().Line("sign-in failed: " + text); });
    users->OnLogoutEvent.AddListener(*this, [this] {
      // Without this, the same account signing in again would be dropped as a repeat.
      shownUserId_.clear();
      Console().Line("signed out");
    });
  }
  if (FileController* files = FileController::Instance.Get()) {
    files->OnFileDownloadStart.AddListener(this, &ConsoleView::OnDownloadStart);
    files->OnNotifyProgress.AddListener(this, &ConsoleView::OnDownloadProgress);
    files->OnNotifyDownloadSpeed.AddListener(this, &ConsoleView::OnDownloadSpeed);
    files->OnFileDownloadEnd.AddListener(this, &ConsoleView::OnDownloadEnd);
  }
  if (auto* player = VideoController::Instance()) {
    player->OnPlayStart.AddListener(*this, [this] {
      // A negative time means that no position has been printed for this video, so the first
      // report with a known duration prints at once.
      lastPositionLine_ = -1;
      Console().Line("playback: opening the video");
    });
    // The reported value is ignored; the handler reads position and duration from the player
    // together.
    player->NotifyProgress.AddListener(*this, [this](float) { OnPlaybackProgress(); });
    player->FinishEvent.AddListener(*this, [this] { Console().Line("playback: finished"); });
    player->ErrorEvent.AddListener(*this, [this](const std::string&) { Console().Line("playback: the video failed to load"); });
  }
}

void ConsoleView::OnInternetStateChange(bool online) {
  Console().Line(online ? "online: the probe page answers" : "offline: the probe page does not answer");
  auto* client = FirebaseDatabaseOrvovr::Instance();
  // Once the client is initialized, coming back online prints no loading line.
  if (online && client && !client->isInitialized) Console().Line("catalogue: loading from the backend");
}

void ConsoleView::OnCategoriesReceived() { Console().Line("catalogue ready: " + CatalogueSummary()); }

void ConsoleView::OnUserSignIn(const std::string& localId, const std::string& email) {
  if (localId == shownUserId_) return;  // the restored user is announced again once its record is re-read
  // Both conditions must hold: nobody is on show yet, and the id is the one found stored at start.
  // With 7 stored, a first event for 7 reads as restored and a first event for 8 as a new sign-in.
  const bool restored = shownUserId_.empty() && localId == restoredUserId_;
  shownUserId_ = localId;
  Console().Line((restored ? "signed-in user restored from this device: " : "signed in: ") + email);
}

void ConsoleView::OnDownloadStart(const std::string& url) {
  // Clears what the previous download left. Its speed text would otherwise appear in the first
  // status, and a leftover quarter of 0 would swallow the first plain line.
  speed_.clear();
  plainQuarter_ = -1;
  Console().Line("download: " + DownloadName(url) + " started");
}

void ConsoleView::OnDownloadProgress(const std::string& url, float progress) {
  const std::string status = "download: " + ProgressBar(progress, 30) + " " + DownloadName(url) +
                             (speed_.empty() ? "" : " " + speed_);
  if (Console().terminal()) {
    Console().Progress(status);
    return;
  }
  // Plain output gets a line per quarter, not one per report.
  const int quarter = static_cast<int>(std::floor(progress * 4));
  if (quarter == plainQuarter_) return;
  plainQuarter_ = quarter;
  Console().Line(status);
}

// Stored without printing; the next progress report appends it to its status.
void ConsoleView::OnDownloadSpeed(const std::string&, const std::string& speed) { speed_ = speed; }

void ConsoleView::OnDownloadEnd(const std::string& url) {
  // The full bar is set here, so the closing line does not depend on a last progress report of 1
  // having arrived.
  Console().Finish("download: " + ProgressBar(1, 30) + " " + DownloadName(url) + " stored on this device");
}

void ConsoleView::OnPlaybackProgress() {
  auto* player = VideoController::Instance();
  if (player == nullptr || !player->IsPlaying) return;
  const float now = engine::Time::unscaledTime();
  // After a line at 10.0 s, a report at 10.6 s is dropped and one at 11.0 s passes. Unscaled time
  // keeps this pace independent of the engine's time scale.
  if (lastPositionLine_ >= 0 && now - lastPositionLine_ < kPositionSeconds) return;
  const float duration = player->GetTime();
  // Returning before the time is stored lets the next report try again while the duration is
  // unknown, and keeps zero out of the division below.
  if (duration <= 0) return;
  lastPositionLine_ = now;
  const float position = player->GetProgress();
  Console().Progress("playback: " + ClockText(position) + " / " + ClockText(duration) + " " +
                     ProgressBar(position / duration, 20));
}

}  // namespace orvovr::app
