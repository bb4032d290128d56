#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"

// The older keyboard: each key button sends its object's name; reserved names switch case and
// layouts, go back or delete, anything else is appended to the field.
class UIKeyboard : public engine::Component {
 public:
  static inline const std::string DEFAULT_RESERVED_KEY_BACK = "Back";
  static inline const std::string DEFAULT_CASE_KEY = "Case";
  static inline const std::string DEFAULT_RESERVED_KEY_BACKSPACE = "Backspace";
  static inline const std::string DEFAULT_RESERVED_KEY_SWITCH_TO_ALTERNATE = ".?123";
  static inline const std::string DEFAULT_RESERVED_KEY_SWITCH_TO_STANDARD = "ABC";

  CustomEvent<> OnSwitchToStandard;
  CustomEvent<> OnSwitchToAlternate;
  CustomEvent<> OnBackInputPress;
  engine::Ref<engine::SceneObject> KeysParent;
  std::vector<engine::Ref<engine::Button>> buttons;
  bool isUpper = false;
  engine::Ref<engine::InputField> FieldInput;

  void OnKeyPress(const std::string& keyValue);
  void SetCasing(bool upper);
  std::string GetText() const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};
