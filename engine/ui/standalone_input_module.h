// The input module of the mouse and touch screen.
#pragma once

#include "engine/ui/input_module.h"
#include "engine/ui/pointer_processor.h"

namespace engine {

// Mouse and touch pointers against screen-space canvases, and the update call of the selected object.
class StandaloneInputModule : public BaseInputModule {
 public:
  void Process() override;
  bool IsPointerOverGameObject(int pointerId) const override;

 private:
  PointerProcessor pointers_;
};

}  // namespace engine
