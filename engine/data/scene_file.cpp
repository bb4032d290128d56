#include "engine/data/scene_file.h"

#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/file_io.h"
#include "engine/data/assets.h"
#include "engine/core/engine.h"
#include "engine/data/fields_json.h"
#include "engine/core/layer_mask.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/type_registry.h"

namespace engine {

using nlohmann::json;

namespace {

std::string LineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool ReadFileText(const std::filesystem::path& file, std::string& text, std::string& error) {
  std::string why;
  auto read = file_io::ReadWholeFile(file, why);
  if (!read) {
    error = file.filename().string() + ": " + why;
    return false;
  }
  text = std::move(*read);
  return true;
}

bool ParseJson(std::string_view text, const std::string& fileName, json& doc, std::string& error) {
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    error = fileName + ": " + LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1) + ": not valid JSON";
    return false;
  } catch (const json::out_of_range&) {
    error = fileName + ": a number is too large to read";  // the reader gives no place for it
    return false;
  }
  return true;
}

class Builder {
 public:
  Builder(std::string fileName, Scene* scene, Transform* parent)
      : file_(std::move(fileName)), scene_(scene), parent_(parent) {}

  // Builds everything; on failure removes what it made.
  bool Build(const json& doc, std::string& error) {
    if (!BuildAll(doc)) {
      for (SceneObject* root : roots_) DestroyImmediate(*root);
      roots_.clear();
      error = file_ + ": " + error_;
      return false;
    }
    // Every value is set: wake the file's objects up, in file order.
    for (std::size_t i = 0; i < roots_.size(); ++i) {
      if (wantActive_[i]) roots_[i]->SetActive(true);
    }
    return true;
  }

  SceneObject* firstRoot() const { return roots_.empty() ? nullptr : roots_.front(); }

 private:
  struct Pending {
    Component* component;
    const json* fields;
    SceneObject* object;
    std::size_t index;
  };

  bool Fail(const std::string& place, const std::string& message) {
    error_ = place.empty() ? message : place + ": " + message;
    return false;
  }

  // {"8": "Grabbable", ...}: names of the project's own layers (8 to 31), which every scene shares.
  bool ReadLayerNames(const json& layers) {
    if (!layers.is_object()) return Fail("", "\"layers\" must map layer numbers to names");
    for (const auto& [key, name] : layers.items()) {
      char* end = nullptr;
      long layer = std::strtol(key.c_str(), &end, 10);
      if (key.empty() || *end != '\0' || !name.is_string() || layer < 6 || layer >= LayerMask::kLayerCount ||
          !LayerMask::SetLayerName(static_cast<int>(layer), name.get<std::string>())) {
        return Fail("", "layers: \"" + key + "\" must be a layer from 6 to 31 with a name");
      }
    }
    return true;
  }

