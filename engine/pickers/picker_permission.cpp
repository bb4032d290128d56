/*
 * Gives a permission its name as text; a value outside the enumerators reads as "Denied".
 */
#include "engine/pickers/picker_permission.h"

namespace engine {

std::string PermissionName(PickerPermission permission) {
  switch (permission) {
    case PickerPermission::Denied: return "Denied";
    case PickerPermission::Granted: return "Granted";
    case PickerPermission::ShouldAsk: return "ShouldAsk";
  }
  return "Denied";
}

}  // namespace engine
