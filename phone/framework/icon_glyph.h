// An icon drawn from the system's Material Design icon font on its object's text.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/data/fields.h"

namespace OrvoMobilePlayer::UI {

// Turns the text of its object into the named icon once it wakes. Without the font file, or with a name
// it does not know, the text keeps its caption, so the button still says what it does.
class IconGlyph : public engine::Component {
 public:
  std::string icon;

  static constexpr const char* kFontFile =
      "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";
  // The icon's character (UTF-8), or empty for a name the font does not have here.
  static std::string Glyph(std::string_view name);

  void Fields(engine::FieldVisitor& v) override { v.Field("icon", icon); }

 protected:
  void Awake() override;
};

}  // namespace OrvoMobilePlayer::UI
