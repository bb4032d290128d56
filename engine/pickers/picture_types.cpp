/*
 * Recognises PNG and JPEG files by their first sixteen bytes and matches a type against a
 * requested pattern.
 */
#include "engine/pickers/picture_types.h"

#include <fstream>

#include "engine/services/texture_codec.h"

namespace engine {

std::string PictureMimeType(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[16] = {};
  in.read(head, sizeof head);
  // The view covers just the bytes read, so an unreadable file gives an empty one.
  const std::string_view bytes(head, static_cast<std::size_t>(in.gcount()));
  if (texture_codec::LooksLikePng(bytes)) return "image/png";
  if (texture_codec::LooksLikeJpeg(bytes)) return "image/jpeg";
  return {};
}

bool MimeTypeMatches(const std::string& type, const std::string& asked) {
  if (type.empty()) return false;
  if (asked == "*/*" || asked == type) return true;
  const auto slash = asked.find('/');
  return slash != std::string::npos && asked.substr(slash) == "/*" && type.compare(0, slash + 1, asked, 0, slash + 1) == 0;
}

}  // namespace engine
