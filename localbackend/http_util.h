#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace localbackend {

void ReplyJson(httplib::Response& res, int status, const nlohmann::json& body);
void ReplyJsonText(httplib::Response& res, int status, std::string body);

// The error shape of the Google REST services: {"error": {"code", "message", "errors", "status"}}.
void ReplyGoogleError(httplib::Response& res, int status, const std::string& message, const std::string& status_word);

// The request target as sent, without the query.
std::string RawPath(const httplib::Request& req);
// The raw query text (after "?"), empty when none.
std::string RawQuery(const httplib::Request& req);
// The still-escaped value of a query parameter; false when absent.
bool RawQueryValue(const httplib::Request& req, std::string_view name, std::string& value);

// The fields of a query or a form body ("a=1&b=x%20y"), in order: each name decoded ("+" a space),
// each value still escaped (empty without "="). Fields whose name has a broken escape are left out.
std::vector<std::pair<std::string, std::string>> FormFields(std::string_view text);

// Percent-decoding with hexadecimal digits of either case; false on a broken escape.
bool PercentDecode(std::string_view text, bool plus_is_space, std::string& out);

// Makes the server answer in full although the request carried a Range header: replies other
// than object content (errors, metadata, JSON) are never sliced. The request object is the
// server's own, handed out const.
void IgnoreRanges(const httplib::Request& req);

// A body over the limit is still read (and dropped) up to this much more, so that the client
// gets to read the 413 instead of a reset connection.
inline constexpr std::uint64_t kDrainAllowance = std::uint64_t{64} << 20;

bool StartsWith(std::string_view text, std::string_view prefix);
// Well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF): what JSON text can hold.
bool IsUtf8Text(std::string_view text);
std::string AsciiLower(std::string_view text);

// RFC 3339 UTC with milliseconds, as the storage service writes its times.
std::string Rfc3339Millis(std::int64_t unix_ms);

}  // namespace localbackend
