#pragma once

#include "playback/ui_kit/theme_assets.h"

namespace KRThemeLib {

// Something that takes its looks from a theme.
class IThemed {
 public:
  virtual ~IThemed() = default;
  virtual void ApplyTheme(const Theme& theme) = 0;
};

// The same for one particular kind of theme.
template <class TTheme>
class IThemedT {
 public:
  virtual ~IThemedT() = default;
  virtual void ApplyTheme(const TTheme& theme) = 0;
};

class IThemedExtensions {
 public:
  // Applies `theme` through the typed interface when it is of the kind the widget expects.
  template <class TTheme>
  static bool ThemeCast(IThemedT<TTheme>& themed, const Theme& theme) {
    const auto* typed = dynamic_cast<const TTheme*>(&theme);
    if (typed == nullptr) return false;
    themed.ApplyTheme(*typed);
    return true;
  }
};

}  // namespace KRThemeLib
