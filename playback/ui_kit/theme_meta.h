#pragma once

#include <memory>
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
  std::vector<IThemed*> hierarchyBuffer_;
};

}  // namespace KRThemeLib
