// Content bundles: scenes in the engine's scene-file form, and from format 2 the files they use.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace OrvoVRPlayer::Bundles {

// A content bundle: data only, one JSON file holding scenes in the engine's scene-file form,
//   {"orvoBundle": 1, "scenes": [{"path": "Scenes/Farm.scene.json", "scene": {"objects": [...]}}]}
// Format 2 adds the files the scenes use (see BundleFiles), and a scene places a glTF model of them
// with a BundleModel component: {"type": "BundleModel", "fields": {"path": "Models/robot.glb"}}.
// A scene's name is its path's file name without extension; while the bundle is loaded the engine
// can load its scenes by that name. Unloading stops that; scenes already loaded from it stay.
class AssetBundle {
 public:
  static constexpr int kFormat = 2;  // and every earlier one

  // Checks the file and makes its scenes loadable. Null (and `error`) when the text is not a bundle of
  // a known format, a scene name is missing or repeated, a scene would replace one of the build's, a
  // file is refused (see BundleFiles::Unpack: every model is checked here, before any scene opens), or a
  // scene places a model the bundle does not hold.
  static std::shared_ptr<AssetBundle> Load(std::string_view text, std::string& error);

  const std::vector<std::string>& GetAllScenePaths() const { return paths_; }
  // Where the bundle's files are while it is loaded; empty for a bundle without files.
  std::filesystem::path FilesFolder() const;
  bool isLoaded() const { return scenes_ != nullptr; }
  void Unload();

 private:
  struct Scenes;
  std::vector<std::string> paths_;
  std::shared_ptr<const Scenes> scenes_;
};

}  // namespace OrvoVRPlayer::Bundles
