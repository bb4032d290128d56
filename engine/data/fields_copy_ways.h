// How each component class is copied, found on its first copy and kept for the next ones.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/copy_links.h"
#include "engine/data/fields_copy_plan.h"
#include "engine/data/fields_copy_tape.h"
#include "engine/data/type_registry.h"

namespace engine {

// A class is copied by its plan when its visit changes nothing, before the values are in or after, and
// visits the same places in a new object as in the original; else through its own Fields field by field
// (the visit follows the values as they come in); and through the tape once a field lies outside its
// object.
class CopyWays {
 public:
  // Every field of `from` into `to`, a new component of the same class.
  void Copy(Component& from, Component& to, const ComponentType& type, const Remap& remap, Tape& tape);

 private:
  enum class Way { Plan, Direct, Tape };
  struct Found {
    Way way;
    std::optional<CopyPlan> plan;
  };
  Found Find(Component& from, Component& to, const ComponentType& type);
  // Records the object's visit; true when the visit changed the object.
  bool Visit(Component& object, std::size_t size, std::optional<CopyPlan>& plan);

  std::vector<std::optional<Found>> classes_;  // by the class's index in the registry, once found
  std::vector<char> before_;  // the object as it was before the visit
};

}  // namespace engine
