#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/services/texture.h"
#include "foundation/asset_referencer.h"
#include "foundation/custom_event.h"
#include "playback/ui_kit/theme_assets.h"

namespace KestrionCommons::Theming {

// Keeps the theme assets loaded with its scene and themes list items as their creators announce them.
// The front ends' lists live above this library, so each front end names its item-created event once
// (ListenTo) before its scenes load; every referencer listens to all of them from its creation on.
class CommonsAssetReferencer : public KRCommonLib::AssetReferencer {
 public:
  using ItemCreated = CustomEvent<engine::SceneObject*>;

  // A static event of a front end; naming it again changes nothing.
  static void ListenTo(ItemCreated& itemCreated);
  void OnContentInstantiated(engine::SceneObject* item);

 protected:
  void Awake() override;

 private:
  static inline std::vector<ItemCreated*> itemCreatedEvents_;
};

// The product's theme, with the package identity used for building (the running app reads none of it).
class OrvoCommonsTheme : public KRThemeLib::Theme {
 public:
  std::string CompanyName;
  std::string ProductName;
  std::shared_ptr<engine::Texture> DefaultIcon;
  std::string PackageName;
  std::string Version;
  std::string BundleVersionCode;
  bool SplitApplicationBinary = false;
  bool Is64bits = false;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KestrionCommons::Theming
