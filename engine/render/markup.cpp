/*
 * Text with tags is split into runs that each have one style. ParseMarkup scans once, gathering
 * characters in a pending string, and each style change first flushes that string as a run in the
 * style so far. Bold and italic are depth counters while colours and sizes are stacks, so a
 * closing tag brings back the enclosing style. Anything that is not a valid tag stays in the text
 * as written.
 */
#include "engine/render/markup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace engine::render {

namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};

// Names are matched after lowercasing the input, so entries here must be lowercase.
constexpr NamedColor kNames[] = {
    {"black", {0, 0, 0, 1}},        {"white", {1, 1, 1, 1}},           {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},     {"lime", {0, 1, 0, 1}},            {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},       {"orange", {1, 0.647f, 0, 1}},     {"purple", {0.5f, 0, 0.5f, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},      {"brown", {0.647f, 0.165f, 0.165f, 1}},
};

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes of UTF-8 text can be.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view Unquote(std::string_view v) {
  // The length check keeps a lone quote from counting as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// With a base of 20, "150%" gives 30, "+4" gives 24, "-30" stops at 1 and "12px" gives 12.
std::optional<float> ParseSize(std::string_view value, float baseSize) {
  bool percent = false, relative = false;
  if (!value.empty() && value.back() == '%') {
    percent = true;
    value.remove_suffix(1);
  }
  if (value.size() >= 2 && value.substr(value.size() - 2) == "px") value.remove_suffix(2);
  float sign = 0;
  if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
    relative = true;
    sign = value.front() == '+' ? 1.0f : -1.0f;
    // The sign is taken off by hand because std::from_chars does not accept a leading plus.
    value.remove_prefix(1);
  }
  float number = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The number must use up the whole value, so "12abc" is refused, as is an empty value.
  if (error != std::errc() || end != value.data() + value.size() || number < 0) return std::nullopt;
  if (percent) return baseSize * number / 100.0f;
  if (relative) return std::max(1.0f, baseSize + sign * number);
  return number;
}

}  // namespace

std::optional<Color> ParseColor(std::string_view value) {
  value = Unquote(value);
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    for (char c : hex) {
      if (Hex(c) < 0) return std::nullopt;
    }
    auto channel = [&](size_t i) {
      // Multiplying by 17 doubles the digit: "#f80" reads as ff8800, with green 8 * 17 = 136 out
      // of 255.
      if (hex.size() == 3) return static_cast<float>(Hex(hex[i]) * 17) / 255.0f;
      return static_cast<float>(Hex(hex[2 * i]) * 16 + Hex(hex[2 * i + 1])) / 255.0f;
    };
    return Color{channel(0), channel(1), channel(2), hex.size() == 8 ? channel(3) : 1.0f};
  }
  const std::string name = Lower(value);
  for (const auto& n : kNames) {
    if (n.name == name) return n.color;
  }
  return std::nullopt;
}

// Tags are kept as plain characters. Empty text still gives one run here, while ParseMarkup gives
// none.
std::vector<StyledRun> PlainRun(std::string_view text) {
  StyledRun run;
  run.text = std::string(text);
  return {run};
}

std::vector<StyledRun> ParseMarkup(std::string_view text, float baseSize) {
  std::vector<StyledRun> runs;
  int bold = 0, italic = 0;
  std::vector<Color> colors;
  std::vector<float> sizes;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    StyledRun run;
    run.text = std::move(pending);
    run.bold = bold > 0;
    run.italic = italic > 0;
    if (!colors.empty()) run.color = colors.back();
    if (!sizes.empty()) run.size = sizes.back();
    runs.push_back(std::move(run));
    // A moved-from string has no guaranteed content, so it is emptied before reuse.
    pending.clear();
  };
  // Applies a tag (after the text before it is a run of its own); false when it is not one of the markup's.
  auto apply = [&](std::string_view tag) {
    const bool closing = !tag.empty() && tag.front() == '/';
    if (closing) tag.remove_prefix(1);
    const size_t eq = tag.find('=');
    const bool hasValue = eq != std::string_view::npos;
    const std::string name = Lower(tag.substr(0, eq));
    const std::string_view value = hasValue ? Unquote(tag.substr(eq + 1)) : std::string_view{};
    if ((name == "b" || name == "i") && !hasValue) {
      flush();
      int& depth = name == "b" ? bold : italic;
      // Stopping at zero makes a stray closing tag harmless, where a negative depth would cancel
      // the next opening one.
      depth = closing ? std::max(0, depth - 1) : depth + 1;
    } else if (name == "br" && !closing && !hasValue) {
      // A line break changes no style, so it joins the pending text without starting a run.
      pending += '\n';
    } else if ((name == "color" || name == "size") && closing && !hasValue) {
      flush();
      if (name == "color" && !colors.empty()) colors.pop_back();
      if (name == "size" && !sizes.empty()) sizes.pop_back();
    } else if (name == "color" && !closing && hasValue) {
      auto c = ParseColor(value);
      // The value is checked before flushing, so a refused tag neither splits the run nor changes
      // the style.
      if (!c) return false;
      flush();
      colors.push_back(*c);
    } else if (name == "size" && !closing && hasValue) {
      // Relative sizes build on the enclosing one: two nested 50% tags on a base of 20 give 10,
      // then 5.
      auto size = ParseSize(value, sizes.empty() ? baseSize : sizes.back());
      if (!size) return false;
      flush();
      sizes.push_back(*size);
    } else {
      return false;
    }
    return true;
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos && apply(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    // After a refused tag only the '<' is taken as text and scanning goes on right behind it. In
    // "a < <b>x</b>" the first try reads " <b" and fails, then the second '<' opens the bold.
    pending += text[i];
    ++i;
  }
  flush();
  return runs;
}

}  // namespace engine::render
