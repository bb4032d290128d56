// Requests for the local backend's handlers written as text, so seeds and crashes stay readable:
//   METHOD TARGET            (the target as sent: escaped path and query)
//   Name: value              (headers, one a line)
//                            (an empty line)
//   body...
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <httplib.h>

namespace fuzz {

struct RequestText {
  httplib::Request request;
  std::string body;
};

// The request as the HTTP server would hand it over (decoded path, query parameters, headers,
// ranges), each placeholder of `names` replaced first; nothing when the first line has no target.
std::optional<RequestText> ParseRequestText(std::string_view text, const std::map<std::string, std::string>& names);

// A reader that hands the body over in pieces, as a socket would.
httplib::ContentReader BodyReader(const std::string& body);

}  // namespace fuzz
