// Field values read from and written to JSON.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/fields.h"

namespace engine {

class Assets;

// Sets the fields of a component (or settings asset) from a JSON object of scene or asset data. Fields
// the data leaves out keep their values; a key the class does not declare, a value of the wrong type, a
// path that leads nowhere or an asset that cannot be loaded is an error, reported with its place.
class JsonFieldReader final : public FieldVisitor {
 public:
  struct Context {
    // Finds the object or component a reference path names; null with `error` set when there is none.
    std::function<Object*(std::string_view path, std::string& error)> resolve;
    Assets* assets = nullptr;
  };

  // `place` says where `fields` sits, for messages ("Canvas/Button, component Image").
  JsonFieldReader(const nlohmann::json& fields, const Context& context, std::string place);

  // Call once Fields returned: reports keys that name no field.
  bool Finish();
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  void OnValue(std::string_view name, FieldValue value) override;
  void OnReference(std::string_view name, ReferenceSlot& slot) override;
  void OnAsset(std::string_view name, AssetSlot& slot) override;
  void OnStruct(std::string_view name, StructSlot& slot) override;
  void OnList(std::string_view name, ListSlot& slot) override;
  void OnEvent(std::string_view name, EventSlot& slot) override;

 private:
  struct Frame {
    Frame(const nlohmann::json* n, std::string_view fieldName, std::size_t i = 0) : node(n), name(fieldName), index(i) {}
    const nlohmann::json* node;
    std::string_view name;    // field name, or empty for a list element
    std::size_t index = 0;    // list element index
    std::size_t matched = 0;  // keys of an object node that named a field
    std::vector<std::string_view> declared;
  };

  // The JSON value of the field, or null when the data leaves it out (or an error was already found).
  const nlohmann::json* Lookup(std::string_view name);
  void Fail(std::string_view name, const std::string& message);
  std::string Place(std::string_view name) const;
  bool FinishFrame(const Frame& frame);

  const Context& context_;
  std::string place_;
  std::vector<Frame> stack_;
  std::string error_;
};

// "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] (0..1), or {"r":..,"g":..,"b":..,"a":..}.
bool ReadColor(const nlohmann::json& value, Color& out);
bool ReadVector2(const nlohmann::json& value, Vector2& out);

}  // namespace engine
