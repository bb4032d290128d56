#pragma once

#include <string>

namespace engine {

// What the running engine was started as.
class Application {
 public:
  static std::string productName();
  static std::string version();
};

}  // namespace engine
