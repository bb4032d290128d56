#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/layout.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::Utils {

// A second, self-contained classifier on width / height (any landscape screen is class 1). Kept across
// scene loads; nothing reads it.
class adjustByAspectRatio : public engine::Component {
 public:
  static inline engine::Ref<adjustByAspectRatio> Instance;
  static inline CustomEvent<> goResponsive;

  bool deviceIs_iPhoneX = false;
  bool deviceIs_iPad = false;
  bool deviceIs_android = false;
  bool deviceIs_iOS = false;
  std::int32_t aspectRatio = 1;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
};

// Makes the layout groups at and below its object rebuild, one after another, once the screen has
// settled: each is switched off and on again across two frame ends.
class UpdateRenderLayout : public engine::Component {
 protected:
  void OnEnable() override;

 private:
  engine::Routine Rebuild(std::vector<engine::Ref<engine::LayoutGroup>> groups);
};

}  // namespace KestrionCommons::Utils
