#include "playback/ui_kit/theme_meta.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "foundation/scene_utils.h"

namespace KRThemeLib {

namespace {

// Themed widgets are components of any kind that also take a theme.
template <class Sequence>
void CollectThemed(const Sequence& components, std::vector<IThemed*>& found) {
  for (engine::Component* c : components) {
    if (c == nullptr) continue;
    if (auto* themed = engine::ComponentAs<IThemed>(c)) found.push_back(themed);
  }
}

// Depth first, an object's own components before its children's, inactive ones included.
void CollectThemedBelow(const engine::SceneObject& root, std::vector<IThemed*>& found) {
  CollectThemed(root.components(), found);
  for (const engine::SceneObject* child : root.transform().children()) CollectThemedBelow(*child, found);
}

}  // namespace

void ThemeMeta::OnEnable() {
  SingletonAsset::OnEnable();
  // Never removed: it lives as long as the asset, both scenes passed are ignored.
  engine::SceneManager::activeSceneChanged().AddListener(*this, [this](engine::Scene*, engine::Scene&) {
    ThemeAllScenes();
  });
  ThemeAllScenes();
}

void ThemeMeta::ApplyTheme(IThemed& target) {
  ThemeMeta* meta = Instance();
  if (meta == nullptr) return;
  if (!meta->_theme) {
    engine::Log::Warning("ThemeMeta has no theme to apply.");
    return;
  }
  target.ApplyTheme(*meta->_theme);
}

void ThemeMeta::ApplyTheme(engine::SceneObject* root) {
  if (root == nullptr) {
    if (ThemeMeta* meta = Instance()) meta->ThemeScene(engine::SceneManager::GetActiveScene());
    return;
  }
  if (ThemeMeta* meta = Instance()) meta->ThemeHierarchy(*root);
}

void ThemeMeta::ThemeHierarchy(engine::SceneObject& root) {
  // Every new list item comes here: the list of its widgets reuses one buffer, taken for the call so
  // that a theme applied meanwhile gets a fresh one.
  std::vector<IThemed*> found = std::move(hierarchyBuffer_);
  found.clear();
  CollectThemedBelow(root, found);
  ThemeTargets(found);
  hierarchyBuffer_ = std::move(found);
}

void ThemeMeta::ThemeScene(engine::Scene& scene) {
  std::vector<IThemed*> found;
  CollectThemed(KRCommonLib::SceneUtils::FindAllComponents<engine::Component>(scene), found);
  ThemeTargets(found);
}

void ThemeMeta::ThemeActiveScene() { ThemeScene(engine::SceneManager::GetActiveScene()); }

void ThemeMeta::ThemeAllScenes() {
  std::vector<IThemed*> found;
  CollectThemed(KRCommonLib::SceneUtils::FindAllComponentsInAllScenes<engine::Component>(), found);
  ThemeTargets(found);
}

void ThemeMeta::ThemeTargets(const std::vector<IThemed*>& targets) {
  if (targets.empty()) return;
  ThemeMeta* meta = Instance();
  if (meta == nullptr) return;
  if (!meta->_theme) {
    engine::Log::Warning("ThemeMeta has no theme to apply.");
    return;
  }
  // One theme for the whole call, looked up once and held while it is applied.
  const std::shared_ptr<Theme> theme = meta->_theme;
  for (IThemed* target : targets) target->ApplyTheme(*theme);
}

void ThemeMeta::Fields(engine::FieldVisitor& v) { v.Field("_theme", _theme); }

}  // namespace KRThemeLib
