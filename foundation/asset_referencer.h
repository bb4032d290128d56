#pragma once

#include <memory>
#include <vector>

#include "engine/data/assets_kinds.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"

namespace KRCommonLib {

// Holds data assets only so that they load with its scene, where the single-asset lookup finds them.
class AssetReferencer : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::SettingsAsset>> _references;

  void Fields(engine::FieldVisitor& visitor) override { visitor.Field("_references", _references); }
};

}  // namespace KRCommonLib
