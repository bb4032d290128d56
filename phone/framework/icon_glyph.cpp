#include "phone/framework/icon_glyph.h"

#include <array>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"

namespace OrvoMobilePlayer::UI {

namespace {

// Code points of the icons the phone shows (Material Design Icons 1.6).
constexpr std::array<std::pair<std::string_view, char32_t>, 15> kIcons{{
    {"heart", 0xF2D1}, {"heart-outline", 0xF2D5}, {"dots-vertical", 0xF1D9}, {"arrow-left", 0xF04D},
    {"magnify", 0xF349}, {"sort", 0xF4BA}, {"account", 0xF004}, {"close", 0xF156},
    {"play-circle", 0xF40C}, {"panorama", 0xF3DC}, {"bookmark", 0xF0C0}, {"compass", 0xF18B},
    {"map", 0xF34D}, {"information-outline", 0xF2FD}, {"sync", 0xF4E6},
}};

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

std::string IconGlyph::Glyph(std::string_view name) {
  for (const auto& [known, code] : kIcons) {
    if (known == name) return Utf8(code);
  }
  return {};
}

void IconGlyph::Awake() {
  auto* text = GetComponent<engine::Text>();
  if (text == nullptr) return;
  const std::string glyph = Glyph(icon);
  std::error_code ignored;
  if (glyph.empty() || !std::filesystem::is_regular_file(kFontFile, ignored)) {
    engine::Log::Warning("No icon \"" + icon + "\" here; the label keeps its caption");
    return;
  }
  text->font = std::make_shared<engine::Font>("materialdesignicons", kFontFile);
  text->SetText(glyph);
}

}  // namespace OrvoMobilePlayer::UI