  bool BuildAll(const json& doc) {
    if (!doc.is_object()) return Fail("", "a scene file holds an object {\"objects\": [...]}");
    for (const auto& item : doc.items()) {
      if (item.key() != "objects" && item.key() != "layers") return Fail("", "no such key \"" + item.key() + "\"");
    }
    if (!doc.contains("objects") || !doc["objects"].is_array()) return Fail("", "\"objects\" must be an array");
    if (auto layers = doc.find("layers"); layers != doc.end() && !ReadLayerNames(*layers)) return false;
    const json& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (!BuildObject(objects[i], nullptr, "objects[" + std::to_string(i) + "]")) return false;
    }
    JsonFieldReader::Context context{[this](std::string_view path, std::string& why) { return Resolve(path, why); },
                                     &Engine::Current().Extension<Assets>()};
    for (const Pending& p : pending_) {
      static const json kNoFields = json::object();
      JsonFieldReader reader(p.fields ? *p.fields : kNoFields, context,
                             PathOf(*p.object) + ", component " + std::to_string(p.index) + " (" +
                                 registry_.FindComponent(typeid(*p.component))->name + ")");
      p.component->Fields(reader);
      if (!reader.Finish()) return Fail("", reader.error());
    }
    return true;
  }

  // The local pose: "position" and "scale" as [x, y, z], "rotation" as Euler angles [x, y, z] in degrees.
  bool ReadPose(const json& node, Transform& transform, const std::string& place) {
    auto read = [&](const char* key, auto apply) {
      auto it = node.find(key);
      if (it == node.end()) return true;
      if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number()) {
        return Fail(place, std::string("\"") + key + "\" must be [x, y, z]");
      }
      apply(Vector3{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()});
      return true;
    };
    return read("position", [&](Vector3 v) { transform.SetLocalPosition(v); }) &&
           read("rotation", [&](Vector3 v) { transform.SetLocalEulerAngles(v); }) &&
           read("scale", [&](Vector3 v) { transform.SetLocalScale(v); });
  }

  bool BuildObject(const json& node, SceneObject* parent, const std::string& where) {
    if (!node.is_object()) return Fail(where, "an object is {\"name\": ..., \"components\": [...], \"children\": [...]}");
    if (node.contains("include")) return BuildInclude(node, parent, where);
    for (const auto& item : node.items()) {
      const std::string& k = item.key();
      if (k != "name" && k != "tag" && k != "layer" && k != "active" && k != "position" && k != "rotation" &&
          k != "scale" && k != "components" && k != "children") {
        return Fail(where, "no such key \"" + k + "\"");
      }
    }
    auto it = node.find("name");
    if (it == node.end() || !it->is_string()) return Fail(where, "\"name\" must be a string");
    const std::string& name = it->get_ref<const std::string&>();
    if (name.find('/') != std::string::npos || name.find(':') != std::string::npos) {
      return Fail(where, "the name \"" + name + "\" may hold neither '/' nor ':'");
    }
    std::string place = parent ? PathOf(*parent) + "/" + name : name;
    bool active = true;
    if (auto a = node.find("active"); a != node.end()) {
      if (!a->is_boolean()) return Fail(place, "\"active\" must be true or false");
      active = a->get<bool>();
    }
    SceneObject* object;
    if (parent) {
      object = &parent->CreateChild(name);
      object->SetActive(active);  // the root is inactive until the end, so nothing wakes yet
    } else {
      object = parent_ ? &parent_->sceneObject().CreateChild(name) : &scene_->CreateObject(name);
      object->SetActive(false);
      roots_.push_back(object);
      wantActive_.push_back(active);
    }
    if (auto t = node.find("tag"); t != node.end()) {
      if (!t->is_string()) return Fail(place, "\"tag\" must be a string");
      object->tag = t->get<std::string>();
    }
    if (auto l = node.find("layer"); l != node.end()) {
      if (!l->is_number_integer()) return Fail(place, "\"layer\" must be an integer");
      object->layer = l->get<int>();
    }
    if (!ReadPose(node, object->transform(), place)) return false;
    if (auto c = node.find("components"); c != node.end()) {
      if (!c->is_array()) return Fail(place, "\"components\" must be an array");
      for (std::size_t i = 0; i < c->size(); ++i) {
        const json& component = (*c)[i];
        std::string at = place + ", component " + std::to_string(i);
        if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
          return Fail(at, "a component is {\"type\": \"ClassName\", \"fields\": {...}}");
        }
        for (const auto& item : component.items()) {
          if (item.key() != "type" && item.key() != "fields") return Fail(at, "no such key \"" + item.key() + "\"");
        }
        const std::string& typeName = component["type"].get_ref<const std::string&>();
        const ComponentType* type = registry_.FindComponent(typeName);
        if (type == nullptr) return Fail(at, "unknown component type \"" + typeName + "\"");
        if (type->add == nullptr) return Fail(at, "\"" + typeName + "\" is an abstract type");
        Component& added = type->add(*object);
        auto f = component.find("fields");
        pending_.push_back({&added, f == component.end() ? nullptr : &*f, object, i});
      }
    }
    if (auto ch = node.find("children"); ch != node.end()) {
      if (!ch->is_array()) return Fail(place, "\"children\" must be an array");
      for (std::size_t i = 0; i < ch->size(); ++i) {
        if (!BuildObject((*ch)[i], object, place + ", children[" + std::to_string(i) + "]")) return false;
      }
    }
    return true;
  }

  // {"include": "templates/popup"} builds the objects of <asset folder>/templates/popup.scene.json in its
  // place (renamed by "name", when given); paths inside that file start at its own roots.
  bool BuildInclude(const json& node, SceneObject* parent, const std::string& where) {
    for (const auto& item : node.items()) {
      if (item.key() != "include" && item.key() != "name" && item.key() != "active") {
        return Fail(where, "an include takes only \"include\", \"name\" and \"active\", not \"" + item.key() + "\"");
      }
    }
    const json& include = node["include"];
    if (!include.is_string()) return Fail(where, "\"include\" must be a scene file name");
    const std::string& name = include.get_ref<const std::string&>();
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
      return Fail(where, "the include \"" + name + "\" is not a path inside the asset folder");
    }
    if (depth_ >= 8) return Fail(where, "includes nest deeper than 8 files (does \"" + name + "\" include itself?)");
    if (node.contains("name") && (!node["name"].is_string() || node["name"].get_ref<const std::string&>().find_first_of("/:") != std::string::npos)) {
      return Fail(where, "\"name\" must be a string without '/' or ':'");
    }
    if (node.contains("active") && !node["active"].is_boolean()) return Fail(where, "\"active\" must be true or false");
    std::filesystem::path file = Engine::Current().Extension<Assets>().root() / (name + ".scene.json");
    std::string text, why;
    json doc;
    std::string fileName = file.filename().string();
    if (!ReadFileText(file, text, why) || !ParseJson(text, fileName, doc, why)) return Fail(where, "include \"" + name + "\": " + why);
    Builder inner(fileName, scene_, parent ? &parent->transform() : parent_);
    inner.depth_ = depth_ + 1;
    if (!inner.BuildAll(doc)) {
      for (SceneObject* root : inner.roots_) DestroyImmediate(*root);
      return Fail(where, "include \"" + name + "\": " + fileName + ": " + inner.error_);
    }
    for (std::size_t i = 0; i < inner.roots_.size(); ++i) {
      SceneObject* root = inner.roots_[i];
      bool active = inner.wantActive_[i];
      if (i == 0 && node.contains("name")) root->SetName(node["name"].get<std::string>());
      if (i == 0 && node.contains("active")) active = node["active"].get<bool>();
      if (parent) {
        root->SetActive(active);  // under this file's inactive root: nothing wakes yet
      } else {
        roots_.push_back(root);
        wantActive_.push_back(active);
      }
    }
    return true;
  }

  std::string PathOf(const SceneObject& object) const {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
      if (parent_ && t == parent_) break;
      path = t->sceneObject().name() + "/" + path;
    }
    return path;
  }

  Object* Resolve(std::string_view path, std::string& why) {
    std::string_view objectPath = path, typeName;
    if (std::size_t colon = path.find(':'); colon != std::string_view::npos) {
      objectPath = path.substr(0, colon);
      typeName = path.substr(colon + 1);
    }
    std::size_t slash = objectPath.find('/');
    std::string_view rootName = objectPath.substr(0, slash);
    SceneObject* object = nullptr;
    for (SceneObject* root : roots_) {
      if (root->name() == rootName) {
        object = root;
        break;
      }
    }
    if (object && slash != std::string_view::npos) {
      Transform* found = object->transform().Find(objectPath.substr(slash + 1));
      object = found ? &found->sceneObject() : nullptr;
    }
    if (object == nullptr) {
      why = "no object \"" + std::string(objectPath) + "\" in the file";
      return nullptr;
    }
    if (typeName.empty()) return object;
    const ComponentType* type = registry_.FindComponent(typeName);
    if (type == nullptr) {
      why = "unknown component type \"" + std::string(typeName) + "\"";
      return nullptr;
    }
    for (Component* c : object->components()) {
      if (type->isInstance(*c)) return c;
    }
    why = "\"" + std::string(objectPath) + "\" has no " + std::string(typeName);
    return nullptr;
  }

  std::string file_;
  Scene* scene_;
  Transform* parent_;
  TypeRegistry& registry_ = Engine::Current().Extension<TypeRegistry>();
  std::vector<SceneObject*> roots_;
  std::vector<bool> wantActive_;
  std::vector<Pending> pending_;
  std::string error_;
  int depth_ = 0;
};

