// The 32 layers of scene objects, their names and masks of them.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers, one bit each. Scene data names layers; the name table starts with the built-in names
// ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5) and scene data may add more.
struct LayerMask {
  std::uint32_t value = 0;

  static constexpr int kLayerCount = 32;
  static constexpr int kIgnoreRaycastLayer = 2;

  static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask Nothing() { return {0}; }
  // Every layer but "Ignore Raycast": what ray casts hit unless told otherwise.
  static constexpr LayerMask DefaultRaycastLayers() { return {~(1u << kIgnoreRaycastLayer)}; }
  static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < kLayerCount ? 1u << layer : 0u}; }

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (value >> layer & 1u) != 0; }

  // -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // The mask of the named layers; names no layer has are left out.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  // Names a layer (empty clears the name); false for a layer outside 0..31 or a built-in one.
  static bool SetLayerName(int layer, std::string name);
  // Back to the built-in names only (tests).
  static void ResetNames();

  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
