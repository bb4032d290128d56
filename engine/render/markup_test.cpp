/*
 * Checks the markup parser by writing its runs out as short strings and comparing them with a
 * table, then checks colour parsing by itself. The table is parsed with a base size of 10, so the
 * relative sizes show the arithmetic: 150% gives 15 and +4 gives 14.
 */
#include "engine/render/markup.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::render::ParseMarkup;
using engine::render::StyledRun;

// A run as text: its characters, then b, i, a colour and a size when set.
std::string Describe(const std::vector<StyledRun>& runs) {
  std::string out;
  for (const StyledRun& r : runs) {
    out += "[" + r.text;
    if (r.bold) out += "|b";
    if (r.italic) out += "|i";
    // The cast cuts the fraction off, so a channel of 0.5 makes 127.5 and is written as 127.
    if (r.color) out += "|c" + std::to_string(static_cast<int>(r.color->r * 255)) + "," +
                        std::to_string(static_cast<int>(r.color->g * 255)) + "," + std::to_string(static_cast<int>(r.color->b * 255));
    if (r.size > 0) out += "|s" + std::to_string(static_cast<int>(r.size));
    out += "]";
  }
  return out;
}

TEST(Markup, TagsBecomeStyledRuns) {
  const struct {
    const char* text;
    const char* runs;
  } cases[] = {
      {"plain", "[plain]"},
      {"a <b>bold</b> word", "[a ][bold|b][ word]"},
      {"<b><color=purple>Responsive:</color> none</b>", "[Responsive:|b|c127,0,127][ none|b]"},
      {"<color=#ff0000>red</color><color=#0F0>green</color>", "[red|c255,0,0][green|c0,255,0]"},
      {"<i>x<size=20>y</size></i>", "[x|i][y|i|s20]"},
      {"<size=150%>big</size>", "[big|s15]"},
      {"<size=+4>up</size>", "[up|s14]"},
      {"one<br>two", "[one\ntwo]"},
      // Not markup: shown as typed.
      {"a < b > c", "[a < b > c]"},
      {"<u>under</u>", "[<u>under</u>]"},
      {"<color=nocolour>x</color>", "[<color=nocolour>x]"},
      {"<size=big>x", "[<size=big>x]"},
      {"unclosed <b", "[unclosed <b]"},
      // Closing tags that were never opened change nothing.
      {"</b>x</color>", "[x]"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the streamed input tells which row failed.
  for (const auto& c : cases) EXPECT_EQ(Describe(ParseMarkup(c.text, 10)), c.runs) << c.text;
}

TEST(Markup, ColoursByNameAndHex) {
  EXPECT_EQ(engine::render::ParseColor("#336699cc"), (Color{0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_EQ(engine::render::ParseColor("\"white\""), Color::white());
  EXPECT_EQ(engine::render::ParseColor("RED"), Color::red());
  EXPECT_FALSE(engine::render::ParseColor("#12345"));
  // The length is right here; the digits are not hexadecimal.
  EXPECT_FALSE(engine::render::ParseColor("#gg0000"));
}

}  // namespace
