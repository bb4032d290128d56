// A class's copy as places in its objects, recorded from one visit and replayed without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/copy_links.h"
#include "engine/data/fields.h"
#include "engine/data/fields_copy_tape.h"

namespace engine {

// What one visit of a component's Fields declares, as steps at places in its whole object: plain values
// side by side as one run of bytes, texts, enumerations through their get and set, scene-data listeners,
// and references, assets and lists as their own kind of field. Records are their fields.
class CopyPlan {
 public:
  // The plan of `object`'s visit, for objects of `size` bytes; nothing when a field lies outside the object.
  static std::optional<CopyPlan> Record(Component& object, std::size_t size);

  // Every planned field of `from` into `to`, an object of the same class: references inside the
  // original point into the copy, lists go through the tape.
  void Replay(const Component& from, Component& to, const Remap& remap, Tape& tape) const;

  bool operator==(const CopyPlan&) const = default;

 private:
  struct Step {
    enum class Kind : std::uint8_t { Bytes, Text, Enum, Event, Field } kind;
    std::uint32_t at;       // from the start of the object
    std::uint32_t size = 0;  // of a run of bytes
    std::int32_t (*get)(const void*) = nullptr;
    void (*set)(void*, std::int32_t) = nullptr;
    FieldAt field = nullptr;
    bool operator==(const Step&) const = default;
  };
  class Recorder;

  std::size_t size_ = 0;
  std::vector<Step> steps_;
};

}  // namespace engine
