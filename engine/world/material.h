// Materials: a shader by name with its colours, floats, textures and keywords.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/services/texture.h"

namespace engine {

// A shader by name and the values it is drawn with. Properties are looked up by name; the main colour is
// the colour "_Color" and the main texture the texture "_MainTex". Textures are shared: dropping one from
// a material (setting it to null) only lets go of this material's hold, so a picture that a cache or
// another material still holds stays alive. A copy shares the textures and owns everything else.
class Material {
 public:
  static constexpr std::string_view kMainTexture = "_MainTex";
  static constexpr std::string_view kColor = "_Color";

  explicit Material(std::string name = {}, std::string shader = {}) : name_(std::move(name)), shader_(std::move(shader)) {}
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
  void DisableKeyword(std::string_view keyword) { keywords_.erase(std::string(keyword)); }
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(std::string(keyword)); }
  const std::set<std::string>& keywords() const { return keywords_; }

  // A property never set reads 0 (floats), white (colours) or null (textures).
  void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
  float GetFloat(std::string_view property) const;
  void SetColor(std::string_view property, Color value) { colors_[std::string(property)] = value; }
  Color GetColor(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vector2 offset) { placements_[std::string(property)].offset = offset; }
  Vector2 GetTextureOffset(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vector2 scale) { placements_[std::string(property)].scale = scale; }
  Vector2 GetTextureScale(std::string_view property) const;
  // Whether the property was given a value of any kind.
  bool HasProperty(std::string_view property) const;

  Color color() const { return GetColor(kColor); }
  void SetColor(Color value) { SetColor(kColor, value); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTexture); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTexture, std::move(texture)); }
  Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
  void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(kMainTexture, offset); }
  Vector2 mainTextureScale() const { return GetTextureScale(kMainTexture); }
  void SetMainTextureScale(Vector2 scale) { SetTextureScale(kMainTexture, scale); }

  // What a drawing reads.
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

 private:
  struct Placement {
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
  };

  std::string name_;
  std::string shader_;
  std::set<std::string> keywords_;
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, Placement> placements_;
};

}  // namespace engine
