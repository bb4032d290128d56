// A parse that hands over the members of one object as each is complete.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/json/json_value.h"

namespace KestrionCommons::Firebase::Json {

// So that a large collection never stands as a whole document: `path` names the object from the
// root (keys compared ignoring letter case, as the reader does), `open` is told each time such an
// object starts, and `take` gets each of its members, which is left out of the returned document.
struct MemberSink {
  std::vector<std::string> path;
  std::function<void()> open;
  std::function<void(const std::string& key, Value& value)> take;
};

// As Parse, with the members of the sink's object going to the sink.
std::optional<Value> Parse(std::string_view text, std::string& error, const MemberSink& sink);

}  // namespace KestrionCommons::Firebase::Json
