#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "engine/data/assets_kinds.h"
#include "engine/math/color.h"
#include "engine/data/fields.h"
#include "engine/services/texture.h"

namespace KRThemeLib {

class ThemeRichFontItem;

// A theme's map from slot ids to values of one kind, as the slots look values up.
template <class V>
class ThemeMap {
 public:
  virtual ~ThemeMap() = default;
  virtual bool Find(std::int32_t id, V& value) const = 0;
};

// A numbered slot a widget takes a value from; missing slots give the kind's default.
template <class T>
class ThemeSlotRef {
 public:
  using ValueType = T;

  std::int32_t _id = 0;

  virtual ~ThemeSlotRef() = default;

  virtual bool TryGet(const ThemeMap<T>& map, T& value) const { return map.Find(_id, value); }
  virtual T GetOrDefault(const ThemeMap<T>& map) const {
    T value{};
    TryGet(map, value);
    return value;
  }
  // The maps in order; the first that has the id answers. Absent maps are skipped.
  bool TryGetFrom(T& value, std::initializer_list<const ThemeMap<T>*> maps) const {
    value = T{};
    for (const ThemeMap<T>* map : maps) {
      if (map != nullptr && TryGet(*map, value)) return true;
    }
    return false;
  }
  T GetFromOrDefault(std::initializer_list<const ThemeMap<T>*> maps) const {
    T value{};
    TryGetFrom(value, maps);
    return value;
  }

  void Fields(engine::FieldVisitor& v) { v.Field("_id", _id); }
};

// A colour slot with its own alpha, which replaces the theme colour's alpha, found or not.
class ThemeColor : public ThemeSlotRef<engine::Color> {
 public:
  float _alpha = 1.0f;

  bool TryGet(const ThemeMap<engine::Color>& map, engine::Color& value) const override {
    const bool found = map.Find(_id, value);
    value.a = _alpha;
    return found;
  }
  void Fields(engine::FieldVisitor& v) {
    ThemeSlotRef::Fields(v);
    v.Field("_alpha", _alpha);
  }
};

class ThemeSprite : public ThemeSlotRef<std::shared_ptr<engine::Sprite>> {};
class ThemeRichFont : public ThemeSlotRef<std::shared_ptr<ThemeRichFontItem>> {};
class ThemeFont : public ThemeSlotRef<std::shared_ptr<engine::Font>> {};

}  // namespace KRThemeLib
