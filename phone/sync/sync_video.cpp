/*
 * Fills a video row and swaps its buttons as they are pressed. The row plays nothing itself: a
 * press raises an event with the video and the row, and the listener can answer through
 * NotifyProgress, UpdatePlayButtonPressed or Reset.
 */
#include "phone/sync/sync_video.h"

#include "engine/data/fields.h"
#include "phone/framework/widgets.h"

namespace OrvoMobilePlayer::UI {

namespace {

// Title, duration and picture of the video; a picture that cannot be fetched leaves the old one.
void Fill(const std::shared_ptr<Video>& v, const engine::Ref<engine::TextGraphic>& title,
          const engine::Ref<engine::TextGraphic>& duration, const engine::Ref<engine::Image>& thumbnail) {
  // A null video leaves the old labels and picture on show, although SetData has already stored
  // the null.
  if (!v) return;
  LoadPicture(v->ThumbnailUrl(), thumbnail);
  SetText(title, v->title.value_or(""));
  SetText(duration, v->Duration().value_or(""));
}

}  // namespace

void SyncVideoOff::SetData(std::shared_ptr<Video> v) {
  video = v;
  Fill(v, title, duration, Thumbnail);
}

void SyncVideoOff::Fields(engine::FieldVisitor& v) {
  v.Field("title", title);
  v.Field("duration", duration);
  v.Field("Thumbnail", Thumbnail);
}

void SyncVideo::SetData(std::shared_ptr<Video> v) {
  video = v;
  Fill(v, title, duration, Thumbnail);
  // The off look gets the same video at once, so SetOnline only has to show or hide it.
  if (auto* overlay = off.Get()) overlay->SetData(v);
}

void SyncVideo::SetOnline(bool isOnline) { SetShown(off, !isOnline); }

void SyncVideo::Reset() {
  if (auto* bar = progressBar.Get()) bar->ResetProgress();
  SetShown(playButton, true);
  SetShown(muteButton, true);
  SetShown(pauseButton, false);
  SetShown(unmuteButton, false);
}

void SyncVideo::NotifyProgress(float progress) {
  // Progress comes in as a percentage and the bar takes a fraction: 50 becomes 0.5.
  if (auto* bar = progressBar.Get()) bar->SetProgress(progress / 100);
}

void SyncVideo::UpdatePlayButtonPressed() {
  SetShown(playButton, false);
  SetShown(pauseButton, true);
  isPaused = false;
}

void SyncVideo::OnPlay() {
  // Raised before the state changes, so a listener still sees isPaused as true when this press
  // resumes a paused video.
  OnPlayPressed.Invoke(video, this);
  UpdatePlayButtonPressed();
}

// Both buttons stay hidden while the listeners run; play returns, and isPaused is set, only once
// they are done.
void SyncVideo::OnPause() {
  SetShown(playButton, false);
  SetShown(pauseButton, false);
  OnPausePressed.Invoke(video, this);
  SetShown(playButton, true);
  isPaused = true;
}

// Unlike OnPlay, the buttons swap first, so listeners see the row already muted.
void SyncVideo::OnMute() {
  SetShown(muteButton, false);
  SetShown(unmuteButton, true);
  OnMutePressed.Invoke(video, this);
}

void SyncVideo::OnUnmute() {
  SetShown(unmuteButton, false);
  SetShown(muteButton, true);
  OnUnmutePressed.Invoke(video, this);
}

void SyncVideo::OnThumb() { OnThumbPressed.Invoke(video); }

void SyncVideo::OnDestroy() {
  OnPlayPressed.RemoveAllListeners();
  OnPausePressed.RemoveAllListeners();
  OnMutePressed.RemoveAllListeners();
  OnUnmutePressed.RemoveAllListeners();
}

void SyncVideo::Fields(engine::FieldVisitor& v) {
  v.Field("Thumbnail", Thumbnail);
  v.Field("title", title);
  v.Field("duration", duration);
  v.Field("playButton", playButton);
  v.Field("pauseButton", pauseButton);
  v.Field("muteButton", muteButton);
  v.Field("unmuteButton", unmuteButton);
  v.Field("progressBar", progressBar);
  v.Field("off", off);
  // Scene data binds the buttons by these names, so they must stay the same if a handler is
  // renamed.
  v.Operation("OnPlay", this, &SyncVideo::OnPlay);
  v.Operation("OnPause", this, &SyncVideo::OnPause);
  v.Operation("OnMute", this, &SyncVideo::OnMute);
  v.Operation("OnUnmute", this, &SyncVideo::OnUnmute);
  v.Operation("OnThumb", this, &SyncVideo::OnThumb);
}

}  // namespace OrvoMobilePlayer::UI
