#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace OrvoVRPlayer::Bundles {

// A content bundle: data only, one JSON file holding scenes in the engine's scene-file form,
//   {"orvoBundle": 1, "scenes": [{"path": "Scenes/Farm.scene.json", "scene": {"objects": [...]}}]}
// A scene's name is its path's file name without extension; while the bundle is loaded the engine
// can load its scenes by that name. Unloading stops that; scenes already loaded from it stay.
class AssetBundle {
 public:
  static constexpr int kFormat = 1;

  // Checks the file and makes its scenes loadable. Null (and `error`) when the text is not a bundle of
  // this format, a scene name is missing or repeated, or a scene would replace one of the build's.
  static std::shared_ptr<AssetBundle> Load(std::string_view text, std::string& error);

  const std::vector<std::string>& GetAllScenePaths() const { return paths_; }
  bool isLoaded() const { return scenes_ != nullptr; }
  void Unload();

 private:
  struct Scenes;
  std::vector<std::string> paths_;
  std::shared_ptr<const Scenes> scenes_;
};

}  // namespace OrvoVRPlayer::Bundles
