// Between the run-time quests of a scene and the form the user's scenario record keeps.
#pragma once

#include <memory>

#include "backend/model/stored_quest.h"
#include "vr/activities/quests/quest.h"

namespace KestrionCommons::QuestsSystem {

std::shared_ptr<Stored::Quest> ToStored(const Data::Quest& quest);
// Counts and flags as stored; every event fresh, with no listeners. Null for a null record.
std::shared_ptr<Data::Quest> FromStored(const Stored::Quest& stored);

}  // namespace KestrionCommons::QuestsSystem
