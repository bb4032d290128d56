#pragma once

// The database's access rules, fixed in code:
// - the administrator (an account marked so) reads and writes everything;
// - catalogue collections, the media index and single activity entries: anyone reads;
// - a user record users/en-US/<uid>: only that user reads or writes it;
// - a signed-in user creates catalogue records, media records and their own activity entries in
//   their own name (the meta block's CreatedBy, "__meta__" as the app writes it or "meta"; an
//   entry's userId), and changes or deletes only those, never setting "approved" to true;
// - anyone may step a video's "views" to the stored count plus one;
// - nothing else is writable, nothing at or above the users collection is readable, and without
//   a token nothing else is read.

#include "identity.h"
#include "json_tree.h"

namespace localbackend {

bool ReadAllowed(const DbPath& path, const Identity::Auth& auth);

// Whether the requester may write anything at or below path at all: checked before the body is
// even parsed.
bool MayWriteBelow(const DbPath& path, const Identity::Auth& auth);

// The record a write at path belongs to (a catalogue or media record, a user record, an activity
// entry); path itself when it lies above every record.
DbPath RecordOf(const DbPath& path);

// Whether path names a record whose owner decides over it (a write above records is the
// administrator's alone, and is refused without looking at what is stored).
bool IsRecord(const DbPath& path);

// before and after: the record as stored and as the write would leave it, in stored form
// (nullptr: nothing there).
bool WriteAllowed(const DbPath& record, const Identity::Auth& auth, const Json* before, const Json* after);

}  // namespace localbackend
