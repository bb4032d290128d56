/*
 * Turns a bundle's JSON file list into real files in a fresh folder and answers questions about
 * them by bundle path. Unpack checks and writes the entries one by one, runs the model check over
 * the written models, then hands out the object that owns the folder. HoldsModel and PathOf go by
 * the names recorded in paths_. The destructor deletes the folder, so paths obtained from the
 * object are good as long as it lives.
 */
#include "playback/bundle_files.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/models/model_loader.h"
#include "engine/services/app_paths.h"
#include "foundation/convert_utils.h"

namespace OrvoVRPlayer::Bundles {

namespace fs = std::filesystem;

namespace {

// A new empty folder of its own under the temporary cache; empty when none can be made.
fs::path MakePrivateFolder() {
  std::error_code ec;
  const fs::path parent = engine::AppPaths::temporaryCachePath() / "bundle-files";
  fs::create_directories(parent, ec);
  // mkdtemp writes the name it chose over the X's in this buffer, so the string is the finished
  // path afterwards.
  std::string pattern = (parent / "b-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) return {};
  return pattern;
}

bool Write(const fs::path& file, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Existing targets are refused, not overwritten: a name can be a folder made for an earlier
  // entry, or differ by case alone on a file system that ignores case.
  if (ec || fs::exists(file, ec)) return false;
  std::ofstream out(file, std::ios::binary);
  return out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
}

}  // namespace

bool BundleFiles::IsPlainPath(const std::string& path) {
  // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
  if (path.empty() || path.size() > 512 || path.find_first_of(std::string("\\:\0", 3)) != std::string::npos) {
    return false;
  }
  std::size_t start = 0;
  // The <= lets a slash at the end yield one more, empty segment: for "a/" start becomes 2, equal
  // to the size, and the path is refused. A leading slash gives an empty first segment.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

bool BundleFiles::IsModelPath(const std::string& path) {
  const std::string extension = fs::path(path).extension().string();
  return extension == ".gltf" || extension == ".glb";
}

std::unique_ptr<BundleFiles> BundleFiles::Unpack(const nlohmann::json& list, std::string& error) {
  if (!list.is_array()) {
    error = "the file list is not a list";
    return nullptr;
  }
  if (list.size() > kMaxFiles) {
    error = "the bundle holds more than " + std::to_string(kMaxFiles) + " files";
    return nullptr;
  }
  const fs::path folder = MakePrivateFolder();
  if (folder.empty()) {
    error = "the bundle's files cannot be unpacked: no folder for them";
    return nullptr;
  }
  // From here on the object owns the folder, so each early return below deletes whatever was
  // unpacked.
  std::unique_ptr<BundleFiles> files(new BundleFiles(folder));
  std::size_t total = 0;
  for (const auto& entry : list) {
    const auto path = entry.is_object() ? entry.find("path") : entry.end();
    const auto data = entry.is_object() ? entry.find("data") : entry.end();
    if (!entry.is_object() || path == entry.end() || !path->is_string() || data == entry.end() || !data->is_string()) {
      error = "a file entry needs a text \"path\" and a Base64 text \"data\"";
      return nullptr;
    }
    const std::string& name = path->get_ref<const std::string&>();
    if (!IsPlainPath(name)) {
      error = "file path \"" + name + "\" is not a plain path inside the bundle";
      return nullptr;
    }
    if (std::find(files->paths_.begin(), files->paths_.end(), name) != files->paths_.end()) {
      error = "file " + name + " is in the bundle twice";
      return nullptr;
    }
    const std::string& text = data->get_ref<const std::string&>();
    // Counted from the text before decoding, so an oversized list is refused without spending that
    // memory: 8 characters count as 6 bytes, padding included.
    total += text.size() / 4 * 3;
    if (total > kMaxBytes) {
      error = "the bundle's files are larger than allowed";
      return nullptr;
    }
    const auto bytes = KestrionCommons::Utils::ConvertUtils::Base64Decode(text);
    // Empty text stands for an empty file, even if the decoder gives no value for it.
    if (!bytes && !text.empty()) {
      error = "file " + name + " is not Base64";
      return nullptr;
    }
    if (!Write(folder / name, bytes.value_or(""))) {
      error = "file " + name + " cannot be unpacked (its path clashes with another's)";
      return nullptr;
    }
    files->paths_.push_back(name);
  }
  // Models are checked after the whole list is written, since one may name a buffer file that
  // comes later in the list.
  for (const std::string& name : files->paths_) {
    std::string why;
    if (IsModelPath(name) && !engine::CheckModel(folder / name, folder, why)) {
      error = "model " + name + " is refused: " + why;
      return nullptr;
    }
  }
  return files;
}

BundleFiles::~BundleFiles() {
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

bool BundleFiles::HoldsModel(const std::string& path) const {
  return IsModelPath(path) && std::find(paths_.begin(), paths_.end(), path) != paths_.end();
}

fs::path BundleFiles::PathOf(const std::string& path) const {
  if (std::find(paths_.begin(), paths_.end(), path) == paths_.end()) return {};
  return folder_ / path;
}

}  // namespace OrvoVRPlayer::Bundles
