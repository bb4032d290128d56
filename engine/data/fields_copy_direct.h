// Copies of component fields straight from another object of the same class, field by field.
#pragma once

#include <cstddef>

#include "engine/core/component.h"
#include "engine/data/copy_links.h"
#include "engine/data/fields_copy_tape.h"

namespace engine {

// Every field of `from` into `to`, a component of the same class whose whole objects are `size` bytes:
// two objects of one class keep each field at the same place, so a field the copy's Fields visits is
// read from the same place in the original, with no record in between; records and lists that visit
// differently from one object to the next follow the values as they come in. Lists go through the tape.
// False when a field lay outside the object (a Fields function handing over a value kept elsewhere):
// the others are copied, that one is not, and the class needs the tape.
bool CopyDirect(const Component& from, Component& to, std::size_t size, const Remap& remap, Tape& tape);

}  // namespace engine
