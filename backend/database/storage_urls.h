#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace KestrionCommons::Firebase::Database {

// Escapes a storage object path byte by byte: spaces, control and non-ASCII bytes and the reserved
// characters (the plus sign among them) become "%" and two lower-case hex digits.
std::string EscapeObjectPath(std::string_view path);

// Addresses of a media id's files, through the catalogue client's media map; nothing while the
// client, the media record or its sized copy is missing.
std::optional<std::string> FullSizeObjectPath(std::optional<std::string_view> mediaId);  // escaped
std::optional<std::string> FullSizeUrl(std::optional<std::string_view> mediaId);
std::optional<std::string> SizedUrl(std::optional<std::string_view> mediaId);

}  // namespace KestrionCommons::Firebase::Database
