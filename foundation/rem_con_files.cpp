/*
 * Maps URLs to file names, clears leftovers from the temp and cache folders, and moves finished
 * downloads into place. MoveIntoCache writes the version text that CachedVersion later reads, so
 * the two must agree on its form. FileUrl turns a cached path into something a web request can
 * load.
 */
#include "foundation/rem_con_files.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "engine/web/url_escape.h"
#include "foundation/utf16.h"

namespace KRRemConLib::files {
namespace fs = std::filesystem;

std::string KeyOf(const std::string& url) { return std::to_string(orvo::utf16::StringHash(url)); }

void PrepareFolders(const fs::path& tempDir, const fs::path& cacheDir) {
  std::error_code ec;
  fs::create_directories(tempDir, ec);
  // A folder that can't be opened gives an end iterator, so the loop body is then skipped.
  for (const auto& entry : fs::directory_iterator(tempDir, ec)) {
    std::error_code typeError;
    // symlink_status looks at the link itself, so a link to a folder is removed like a file and
    // its target isn't touched.
    if (entry.symlink_status(typeError).type() != fs::file_type::directory) fs::remove(entry.path(), typeError);
  }
  fs::create_directories(cacheDir, ec);
  const std::string generation = cacheDir.filename().string();
  for (const auto& entry : fs::directory_iterator(cacheDir.parent_path(), ec)) {
    std::error_code typeError;
    if (entry.symlink_status(typeError).type() == fs::file_type::directory &&
        entry.path().filename().string() != generation) {
      fs::remove_all(entry.path(), typeError);
    }
  }
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::int64_t CachedVersion(const fs::path& cachePath, const fs::path& versionPath) {
  if (!IsFile(cachePath)) return -1;
  std::ifstream in(versionPath, std::ios::binary);
  if (!in) return 0;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string_view digits = text;
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!digits.empty() && space(digits.front())) digits.remove_prefix(1);
  while (!digits.empty() && space(digits.back())) digits.remove_suffix(1);
  // from_chars accepts no leading plus. "+4" becomes "4", while "+-1" keeps its plus and so ends
  // as 0.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
  std::int64_t version = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
  // The whole text must be used up: "4x" stops at the x and counts as 0, as does a number too
  // large for 64 bits.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 0;
  return version;
}

bool MoveIntoCache(const fs::path& tempPath, const fs::path& cachePath, const fs::path& versionPath,
                   std::int64_t version) {
  std::error_code ec;
  // The content goes first: if this fails, the old file and its old version still belong together.
  fs::rename(tempPath, cachePath, ec);
  if (ec) {
    fs::remove(tempPath, ec);
    return false;
  }
  std::ofstream(versionPath, std::ios::binary | std::ios::trunc) << version;
  return true;
}

std::string FileUrl(const fs::path& path) { return "file://" + engine::PercentEncode(path.string(), "/"); }

}  // namespace KRRemConLib::files
