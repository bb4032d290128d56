/*
 * Opens a chooser for a picture, decodes picture files into textures and copies pictures into
 * album folders. One process-wide slot holds the picker in use, and another holds a pictures
 * folder that, once set, wins over the environment and the user's folders file. Choosing and
 * saving both ask for that folder at the moment of the request, so a change takes effect at the
 * next one. A decode or save that fails is logged and reported as null or false.
 */
#include "engine/pickers/gallery_picker.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A function-local static, so the slot exists from its first use, whatever order other statics are
// built in.
std::unique_ptr<GalleryPicker>& Slot() {
  static std::unique_ptr<GalleryPicker> picker;
  return picker;
}

fs::path& PicturesOverride() {
  static fs::path folder;
  return folder;
}

// The folder named by XDG_PICTURES_DIR in the user's folders file ("$HOME/Pictures" style values).
fs::path FromUserDirs(const fs::path& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const fs::path file = (config && config[0] == '/' ? fs::path(config) : home / ".config") / "user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // "$HOME/Bilder" gives home / "Bilder". The slash is cut off with the prefix, because joining
    // a path that starts with one would drop home.
    if (value.rfind("$HOME", 0) == 0) return home / value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
    if (!value.empty() && value.front() == '/') return value;
  }
  return {};
}

// "name.png", then "name 2.png", "name 3.png"...
fs::path FreeName(const fs::path& folder, const std::string& fileName) {
  const fs::path first = folder / fileName;
  std::error_code ec;
  // A check that errs counts as free; copy_file, which refuses an existing target, has the last
  // word.
  if (!fs::exists(first, ec)) return first;
  const fs::path stem = fs::path(fileName).stem(), extension = fs::path(fileName).extension();
  for (int n = 2;; ++n) {
    const fs::path candidate = folder / (stem.string() + " " + std::to_string(n) + extension.string());
    if (!fs::exists(candidate, ec)) return candidate;
  }
}

// Keeps a save inside its folder: a separator or ".." in either name could lead out of it.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

GalleryPicker& GalleryPicker::Current() {
  // After SetCurrent(nullptr) the next call makes a new desktop picker. References handed out
  // earlier die with the picker that was replaced.
  if (!Slot()) Slot() = std::make_unique<DesktopGalleryPicker>();
  return *Slot();
}

PickerPermission DesktopGalleryPicker::GetImageFromGallery(Callback callback, const std::string& title,
                                                           const std::string& mimeType) {
  // Without an engine the callback is dropped, and Denied is the whole answer.
  if (!Engine::Exists()) return PickerPermission::Denied;
  if (chooser_.Get()) {
    Log::Warning("A picture chooser is open already");
    if (callback) Engine::Current().MainThread().Post([callback] { callback(std::nullopt); });
    return PickerPermission::Granted;
  }
  chooser_ = Ref<FileChooser>(&FileChooser::Open(SceneManager::GetActiveScene(), {title, PicturesFolder(), mimeType}, callback));
  return PickerPermission::Granted;
}

void GalleryPicker::SetCurrent(std::unique_ptr<GalleryPicker> picker) { Slot() = std::move(picker); }

fs::path GalleryPicker::PicturesFolder() {
  // An empty path means no override, so setting {} returns to the lookup below.
  if (!PicturesOverride().empty()) return PicturesOverride();
  const char* home = std::getenv("HOME");
  const fs::path base = home && home[0] ? fs::path(home) : fs::temp_directory_path();
  const fs::path named = FromUserDirs(base);
  return named.empty() ? base / "Pictures" : named;
}

void GalleryPicker::SetPicturesFolder(fs::path folder) { PicturesOverride() = std::move(folder); }

std::shared_ptr<Texture> GalleryPicker::LoadImageAtPath(const fs::path& path) const {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto texture = std::make_shared<Texture>(8, 8);
  std::string error;
  if (!texture->LoadImage(bytes, &error)) {
    Log::Warning("Picture cannot be loaded: " + path.filename().string() + ": " + error);
    return nullptr;
  }
  return texture;
}

bool GalleryPicker::SaveImageToGallery(const fs::path& existing, const std::string& album, const std::string& fileName,
                                       fs::path* saved) const {
  if (!IsPlainName(album) || !IsPlainName(fileName)) {
    Log::Error("Picture album or file name is not a plain name: " + album + "/" + fileName);
    return false;
  }
  std::error_code ec;
  const fs::path folder = PicturesFolder() / album;
  fs::create_directories(folder, ec);
  const fs::path target = FreeName(folder, fileName);
  // ec may still hold the folder's failure; it is tested first so that no copy is tried then.
  if (ec || !fs::copy_file(existing, target, ec) || ec) {
    Log::Error("Picture cannot be saved to the gallery: " + fileName + ": " + ec.message());
    return false;
  }
  if (saved) *saved = target;
  return true;
}

}  // namespace engine
