// The share texts of videos and 360 images, with their web-player links.
#pragma once

#include <string>

namespace OrvoMobilePlayer::UI {

// base + "player?video=" + id; base + "display?image=" + id.
std::string VideoShareLink(const std::string& webPlayerBase, const std::string& videoId);
std::string ImageShareLink(const std::string& webPlayerBase, const std::string& imageId);
// "Watch \"title\" on product. View it now in OrvoVR Web App at link " (the image text has two spaces
// before "on").
std::string VideoShareText(const std::string& title, const std::string& product, const std::string& link);
std::string ImageShareText(const std::string& title, const std::string& product, const std::string& link);

}  // namespace OrvoMobilePlayer::UI
