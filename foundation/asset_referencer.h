#pragma once

#include <memory>
#include <vector>

#include "engine/assets_kinds.h"
#include "engine/component.h"
#include "engine/fields.h"

namespace KRCommonLib {

// Holds data assets only so that they load with its scene, where the single-asset lookup finds them.
class AssetReferencer : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::SettingsAsset>> _references;

  void Fields(engine::FieldVisitor& visitor) override { visitor.Field("_references", _references); }
};

}  // namespace KRCommonLib
