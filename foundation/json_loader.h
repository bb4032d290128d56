#pragma once

#include <string>
#include <string_view>

namespace KestrionCommons::Utils {

class JSONLoader {
 public:
  // The text resource named by `path` with every ".json" removed ("data/sample.json" -> "data/sample");
  // empty, with a log line, when there is none.
  static std::string LoadResourceTextfile(std::string_view path);
};

}  // namespace KestrionCommons::Utils
