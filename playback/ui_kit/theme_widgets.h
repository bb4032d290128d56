#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "foundation/singleton_component.h"
#include "playback/ui_kit/theme_meta.h"
#include "playback/ui_kit/theme_themed.h"

namespace KRThemeLib {

// A scene component that takes its looks from the current theme.
class Themed : public engine::Component, public IThemed {
 public:
  void ReapplyThemeToSelf() { ThemeMeta::ApplyTheme(&sceneObject()); }
  void ReapplyThemeToAll() { ThemeMeta::ApplyTheme(nullptr); }

  void Fields(engine::FieldVisitor& v) override {
    v.Operation("ReapplyThemeToSelf", this, &Themed::ReapplyThemeToSelf);
    v.Operation("ReapplyThemeToAll", this, &Themed::ReapplyThemeToAll);
  }
};

// Themes one component: the one set, else the one of its type on the same object (found once).
template <class T>
class ThemedComponent : public Themed {
 public:
  engine::Ref<T> _target;

  T* Target() { return KRCommonLib::SceneComponentExtensions::Cached(*this, _target); }

  void Fields(engine::FieldVisitor& v) override {
    Themed::Fields(v);
    v.Field("_target", _target);
  }
};

template <class T>
class ThemedGraphicOf : public ThemedComponent<T> {
 public:
  ThemeColor _color;

  void ApplyTheme(const Theme& theme) override {
    if (T* target = this->Target()) target->color = theme.Color(_color);
  }
  void Fields(engine::FieldVisitor& v) override {
    ThemedComponent<T>::Fields(v);
    v.Field("_color", _color);
  }
};

class ThemedGraphic : public ThemedGraphicOf<engine::Graphic> {};

class ThemedImage : public ThemedComponent<engine::Image> {
 public:
  ThemeSprite _sprite;

  void ApplyTheme(const Theme& theme) override;
  void Fields(engine::FieldVisitor& v) override;
};

class ThemedOutline : public ThemedComponent<engine::Outline> {
 public:
  ThemeColor _color;

  void ApplyTheme(const Theme& theme) override;
  void Fields(engine::FieldVisitor& v) override;
};

class ThemedSelectable : public ThemedComponent<engine::Selectable> {
 public:
  ThemeColor _normal;
  ThemeColor _highlight;
  ThemeColor _pressed;
  ThemeColor _selected;
  ThemeColor _disabled;

  void ApplyTheme(const Theme& theme) override;
  void Fields(engine::FieldVisitor& v) override;
};

class ThemedText : public ThemedGraphicOf<engine::Text> {
 public:
  ThemeFont _font;

  void ApplyTheme(const Theme& theme) override;
  void Fields(engine::FieldVisitor& v) override;
};

// A graphic coloured by a toggle's state with the off and on colours of the last theme.
template <class T>
class ThemedToggleGraphicOf : public ThemedGraphicOf<T> {
 public:
  ThemeColor _onColor;
  engine::Ref<engine::Toggle> _toggle;
  engine::Color _themedOffColor;
  engine::Color _themedOnColor;
  bool _listenerAdded = false;

  void ApplyTheme(const Theme& theme) override {
    _themedOffColor = theme.Color(this->_color);
    _themedOnColor = theme.Color(_onColor);
    engine::Toggle* toggle = _toggle.Get();
    OnToggle(toggle != nullptr && toggle->isOn());
    if (toggle != nullptr && !_listenerAdded) {
      toggle->onValueChanged.AddListener(*this, [this](bool on) { OnToggle(on); });
      _listenerAdded = true;
    }
  }
  virtual void OnToggle(bool on) {
    if (T* target = this->Target()) target->color = on ? _themedOnColor : _themedOffColor;
  }
  void Fields(engine::FieldVisitor& v) override {
    ThemedGraphicOf<T>::Fields(v);
    v.Field("_onColor", _onColor);
    v.Field("_toggle", _toggle);
  }
};

class ThemedToggleGraphic : public ThemedToggleGraphicOf<engine::Graphic> {};

class ThemedToggleImage : public ThemedToggleGraphicOf<engine::Image> {
 public:
  std::shared_ptr<engine::Sprite> _offSprite;
  std::shared_ptr<engine::Sprite> _onSprite;

  void OnToggle(bool on) override;
  void Fields(engine::FieldVisitor& v) override;
};

// The styled text of every screen, themed: its colour (or its on-colour while a toggle is on), font
// and material come from the theme; before any theme it keeps the colour of its scene.
class TText : public engine::StyledText, public IThemed {
 public:
  ThemeRichFont _font;
  ThemeColor _textColor;
  engine::Ref<engine::Toggle> _toggle;
  ThemeColor _textOnColor;
  // Run-time state, not scene data: a copy of a themed element starts unthemed and hooks its own toggle.
  engine::Color _themedColor;
  engine::Color _themedOnColor;
  bool _themed = false;
  bool _listenerAdded = false;

  void ApplyTheme(const Theme& theme) override;
  void UpdateColor();
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace KRThemeLib
