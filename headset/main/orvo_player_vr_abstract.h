// The headset's play flow: turns a play request into playback on the shared player, records the
// play for the signed-in user, counts the view on the backend and follows the sync host's commands.
#pragma once

#include <memory>
#include <string>

#include "backend/model/video.h"
#include "engine/core/component.h"
#include "foundation/custom_event.h"

namespace OrvoVRPlayer::Main {

class OrvoPlayerVRAbstract : public engine::Component {
 public:
  using Video = KestrionCommons::Firebase::Model::Video;

  bool isSynced = false;

  static constinit inline CustomEvent<std::shared_ptr<Video>> VideoQuit;
  static constinit inline CustomEvent<std::shared_ptr<Video>> VideoChangedState;

  const std::shared_ptr<Video>& CurrentPlaying() const { return currentPlaying; }
  void SetCurrentPlaying(std::shared_ptr<Video> value);
  bool IsSyncedNotPlaying() const;

  virtual void OnEnteredRoom();
  virtual void OnPlayerDisconnected();
  virtual void OnErrorQuit(const std::string& message);
  virtual void Quit();
  virtual bool ForcePlayHDIfAvailable(const std::shared_ptr<Video>& video);
  virtual void OnPlay(std::shared_ptr<Video> video, bool loop, bool isHd, bool isSyncPlay);

  void OnRemotePlayReceived(const std::string& videoId, float frame);
  void OnRemoteStopReceived();
  // Raises the stored count of the attribute by one with a compare-and-set whose new value comes from
  // the value read with the entity tag; the count the backend then holds is copied into the video.
  void WriteVideoAttribute(std::shared_ptr<Video> video, const std::string& attribute);

  // A play request: runs OnPlay and then the end of playback the player may have announced meanwhile.
  void Play(std::shared_ptr<Video> video, bool loop, bool isHd, bool isSyncPlay);

 protected:
  void Start() override;
  // The player's finish and error events and the overlay's stop arrive here; during a play call they
  // wait until it returns, so that the end of playback never runs inside the start of it.
  void OnPlaybackEnded();

 private:
  std::shared_ptr<Video> currentPlaying;
  int playDepth_ = 0;
  bool endedDuringPlay_ = false;
};

}  // namespace OrvoVRPlayer::Main
