#pragma once

// The database's access rules, fixed in code:
// - catalogue collections, the media index and single activity entries: anyone reads;
// - a user record users/en-US/<uid>: only that user's token reads or writes it;
// - every write needs a valid token, except a video's "views" set to the stored count plus one;
// - nothing may write at or above the users collection, and without a token nothing else is read.

#include "identity.h"
#include "json_tree.h"

namespace localbackend {

enum class Access { Read, Write };

// current and incoming are stored forms (nullptr: nothing there / a removal).
bool AccessAllowed(Access access, const DbPath& path, const Identity::Auth& auth, const Json* current,
                   const Json* incoming);

}  // namespace localbackend
