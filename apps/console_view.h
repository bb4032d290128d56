#pragma once

#include <string>

#include "engine/core/component.h"

namespace orvovr::app {

class ConsoleOutput;

// "4 videos, 2 360 images, ...": the counts of every catalogue collection the client holds now.
std::string CatalogueSummary();

// The headless view of the core: online state, catalogue loading and readiness, the signed-in user
// or the sign-in choices, downloads and the playback position, written to the app's console.
// It listens to the managers' events; it never shows a token, a password or a key.
class ConsoleView : public engine::Component {
 public:
  static constexpr float kPositionSeconds = 1.0f;  // one playback line per second

 protected:
  void Start() override;

 private:
  ConsoleOutput& Console();
  void OnInternetStateChange(bool online);
  void OnCategoriesReceived();
  void OnUserSignIn(const std::string& localId, const std::string& email);
  void OnDownloadStart(const std::string& url);
  void OnDownloadProgress(const std::string& url, float progress);
  void OnDownloadSpeed(const std::string& url, const std::string& speed);
  void OnDownloadEnd(const std::string& url);
  void OnPlaybackProgress();

  std::string restoredUserId_;
  std::string shownUserId_;
  std::string speed_;
  int plainQuarter_ = -1;       // last quarter of a download shown as a plain line
  float lastPositionLine_ = -1;  // unscaled time of the last playback line
};

}  // namespace orvovr::app
