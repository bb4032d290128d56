// Assets made of values, loaded from JSON.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/services/texture.h"
#include "engine/world/material.h"

namespace engine {

// An asset made of values (the "settings" and "configuration" assets): its fields come from a JSON
// file `{"type": "ClassName", "fields": {...}}`; OnEnable runs once it is loaded.
class SettingsAsset : public Object {
 public:
  virtual void Fields(FieldVisitor& visitor) { (void)visitor; }
  // Once its fields are read: whether the values fit together; `error` says what does not. An asset that
  // does not fit is not loaded.
  virtual bool Check(std::string& error) const {
    (void)error;
    return true;
  }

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
