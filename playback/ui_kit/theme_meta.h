#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/data/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "foundation/singleton_component.h"
#include "playback/ui_kit/theme_assets.h"
#include "playback/ui_kit/theme_themed.h"

namespace KRThemeLib {

// Holds the current theme and applies it to every themed widget of every loaded scene when it is loaded
// and whenever the active scene changes.
class ThemeMeta : public KRCommonLib::SingletonAsset<ThemeMeta> {
 public:
  std::shared_ptr<Theme> _theme;

  static void ApplyTheme(IThemed& target);
  // No root: the active scene; else the root and everything below it.
  static void ApplyTheme(engine::SceneObject* root);

  void ThemeHierarchy(engine::SceneObject& root);
  void ThemeScene(engine::Scene& scene);
  void ThemeActiveScene();
  void ThemeAllScenes();
  void ThemeTargets(const std::vector<IThemed*>& targets);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  // The themed components among `components`, in their order, appended to `found`.
  template <class Sequence>
  void CollectThemed(const Sequence& components, std::vector<IThemed*>& found);
  void CollectThemedBelow(const engine::SceneObject& root, std::vector<IThemed*>& found);

  // Per class of component: how far its themed part lies from its component part, or none when the class
  // takes no theme. A gallery's new items hold thousands of components, few of them themed, and asking each
  // one is a slow cross-cast; within one class the distance is always the same. Keyed by the class's
  // type_info: should a class have two, each entry still holds its own right answer.
  std::unordered_map<const std::type_info*, std::optional<std::ptrdiff_t>> themedParts_;
};

}  // namespace KRThemeLib
