#include "engine/data/fields_copy_ways.h"

#include <algorithm>
#include <utility>

#include "engine/data/fields_copy_direct.h"

namespace engine {

void CopyWays::Copy(Component& from, Component& to, const ComponentType& type, const Remap& remap, Tape& tape) {
  if (type.index >= classes_.size()) classes_.resize(type.index + 1);
  std::optional<Found>& c = classes_[type.index];
  const bool first = !c;
  if (first) c = Find(from, to, type);
  switch (c->way) {
    case Way::Plan:
      c->plan->Replay(from, to, remap, tape);
      if (first) {
        // A visit that works on what it visited (a lookup made from a list) has done so now; the next
        // copies need it as well.
        std::optional<CopyPlan> again;
        if (Visit(to, type.size, again)) c = Found{Way::Direct, std::nullopt};
      }
      return;
    case Way::Tape: CopyByTape(from, to, remap, tape); return;
    case Way::Direct:
      if (!CopyDirect(from, to, type.size, remap, tape)) {
        // What lay outside is copied again with the rest; the listeners of the object's own events are in.
        CopyByTape(from, to, remap, tape, type.size);
        c->way = Way::Tape;
      }
      return;
  }
}

CopyWays::Found CopyWays::Find(Component& from, Component& to, const ComponentType& type) {
  std::optional<CopyPlan> plan;
  // A visit that sets up what it visits (a record made on first use) is needed on every copy.
  const bool setsUp = Visit(to, type.size, plan);
  if (!plan) return {Way::Tape, std::nullopt};
  // So is a visit that goes by the values: they must be in place as it goes.
  if (setsUp || CopyPlan::Record(from, type.size) != plan) return {Way::Direct, std::nullopt};
  return {Way::Plan, std::move(plan)};
}

bool CopyWays::Visit(Component& object, std::size_t size, std::optional<CopyPlan>& plan) {
  const char* bytes = static_cast<const char*>(dynamic_cast<const void*>(&object));
  before_.assign(bytes, bytes + size);
  plan = CopyPlan::Record(object, size);
  return !std::equal(before_.begin(), before_.end(), bytes);
}

}  // namespace engine
