/*
 * Checks a JSON document against the material form and copies its values into a material. Unknown
 * keys are refused before anything is written, but the values are then checked and set one after
 * another. A false result can therefore leave the material partly filled.
 */
#include "engine/world/material_asset.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/data/fields_json.h"

namespace engine {

using nlohmann::json;

bool ReadMaterial(const json& doc, const TextureLoader& loadTexture, Material& material, std::string& error) {
  // Sets the reason and returns false, so each check can fail in a single return statement.
  auto fail = [&](const std::string& why) {
    error = why;
    return false;
  };
  // Every key read below has to be listed here, or a file using it is refused.
  static constexpr std::array<std::string_view, 9> kKeys = {"shader", "keywords", "floats", "color", "colors", "mainTexture",
                                                            "mainTextureOffset", "mainTextureScale", "textures"};
  for (const auto& item : doc.items()) {
    if (std::find(kKeys.begin(), kKeys.end(), item.key()) == kKeys.end()) return fail("no such key \"" + item.key() + "\"");
  }
  if (doc.contains("shader")) {
    if (!doc["shader"].is_string()) return fail("\"shader\" is a string");
    material.SetShader(doc["shader"].get<std::string>());
  }
  if (doc.contains("keywords")) {
    if (!doc["keywords"].is_array()) return fail("\"keywords\" is an array of strings");
    for (const json& k : doc["keywords"]) {
      if (!k.is_string()) return fail("\"keywords\" is an array of strings");
      // Keywords are added to those the material already has; none are cleared first.
      material.EnableKeyword(k.get<std::string>());
    }
  }
  if (doc.contains("floats")) {
    if (!doc["floats"].is_object()) return fail("\"floats\" maps property names to numbers");
    for (const auto& item : doc["floats"].items()) {
      // Whole numbers and fractions both pass, but true and false are not numbers in JSON and are
      // refused.
      if (!item.value().is_number()) return fail("\"floats\" maps property names to numbers");
      material.SetFloat(item.key(), item.value().get<float>());
    }
  }
  Color color;
  if (doc.contains("color")) {
    if (!ReadColor(doc["color"], color)) return fail("\"color\" is a colour ([r, g, b, a] from 0 to 1, or \"#RRGGBBAA\")");
    material.SetColor(color);
  }
  // Read after "color", so a "_Color" entry in this map replaces the main colour set above.
  if (doc.contains("colors")) {
    if (!doc["colors"].is_object()) return fail("\"colors\" maps property names to colours");
    for (const auto& item : doc["colors"].items()) {
      if (!ReadColor(item.value(), color)) return fail("\"colors\": \"" + item.key() + "\" is not a colour");
      material.SetColor(item.key(), color);
    }
  }
  // Null means failure with `error` already set, either here or by the loader. Callers return
  // false directly, because going through fail would overwrite the loader's reason.
  auto texture = [&](const json& value, std::string_view what) -> std::shared_ptr<Texture> {
    if (!value.is_string()) {
      error = std::string(what) + " is a texture name";
      return nullptr;
    }
    return loadTexture(value.get<std::string>(), error);
  };
  if (doc.contains("mainTexture")) {
    auto main = texture(doc["mainTexture"], "\"mainTexture\"");
    if (!main) return false;
    material.SetMainTexture(std::move(main));
  }
  Vector2 placement;
  if (doc.contains("mainTextureOffset")) {
    if (!ReadVector2(doc["mainTextureOffset"], placement)) return fail("\"mainTextureOffset\" is a vector [x, y]");
    material.SetMainTextureOffset(placement);
  }
  if (doc.contains("mainTextureScale")) {
    if (!ReadVector2(doc["mainTextureScale"], placement)) return fail("\"mainTextureScale\" is a vector [x, y]");
    material.SetMainTextureScale(placement);
  }
  // Read after "mainTexture", so a "_MainTex" entry here wins. Textures named before a failing one
  // stay set.
  if (doc.contains("textures")) {
    if (!doc["textures"].is_object()) return fail("\"textures\" maps property names to texture names");
    for (const auto& item : doc["textures"].items()) {
      auto named = texture(item.value(), "\"textures\": \"" + item.key() + "\"");
      if (!named) return false;
      material.SetTexture(item.key(), std::move(named));
    }
  }
  return true;
}

}  // namespace engine
