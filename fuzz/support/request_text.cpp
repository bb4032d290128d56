/*
 * Turns text into a request in one pass: placeholders are replaced throughout, the first line
 * gives method and target, header lines run up to an empty line, and the rest is the body. The
 * parts are views into one local string, so each is copied into the result before that string
 * goes.
 */
#include "fuzz/support/request_text.h"

#include <algorithm>

namespace fuzz {
namespace {

std::string Replaced(std::string text, const std::map<std::string, std::string>& names) {
  for (const auto& [name, value] : names) {
    // The search goes on behind the inserted value, so a value that contains its own name cannot
    // loop forever.
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
      text.replace(at, name.size(), value);
    }
  }
  return text;
}

// Takes one line off the front of `rest` and drops a trailing CR. Without a newline the whole
// remainder is the line and `rest` becomes empty.
std::string_view NextLine(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::optional<RequestText> ParseRequestText(std::string_view input, const std::map<std::string, std::string>& names) {
  const std::string text = Replaced(std::string(input), names);
  std::string_view rest = text;
  const std::string_view first = NextLine(rest);
  const std::size_t space = first.find(' ');
  // Both "GET" and "GET " stop here.
  if (space == std::string_view::npos || space + 1 >= first.size()) return std::nullopt;

  RequestText out;
  auto& req = out.request;
  req.method = std::string(first.substr(0, space));
  req.target = std::string(first.substr(space + 1));
  req.version = "HTTP/1.1";
  const std::size_t query = req.target.find('?');
  // Without a query the position is npos and the whole target is the path; `false` keeps a plus
  // sign as it is.
  req.path = httplib::detail::decode_url(req.target.substr(0, query), false);
  if (query != std::string::npos) httplib::detail::parse_query_text(req.target.substr(query + 1), req.params);

  while (!rest.empty()) {
    const std::string_view line = NextLine(rest);
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    // A line without a colon is skipped and does not end the headers.
    if (colon == std::string_view::npos) continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    req.headers.emplace(std::string(line.substr(0, colon)), std::string(value));
  }
  if (req.has_header("Range") && !httplib::detail::parse_range_header(req.get_header_value("Range"), req.ranges)) {
    return std::nullopt;  // the server answers 416 itself, before any handler
  }
  out.body = std::string(rest);
  return out;
}

// The reader refers to `body` without copying it, so the string must outlive the reader. A body of
// 10000 bytes arrives as 4096, 4096 and 1808; a receiver that returns false stops it.
httplib::ContentReader BodyReader(const std::string& body) {
  return httplib::ContentReader(
      [&body](httplib::ContentReceiver receive) {
        constexpr std::size_t kPiece = 4096;
        for (std::size_t at = 0; at < body.size(); at += kPiece) {
          if (!receive(body.data() + at, std::min(kPiece, body.size() - at))) return false;
        }
        return true;
      },
      [](httplib::MultipartContentHeader, httplib::ContentReceiver) { return false; });
}

}  // namespace fuzz
