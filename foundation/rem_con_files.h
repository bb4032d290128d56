#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// The disk side of the remote-content caches: folder preparation, versions and the move into the cache.
namespace KRRemConLib::files {

// The file name of a URL's content: its string hash in decimal. Only digits and "-", so no remote
// name can reach outside the cache folders.
std::string KeyOf(const std::string& url);

// Creates `tempDir` and deletes the files in it (its subfolders stay); creates `cacheDir` and deletes
// the other generations beside it (the sibling folders of another name, with everything in them).
void PrepareFolders(const std::filesystem::path& tempDir, const std::filesystem::path& cacheDir);

bool IsFile(const std::filesystem::path& path);

// -1 without a cached file; 0 when its version file is missing or not a signed 64-bit decimal
// (white space around it allowed); else the number.
std::int64_t CachedVersion(const std::filesystem::path& cachePath, const std::filesystem::path& versionPath);

// Moves the download over the cached file and records its version; false (and the download gone)
// when the move fails.
bool MoveIntoCache(const std::filesystem::path& tempPath, const std::filesystem::path& cachePath,
                   const std::filesystem::path& versionPath, std::int64_t version);

// "file:///..." for an absolute path, with every byte outside [A-Za-z0-9-._~/] percent-encoded, so
// spaces, '#' and '%' in the cache folder's path survive.
std::string FileUrl(const std::filesystem::path& path);

}  // namespace KRRemConLib::files
