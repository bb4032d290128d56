// Ids of the records the phone creates, and storage object names made safe from user text.
#pragma once

#include <functional>
#include <string>

namespace OrvoMobilePlayer::UI {

// 13 decimal digits taken in order from a fresh random GUID's text, never beginning with 0. A GUID
// text with fewer than 13 digits is drawn again, so an id is always 13 digits long.
std::string RecordId(const std::function<std::string()>& guid);

// User text reduced to letters, digits, '-' and '_' (anything else becomes '_', at most 40 kept),
// so that no title or name makes a path or collides with another's object by itself.
std::string SafeObjectName(const std::string& text);

}  // namespace OrvoMobilePlayer::UI
