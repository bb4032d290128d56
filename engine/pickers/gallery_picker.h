// The gallery picker: choosing a picture file, loading one into a texture, saving one into an album.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/pickers/file_chooser.h"
#include "engine/pickers/picker_permission.h"
#include "engine/services/texture.h"

namespace engine {

class GalleryPicker {
 public:
  using Callback = std::function<void(std::optional<std::string> path)>;

  virtual ~GalleryPicker() = default;
  // Shows a choice of pictures of `mimeType`; the chosen path (or nothing) comes later to the callback.
  virtual PickerPermission GetImageFromGallery(Callback callback, const std::string& title, const std::string& mimeType) = 0;

  // The picture at the path, decoded at full size; null when it cannot be read or decoded.
  std::shared_ptr<Texture> LoadImageAtPath(const std::filesystem::path& path) const;
  // A copy of the picture in the user's pictures folder, under `album`/`fileName`; false when it cannot be
  // written (nothing is overwritten: an existing name gets a number before its extension).
  bool SaveImageToGallery(const std::filesystem::path& existing, const std::string& album, const std::string& fileName,
                          std::filesystem::path* saved = nullptr) const;

  // The pictures folder: XDG_PICTURES_DIR from the user's folders file, else ~/Pictures; overridable.
  static std::filesystem::path PicturesFolder();
  static void SetPicturesFolder(std::filesystem::path folder);

  static GalleryPicker& Current();
  static void SetCurrent(std::unique_ptr<GalleryPicker> picker);
};

// The desktop's gallery: a file chooser page over the active scene, showing the pictures folder's files of
// the asked type. One at a time: a request while one is open is answered with nothing.
class DesktopGalleryPicker : public GalleryPicker {
 public:
  PickerPermission GetImageFromGallery(Callback callback, const std::string& title, const std::string& mimeType) override;

 private:
  Ref<FileChooser> chooser_;
};

}  // namespace engine