bool BuildFrom(std::string_view text, std::string fileName, Scene* scene, Transform* parent, std::string& error,
               SceneObject** first) {
  json doc;
  if (!ParseJson(text, fileName, doc, error)) return false;
  Builder builder(std::move(fileName), scene, parent);
  if (!builder.Build(doc, error)) return false;
  if (first) *first = builder.firstRoot();
  return true;
}

}  // namespace

bool SceneFile::LoadText(std::string_view text, std::string_view fileName, Scene& scene, std::string& error) {
  return BuildFrom(text, std::string(fileName), &scene, nullptr, error, nullptr);
}

bool SceneFile::Load(const std::filesystem::path& file, Scene& scene, std::string& error) {
  std::string text;
  if (!ReadFileText(file, text, error)) return false;
  return BuildFrom(text, file.filename().string(), &scene, nullptr, error, nullptr);
}

SceneObject* SceneFile::LoadUnder(const std::filesystem::path& file, Transform& parent, std::string& error) {
  std::string text;
  if (!ReadFileText(file, text, error)) return nullptr;
  SceneObject* first = nullptr;
  if (!BuildFrom(text, file.filename().string(), nullptr, &parent, error, &first)) return nullptr;
  return first;
}

void SceneFile::Register(std::string name, std::filesystem::path file) {
  SceneManager::RegisterBuilder(std::move(name), [file = std::move(file)](Scene& scene) {
    std::string error;
    if (!Load(file, scene, error)) Log::Error("The scene could not be loaded: " + error);
  });
}

}  // namespace engine
