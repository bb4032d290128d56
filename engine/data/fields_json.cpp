#include "engine/data/fields_json.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/data/assets.h"

namespace engine {

using nlohmann::json;

namespace {

bool ReadFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  out = v.get<float>();
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const char* TypeOf(const json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "a bool";
  if (v.is_number_integer()) return "an integer";
  if (v.is_number()) return "a number";
  if (v.is_string()) return "a string";
  if (v.is_array()) return "an array";
  return "an object";
}

}  // namespace

bool ReadColor(const json& v, Color& out) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) return false;
      channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  if (v.is_array()) {
    if (v.size() != 3 && v.size() != 4) return false;
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!ReadFloat(v[i], c[i])) return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  if (v.is_object()) {
    Color c{0, 0, 0, 1};
    for (const auto& [key, value] : v.items()) {
      float* channel = key == "r" ? &c.r : key == "g" ? &c.g : key == "b" ? &c.b : key == "a" ? &c.a : nullptr;
      if (channel == nullptr || !ReadFloat(value, *channel)) return false;
    }
    out = c;
    return true;
  }
  return false;
}

bool ReadVector2(const json& v, Vector2& out) {
  if (!v.is_array() || v.size() != 2) return false;
  Vector2 r;
  if (!ReadFloat(v[0], r.x) || !ReadFloat(v[1], r.y)) return false;
  out = r;
  return true;
}

bool ReadVector3(const json& v, Vector3& out) {
  if (!v.is_array() || v.size() != 3) return false;
  Vector3 r;
  if (!ReadFloat(v[0], r.x) || !ReadFloat(v[1], r.y) || !ReadFloat(v[2], r.z)) return false;
  out = r;
  return true;
}

JsonFieldReader::JsonFieldReader(const json& fields, const Context& context, std::string place)
    : context_(context), place_(std::move(place)) {
  stack_.emplace_back(&fields, std::string_view{});
  if (!fields.is_object()) Fail({}, std::string("expected an object of fields, found ") + TypeOf(fields));
}

std::string JsonFieldReader::Place(std::string_view name) const {
  std::string where;
  for (std::size_t i = 1; i < stack_.size(); ++i) {
    const Frame& f = stack_[i];
    if (f.name.empty() && f.node == stack_[i - 1].node) continue;  // a record that is a list element
    if (!f.name.empty()) {
      if (!where.empty()) where += '.';
      where += f.name;
    } else {
      where += "[" + std::to_string(f.index) + "]";
    }
  }
  if (!name.empty()) {
    if (!where.empty()) where += '.';
    where += name;
  }
  std::string text = place_;
  if (!where.empty()) text += (text.empty() ? "field " : ", field ") + where;
  return text;
}

void JsonFieldReader::Fail(std::string_view name, const std::string& message) {
  if (error_.empty()) error_ = Place(name) + ": " + message;
}

const json* JsonFieldReader::Lookup(std::string_view name) {
  if (!ok()) return nullptr;
  Frame& top = stack_.back();
  if (name.empty()) return top.node;  // a list element is the node itself
  if (!top.node->is_object()) return nullptr;
  top.declared.push_back(name);
  auto it = top.node->find(name);
  if (it == top.node->end()) return nullptr;
  ++top.matched;
  return &*it;
}

bool JsonFieldReader::FinishFrame(const Frame& frame) {
  if (!ok() || !frame.node->is_object() || frame.matched == frame.node->size()) return ok();
  for (const auto& item : frame.node->items()) {
    if (std::find(frame.declared.begin(), frame.declared.end(), item.key()) == frame.declared.end()) {
      Fail(item.key(), "no such field");
      return false;
    }
  }
  return ok();
}

bool JsonFieldReader::Finish() { return FinishFrame(stack_.front()); }

void JsonFieldReader::OnValue(std::string_view name, FieldValue value) {
  const json* v = Lookup(name);
  if (v == nullptr) return;
  auto integer = [&](std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    if (!v->is_number_integer()) {
      Fail(name, std::string("expected an integer, found ") + TypeOf(*v));
      return false;
    }
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) {
      Fail(name, "the integer is out of range");
      return false;
    }
    out = v->get<std::int64_t>();
    if (out < lo || out > hi) {
      Fail(name, "the integer is out of range");
      return false;
    }
    return true;
  };
  std::visit(
      [&](auto target) {
        using T = decltype(target);
        std::int64_t n = 0;
        if constexpr (std::is_same_v<T, bool*>) {
          if (v->is_boolean()) *target = v->get<bool>();
          else Fail(name, std::string("expected a bool, found ") + TypeOf(*v));
        } else if constexpr (std::is_same_v<T, std::int32_t*>) {
          if (integer(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), n)) {
            *target = static_cast<std::int32_t>(n);
          }
        } else if constexpr (std::is_same_v<T, std::int64_t*>) {
          if (integer(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), n)) *target = n;
        } else if constexpr (std::is_same_v<T, EnumRef>) {
          if (integer(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), n)) {
            target.set(target.target, static_cast<std::int32_t>(n));
          }
        } else if constexpr (std::is_same_v<T, float*>) {
          if (v->is_number()) *target = v->get<float>();
          else Fail(name, std::string("expected a number, found ") + TypeOf(*v));
        } else if constexpr (std::is_same_v<T, double*>) {
          if (v->is_number()) *target = v->get<double>();
          else Fail(name, std::string("expected a number, found ") + TypeOf(*v));
        } else if constexpr (std::is_same_v<T, std::string*>) {
          if (v->is_string()) *target = v->get<std::string>();
          else Fail(name, std::string("expected a string, found ") + TypeOf(*v));
        } else if constexpr (std::is_same_v<T, Color*>) {
          if (!ReadColor(*v, *target)) Fail(name, "expected a colour ([r, g, b, a] from 0 to 1, or \"#RRGGBBAA\")");
        } else if constexpr (std::is_same_v<T, Vector2*>) {
          if (!ReadVector2(*v, *target)) Fail(name, "expected a vector [x, y]");
        } else if constexpr (std::is_same_v<T, Vector3*>) {
          if (!ReadVector3(*v, *target)) Fail(name, "expected a vector [x, y, z]");
        } else if constexpr (std::is_same_v<T, Quaternion*>) {
          Vector3 angles;
          if (ReadVector3(*v, angles)) *target = Quaternion::Euler(angles);
          else Fail(name, "expected a rotation as Euler angles [x, y, z] in degrees");
        }
      },
      value);
}

