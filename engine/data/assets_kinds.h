// Assets made of values, loaded from JSON.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/services/texture.h"

namespace engine {

// An asset made of values (the "settings" and "configuration" assets): its fields come from a JSON
// file `{"type": "ClassName", "fields": {...}}`; OnEnable runs once it is loaded.
class SettingsAsset : public Object {
 public:
  virtual void Fields(FieldVisitor& visitor) { (void)visitor; }

 protected:
  friend class Assets;
  virtual void OnEnable() {}
};

// A text resource (word lists, JSON documents shipped with the app).
class TextAsset {
 public:
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A font file for plain text. Drawing comes with the window; headless it is a name and a file.
class Font {
 public:
  Font(std::string name, std::string file) : name_(std::move(name)), file_(std::move(file)) {}
  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }

 private:
  std::string name_;
  std::string file_;
};

// A named shader with keywords, float properties and a main texture.
class Material {
 public:
  explicit Material(std::string name = {}, std::string shader = {}) : name_(std::move(name)), shader_(std::move(shader)) {}

  const std::string& name() const { return name_; }
  const std::string& shader() const { return shader_; }

  void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
  void DisableKeyword(std::string_view keyword) { keywords_.erase(std::string(keyword)); }
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(std::string(keyword)); }
  const std::set<std::string>& keywords() const { return keywords_; }

  void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
  float GetFloat(std::string_view property) const {
    auto it = floats_.find(std::string(property));
    return it == floats_.end() ? 0.0f : it->second;
  }
  bool HasProperty(std::string_view property) const { return floats_.contains(std::string(property)); }

  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }

 private:
  std::string name_;
  std::string shader_;
  std::set<std::string> keywords_;
  std::map<std::string, float> floats_;
  std::shared_ptr<Texture> mainTexture_;
};

// The font of styled text: a font with the material it is drawn with.
class StyledFont {
 public:
  StyledFont(std::string name, std::shared_ptr<Font> font, std::shared_ptr<Material> material)
      : name_(std::move(name)), font_(std::move(font)), material_(std::move(material)) {}
  const std::string& name() const { return name_; }
  const std::shared_ptr<Font>& font() const { return font_; }
  const std::shared_ptr<Material>& material() const { return material_; }

 private:
  std::string name_;
  std::shared_ptr<Font> font_;
  std::shared_ptr<Material> material_;
};

}  // namespace engine
