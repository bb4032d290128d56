/*
 * Reads a material's properties from one map per kind of value, with a default for names that are
 * absent. The getters only search and never insert, so reading a property does not make
 * HasProperty true for it.
 */
#include "engine/world/material.h"

namespace engine {

namespace {

// Gives a pointer into the map, or null, so a missing entry can be told from a stored default
// value.
template <class Map>
auto Lookup(const Map& map, std::string_view key) -> const typename Map::mapped_type* {
  auto it = map.find(std::string(key));
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

float Material::GetFloat(std::string_view property) const {
  const float* value = Lookup(floats_, property);
  return value ? *value : 0.0f;
}

Color Material::GetColor(std::string_view property) const {
  const Color* value = Lookup(colors_, property);
  return value ? *value : Color::white();
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  // Null removes the entry instead of storing an empty pointer, so HasProperty does not count it
  // as a texture.
  if (texture) textures_[std::string(property)] = std::move(texture);
  else textures_.erase(std::string(property));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  const std::shared_ptr<Texture>* value = Lookup(textures_, property);
  return value ? *value : nullptr;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  const Placement* value = Lookup(placements_, property);
  return value ? value->offset : Vector2{0, 0};
}

Vector2 Material::GetTextureScale(std::string_view property) const {
  const Placement* value = Lookup(placements_, property);
  return value ? value->scale : Vector2{1, 1};
}

// An offset or scale alone is enough, even with no texture under that name; keywords are not
// counted.
bool Material::HasProperty(std::string_view property) const {
  const std::string key(property);
  return floats_.contains(key) || colors_.contains(key) || textures_.contains(key) || placements_.contains(key);
}

}  // namespace engine
