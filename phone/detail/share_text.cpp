/*
 * Builds the share links and sentences by plain joining, with no state and no engine calls, so
 * tests can check them directly. The base goes in unchanged and has to bring its own closing "/".
 */
#include "phone/detail/share_text.h"

namespace OrvoMobilePlayer::UI {

std::string VideoShareLink(const std::string& webPlayerBase, const std::string& videoId) {
  return webPlayerBase + "player?video=" + videoId;
}

std::string ImageShareLink(const std::string& webPlayerBase, const std::string& imageId) {
  return webPlayerBase + "display?image=" + imageId;
}

std::string VideoShareText(const std::string& title, const std::string& product, const std::string& link) {
  return "Watch \"" + title + "\" on " + product + ". View it now in OrvoVR Web App at " + link + " ";
}

// Differs from the video text by the second space before "on", which the test pins.
std::string ImageShareText(const std::string& title, const std::string& product, const std::string& link) {
  return "Watch \"" + title + "\"  on " + product + ". View it now in OrvoVR Web App at " + link + " ";
}

}  // namespace OrvoMobilePlayer::UI
