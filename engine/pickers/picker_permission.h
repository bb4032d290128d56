// The answer a device picker gives at once when asked: whether it may use the camera or gallery.
#pragma once

#include <string>

namespace engine {

enum class PickerPermission { Denied, Granted, ShouldAsk };

std::string PermissionName(PickerPermission permission);

}  // namespace engine
