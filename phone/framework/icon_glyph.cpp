#include "phone/framework/icon_glyph.h"

#include <array>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/utf8.h"

namespace OrvoMobilePlayer::UI {

namespace {

// Code points of the icons the phone shows (Material Design Icons 1.6).
constexpr std::array<std::pair<std::string_view, char32_t>, 15> kIcons{{
    {"heart", 0xF2D1}, {"heart-outline", 0xF2D5}, {"dots-vertical", 0xF1D9}, {"arrow-left", 0xF04D},
    {"magnify", 0xF349}, {"sort", 0xF4BA}, {"account", 0xF004}, {"close", 0xF156},
    {"play-circle", 0xF40C}, {"panorama", 0xF3DC}, {"bookmark", 0xF0C0}, {"compass", 0xF18B},
    {"map", 0xF34D}, {"information-outline", 0xF2FD}, {"sync", 0xF4E6},
}};

// Looked at once: a list wakes an icon on every row, and the font is part of the system.
bool FontInstalled() {
  static const bool installed = [] {
    std::error_code ignored;
    return std::filesystem::is_regular_file(IconGlyph::kFontFile, ignored);
  }();
  return installed;
}

// One font for every icon, as the file is: a font is only a name and a file, never changed once made.
const std::shared_ptr<engine::Font>& IconFont() {
  static const auto font = std::make_shared<engine::Font>("materialdesignicons", IconGlyph::kFontFile);
  return font;
}

}  // namespace

std::string IconGlyph::Glyph(std::string_view name) {
  for (const auto& [known, code] : kIcons) {
    if (known == name) return engine::EncodeUtf8(std::u32string(1, code));
  }
  return {};
}

void IconGlyph::Awake() {
  auto* text = GetComponent<engine::Text>();
  if (text == nullptr) return;
  const std::string glyph = Glyph(icon);
  if (glyph.empty() || !FontInstalled()) {
    engine::Log::Warning("No icon \"" + icon + "\" here; the label keeps its caption");
    return;
  }
  text->font = IconFont();
  text->SetText(glyph);
}

}  // namespace OrvoMobilePlayer::UI
