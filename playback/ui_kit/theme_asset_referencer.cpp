#include "playback/ui_kit/theme_asset_referencer.h"

#include "playback/ui_kit/theme_meta.h"

namespace KestrionCommons::Theming {

void CommonsAssetReferencer::OnContentInstantiated(engine::SceneObject* item) { KRThemeLib::ThemeMeta::ApplyTheme(item); }

void OrvoCommonsTheme::Fields(engine::FieldVisitor& v) {
  Theme::Fields(v);
  v.Field("CompanyName", CompanyName);
  v.Field("ProductName", ProductName);
  v.Field("DefaultIcon", DefaultIcon);
  v.Field("PackageName", PackageName);
  v.Field("Version", Version);
  v.Field("BundleVersionCode", BundleVersionCode);
  v.Field("SplitApplicationBinary", SplitApplicationBinary);
  v.Field("Is64bits", Is64bits);
}

}  // namespace KestrionCommons::Theming
