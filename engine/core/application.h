// What the running app is: product name, version, opening addresses.
#pragma once

#include <string>

#include "engine/services/open_url.h"

namespace engine {

// What the running engine was started as.
class Application {
 public:
  static std::string productName();
  static std::string version();
  // Opens an http(s) address in the desktop's browser.
  static void OpenURL(const std::string& url) { OpenUrlInBrowser(url); }
};

}  // namespace engine
