/*
 * Builds JSON replies, splits request targets and form text into fields, and checks or converts
 * small pieces of text. The target is handled as the client sent it, so an escaped slash or
 * ampersand is still distinguishable from a real one. RawQueryValue relies on FormFields, which
 * decodes names through PercentDecode and leaves the values for the caller to decode.
 */
#include "http_util.h"

#include <ctime>

namespace localbackend {

void ReplyJsonText(httplib::Response& res, int status, std::string body) {
  res.status = status;
  res.set_content(std::move(body), "application/json; charset=utf-8");
}

void ReplyJson(httplib::Response& res, int status, const nlohmann::json& body) {
  // Text that is not valid UTF-8 is written with replacement characters; by default dump would
  // throw on it.
  ReplyJsonText(res, status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void ReplyGoogleError(httplib::Response& res, int status, const std::string& message,
                      const std::string& status_word) {
  nlohmann::json error = {{"code", status},
                          {"message", message},
                          {"errors", {{{"message", message}, {"domain", "global"}, {"reason", "invalid"}}}}};
  // With an empty word the field is left out altogether, the form the identity errors use.
  if (!status_word.empty()) error["status"] = status_word;
  ReplyJson(res, status, {{"error", error}});
}

std::string RawPath(const httplib::Request& req) {
  // Falls back to the parsed path when no target was recorded. Without a "?" find gives npos, and
  // substr then returns everything.
  const std::string& target = req.target.empty() ? req.path : req.target;
  return target.substr(0, target.find('?'));
}

std::string RawQuery(const httplib::Request& req) {
  const std::size_t q = req.target.find('?');
  return q == std::string::npos ? std::string() : req.target.substr(q + 1);
}

bool RawQueryValue(const httplib::Request& req, std::string_view name, std::string& value) {
  for (auto& [key, escaped] : FormFields(RawQuery(req))) {
    // The first field of that name wins; later duplicates are ignored.
    if (key == name) {
      value = std::move(escaped);
      return true;
    }
  }
  return false;
}

std::vector<std::pair<std::string, std::string>> FormFields(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> fields;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t amp = text.find('&', start);
    if (amp == std::string_view::npos) amp = text.size();
    const std::string_view pair = text.substr(start, amp - start);
    const std::size_t eq = pair.find('=');
    std::string key;
    // Empty pieces, as between the ampersands of "a=1&&b=2", are skipped. Without "=" eq is npos,
    // so the whole piece is the name.
    if (!pair.empty() && PercentDecode(pair.substr(0, eq), true, key)) {
      fields.emplace_back(std::move(key), eq == std::string_view::npos ? std::string() : std::string(pair.substr(eq + 1)));
    }
    start = amp + 1;
  }
  return fields;
}

bool PercentDecode(std::string_view text, bool plus_is_space, std::string& out) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Both digits must be there: "%4" fails as 0 + 2 >= 2, while "%41" passes. On failure out
      // keeps what was decoded so far, so callers must go by the result.
      if (i + 2 >= text.size()) return false;
      const int hi = hex(text[i + 1]);
      const int lo = hex(text[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else if (c == '+' && plus_is_space) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return true;
}

void IgnoreRanges(const httplib::Request& req) { const_cast<httplib::Request&>(req).ranges.clear(); }

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// Each lead byte sets the length and the smallest code that needs it. C3 A9 gives 3 * 64 + 41 =
// 0xE9, which is fine for two bytes; C0 AF gives 0x2F, below 0x80, and is refused as overlong.
bool IsUtf8Text(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t code = lead;
    char32_t smallest = 0;
    if (lead >= 0x80) {
      if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
      } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
      } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
      } else {
        return false;
      }
      if (text.size() - i < length) return false;
      for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return false;
        code = (code << 6) | (next & 0x3F);
      }
      if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    }
    i += length;
  }
  return true;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Bytes outside A to Z stay as they are, so multi-byte characters survive and no locale plays
    // a part.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// 1500 becomes "1970-01-01T00:00:01.500Z".
std::string Rfc3339Millis(std::int64_t unix_ms) {
  const std::time_t seconds = static_cast<std::time_t>(unix_ms / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buffer[40];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &tm);
  char out[48];
  std::snprintf(out, sizeof out, "%s.%03dZ", buffer, static_cast<int>(unix_ms % 1000));
  return out;
}

}  // namespace localbackend
