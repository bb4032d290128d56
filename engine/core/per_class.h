// What is known of each class of object, kept by the class's type_info in an open-addressed table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

// Frames ask the same questions of thousands of objects of a few classes: the answer is found once per
// class. Open addressing, so two classes never take turns evicting each other; past N classes the
// answer is found every time. Main thread only.
template <class Value, std::size_t N>
class PerClass {
 public:
  template <class Find>
  Value Get(const std::type_info& type, Find&& find) {
    const auto hash = reinterpret_cast<std::uintptr_t>(&type) >> 4;
    for (std::size_t probe = 0; probe < N; ++probe) {
      Slot& slot = slots_[(hash + probe) % N];
      if (slot.type == &type) return slot.value;
      if (slot.type == nullptr) {
        slot = {&type, find()};
        return slot.value;
      }
    }
    return find();
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    Value value{};
  };
  std::array<Slot, N> slots_{};
};

}  // namespace engine
