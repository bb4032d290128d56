#pragma once

#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/services/texture.h"
#include "foundation/asset_referencer.h"
#include "playback/ui_kit/theme_assets.h"

namespace KestrionCommons::Theming {

// Keeps the theme assets loaded with its scene and themes list items as their creators announce them.
// The phone content list and the headset gallery tabs announce new items; they are not built yet, so
// nothing is subscribed here: their announcements are to call OnContentInstantiated.
class CommonsAssetReferencer : public KRCommonLib::AssetReferencer {
 public:
  void OnContentInstantiated(engine::SceneObject* item);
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