void JsonFieldReader::OnReference(std::string_view name, ReferenceSlot& slot) {
  const json* v = Lookup(name);
  if (v == nullptr) return;
  if (v->is_null()) {
    slot.Set(nullptr);
    return;
  }
  if (!v->is_string()) {
    Fail(name, std::string("expected a path, found ") + TypeOf(*v));
    return;
  }
  const std::string& path = v->get_ref<const std::string&>();
  if (!context_.resolve) {
    Fail(name, "references to scene objects are not allowed here");
    return;
  }
  std::string why;
  Object* target = context_.resolve(path, why);
  if (target == nullptr) {
    Fail(name, why);
    return;
  }
  if (!slot.Set(target)) Fail(name, "\"" + path + "\" is not a " + slot.ExpectedType());
}

void JsonFieldReader::OnAsset(std::string_view name, AssetSlot& slot) {
  const json* v = Lookup(name);
  if (v == nullptr) return;
  if (v->is_null()) {
    slot.SetRaw(nullptr);
    return;
  }
  if (!v->is_string()) {
    Fail(name, std::string("expected an asset name, found ") + TypeOf(*v));
    return;
  }
  if (context_.assets == nullptr) {
    Fail(name, "no asset folder to load from");
    return;
  }
  std::string why;
  const AssetEntry* entry = context_.assets->LoadEntry(slot.Type(), v->get_ref<const std::string&>(), why);
  if (entry == nullptr) {
    Fail(name, why);
    return;
  }
  if (!slot.Assign(*entry)) Fail(name, "the asset \"" + entry->name + "\" is not a " + ShortTypeName(slot.Type()));
}

void JsonFieldReader::OnStruct(std::string_view name, StructSlot& slot) {
  const json* v = Lookup(name);
  if (v == nullptr) return;
  if (!v->is_object()) {
    Fail(name, std::string("expected an object, found ") + TypeOf(*v));
    return;
  }
  stack_.emplace_back(v, name);
  slot.Visit(*this);
  FinishFrame(stack_.back());
  stack_.pop_back();
}

void JsonFieldReader::OnList(std::string_view name, ListSlot& slot) {
  const json* v = Lookup(name);
  if (v == nullptr) return;
  if (!v->is_array()) {
    Fail(name, std::string("expected an array, found ") + TypeOf(*v));
    return;
  }
  slot.Resize(v->size());
  stack_.emplace_back(v, name);
  for (std::size_t i = 0; i < v->size() && ok(); ++i) {
    stack_.emplace_back(&(*v)[i], std::string_view{}, i);
    slot.VisitElement(i, *this);
    stack_.pop_back();
  }
  stack_.pop_back();
}

void JsonFieldReader::OnEvent(std::string_view name, EventSlot& slot) {
  const json* v = Lookup(name);
  if (v == nullptr) return;
  if (!v->is_array()) {
    Fail(name, std::string("expected an array of listeners, found ") + TypeOf(*v));
    return;
  }
  for (std::size_t i = 0; i < v->size(); ++i) {
    const json& listener = (*v)[i];
    std::string element = std::string(name) + "[" + std::to_string(i) + "]";
    if (!listener.is_object() || !listener.contains("target") || !listener.contains("method") || !listener["target"].is_string() ||
        !listener["method"].is_string()) {
      Fail(element, "a listener is {\"target\": path, \"method\": name} with an optional \"argument\" or \"dynamic\": true");
      return;
    }
    for (const auto& item : listener.items()) {
      if (item.key() != "target" && item.key() != "method" && item.key() != "argument" && item.key() != "dynamic") {
        Fail(element, "unknown listener key \"" + item.key() + "\"");
        return;
      }
    }
    PersistentCall call;
    call.method = listener["method"].get<std::string>();
    if (listener.contains("argument")) {
      const json& a = listener["argument"];
      call.mode = PersistentCall::Mode::Fixed;
      if (a.is_boolean()) call.argument = a.get<bool>();
      else if (a.is_number_integer()) call.argument = a.get<std::int32_t>();
      else if (a.is_number()) call.argument = a.get<float>();
      else if (a.is_string()) call.argument = a.get<std::string>();
      else {
        Fail(element, "a listener's argument is a bool, a number or a string");
        return;
      }
    } else if (listener.contains("dynamic")) {
      if (!listener["dynamic"].is_boolean()) {
        Fail(element, "\"dynamic\" is true or false");
        return;
      }
      if (listener["dynamic"].get<bool>()) call.mode = PersistentCall::Mode::EventArgument;
    }
    if (!context_.resolve) {
      Fail(element, "listeners are not allowed here");
      return;
    }
    std::string why;
    Object* target = context_.resolve(listener["target"].get_ref<const std::string&>(), why);
    if (target == nullptr) {
      Fail(element, why);
      return;
    }
    call.target = Ref<Object>(target);
    if (!BindPersistentCall(call, slot.ArgumentKind(), why)) {
      Fail(element, why);
      return;
    }
    slot.AddPersistentCall(std::move(call));
  }
}

}  // namespace engine
