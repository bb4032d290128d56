// Paths of the phone scene's objects that the tests tap and read.
#pragma once

#include <string>

namespace phone_testing {

// Must stay above the constants built from it, because they are initialised in the order they are
// defined. Joined with "/", kSaved becomes "Canvas/MainUI/Pages/Saved".
inline const std::string kPages = "Canvas/MainUI/Pages";
inline const std::string kTopBar = "Canvas/MainUI/TopBar";
inline const std::string kBottomBar = "Canvas/MainUI/BottomBar";
inline const std::string kSearchBar = "Canvas/MainUI/SearchBar";
// Paths ending in Content name a list's container, whose children are the items; TileWithTitle
// takes such a path and adds the item's name.
inline const std::string kCategories = kPages + "/CategoryVideos/Categories/List/Scroll/Viewport/Content";
inline const std::string kCategoryVideos = kPages + "/CategoryVideoList/Logic/List/Scroll/Viewport/Content";
inline const std::string kSearchVideos = kPages + "/Search/Videos/Scroll/Viewport/Content";
inline const std::string kImageCategories = kPages + "/CategoryImages/Categories/List/Scroll/Viewport/Content";
inline const std::string kCategoryImages = kPages + "/CategoryImageList/List/Scroll/Viewport/Content";
inline const std::string kVideoDetail = kPages + "/VideoDetail";
inline const std::string kImageDetail = kPages + "/ImageDetail";
inline const std::string kSaved = kPages + "/Saved";
// The option sheets hang directly under the canvas, outside kPages.
inline const std::string kVideoSheet = "Canvas/VideoOptions/Panel";
inline const std::string kImageSheet = "Canvas/ImageOptions/Panel";

}  // namespace phone_testing
