/*
 * Turns a type and a name into a loaded entry that stays in the registry. LoadEntry looks among
 * the kept entries first, then takes the loader registered for the type, tries that kind's
 * extensions under the root folder and keeps the result. The loaders for sprites, materials and
 * styled fonts call LoadEntry again for the assets they build on, so those parts become entries of
 * their own and are shared. A type without a registered kind is read as a settings asset, whose
 * class is named in its file. Errors travel back as text, and LoadEntry puts the asset's name in
 * front.
 */
#include "engine/data/assets.h"


#include "engine/services/file_io.h"
#include "engine/core/engine.h"
#include "engine/data/fields_json.h"
#include "engine/data/type_registry.h"
#include "engine/media/audio_clip_file.h"
#include "engine/world/builtin_meshes.h"
#include "engine/world/material_asset.h"

namespace engine {

using nlohmann::json;

namespace {

// Leaves bytes untouched on failure. The error carries the file name without its folder.
bool ReadFile(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  std::string why;
  auto read = file_io::ReadWholeFile(file, why);
  if (!read) {
    error = file.filename().string() + ": " + why;
    return false;
  }
  bytes = std::move(*read);
  return true;
}

bool ReadJson(const std::filesystem::path& file, json& out, std::string& error) {
  std::string bytes;
  if (!ReadFile(file, bytes, error)) return false;
  // With exceptions turned off, bad input yields a discarded value, which the next line tests for.
  out = json::parse(bytes, nullptr, false);
  if (out.is_discarded()) {
    error = file.filename().string() + " is not valid JSON";
    return false;
  }
  // Callers look up keys by name, which throws in this library when the value is an array or a
  // number.
  if (!out.is_object()) {
    error = file.filename().string() + " does not hold a JSON object";
    return false;
  }
  return true;
}

}  // namespace

Assets::Assets(Engine&) { AddKinds(); }
Assets::~Assets() = default;

Assets& Assets::Current() { return Engine::Current().Extension<Assets>(); }

// Registers one loader per type. A loader returns false with the error set, or true with the entry
// filled. Those that need other assets capture this, which holds because the loaders live in
// members of the same object.
void Assets::AddKinds() {
  kinds_[typeid(Texture)] = {{".png", ".jpg", ".jpeg"},
                             [](const std::string& name, const std::filesystem::path& file, AssetEntry& out, std::string& error) {
                               std::string bytes;
                               if (!ReadFile(file, bytes, error)) return false;
                               auto texture = std::make_shared<Texture>(1, 1);
                               std::string why;
                               if (!texture->LoadImage(bytes, &why)) {
                                 error = file.filename().string() + ": " + why;
                                 return false;
                               }
                               out = {name, typeid(Texture), texture, nullptr};
                               return true;
                             }};
  kinds_[typeid(Sprite)] = {{".png", ".jpg", ".jpeg"},
                            [this](const std::string& name, const std::filesystem::path&, AssetEntry& out, std::string& error) {
                              // The sprite's own path goes unused: the texture is loaded under the
                              // same name, so a sprite and a texture called "logo" share one
                              // Texture.
                              const AssetEntry* texture = LoadEntry(typeid(Texture), name, error);
                              if (texture == nullptr) return false;
                              out = {name, typeid(Sprite), Sprite::Create(std::static_pointer_cast<Texture>(texture->asset)), nullptr};
                              return true;
                            }};
  kinds_[typeid(TextAsset)] = {{".txt", ".json", ".csv", ".xml", ".bytes"},
                               [](const std::string& name, const std::filesystem::path& file, AssetEntry& out, std::string& error) {
                                 std::string bytes;
                                 if (!ReadFile(file, bytes, error)) return false;
                                 out = {name, typeid(TextAsset), std::make_shared<TextAsset>(std::move(bytes)), nullptr};
                                 return true;
                               }};
  kinds_[typeid(AudioClip)] = {{".wav", ".ogg", ".mp3", ".flac"},
                               [](const std::string& name, const std::filesystem::path& file, AssetEntry& out, std::string& error) {
                                 // Takes the part after the last slash: "sfx/door" gives "door".
                                 // Without a slash the search returns npos, and npos + 1 wraps to
                                 // 0, which keeps the whole name.
                                 auto clip = LoadAudioClip(file, name.substr(name.find_last_of('/') + 1), error);
                                 out = {name, typeid(AudioClip), clip, nullptr};
                                 // The entry is filled even without a clip; LoadEntry drops it
                                 // when this returns false.
                                 return clip != nullptr;
                               }};
  kinds_[typeid(Font)] = {{".ttf", ".otf"},
                          [](const std::string& name, const std::filesystem::path& file, AssetEntry& out, std::string&) {
                            std::string stem = name.substr(name.find_last_of('/') + 1);
                            out = {name, typeid(Font), std::make_shared<Font>(stem, file.string()), nullptr};
                            return true;
                          }};
  kinds_[typeid(Material)] = {
      {".material.json"},
      [this](const std::string& name, const std::filesystem::path& file, AssetEntry& out, std::string& error) {
        json doc;
        if (!ReadJson(file, doc, error)) return false;
        auto material = std::make_shared<Material>(name);
        TextureLoader loadTexture = [this](const std::string& textureName, std::string& why) -> std::shared_ptr<Texture> {
          const AssetEntry* texture = LoadEntry(typeid(Texture), textureName, why);
          return texture ? std::static_pointer_cast<Texture>(texture->asset) : nullptr;
        };
        std::string why;
        if (!ReadMaterial(doc, loadTexture, *material, why)) {
          error = file.filename().string() + ": " + why;
          return false;
        }
        out = {name, typeid(Material), material, nullptr};
        return true;
      }};
  // An empty extension list makes LoadEntry skip the file search and call this with the name
  // alone.
  kinds_[typeid(Mesh)] = {{}, [](const std::string& name, const std::filesystem::path&, AssetEntry& out, std::string& error) {
                            auto mesh = MakeBuiltinMesh(name);
                            if (!mesh) {
                              error = "there is no such built-in mesh (builtin/Quad, builtin/Plane, builtin/Cube, builtin/InsideSphere)";
                              return false;
                            }
                            out = {name, typeid(Mesh), mesh, nullptr};
                            return true;
                          }};
  kinds_[typeid(StyledFont)] = {
      {".font.json"},
      [this](const std::string& name, const std::filesystem::path& file, AssetEntry& out, std::string& error) {
        json doc;
        if (!ReadJson(file, doc, error)) return false;
        // The contains tests must come before the lookups, because operator[] on a non-const
        // object inserts a missing key and would change size(). The size test refuses extra keys:
        // font, material and one more make 3, not 2.
        if (!doc.contains("font") || !doc["font"].is_string() || (doc.contains("material") && !doc["material"].is_string()) ||
            doc.size() != (doc.contains("material") ? 2u : 1u)) {
          error = file.filename().string() + ": a styled font is {\"font\": name, \"material\": name}";
          return false;
        }
        const AssetEntry* font = LoadEntry(typeid(Font), doc["font"].get<std::string>(), error);
        if (font == nullptr) return false;
        std::shared_ptr<Material> material;
        if (doc.contains("material")) {
          const AssetEntry* m = LoadEntry(typeid(Material), doc["material"].get<std::string>(), error);
          if (m == nullptr) return false;
          material = std::static_pointer_cast<Material>(m->asset);
        }
        out = {name, typeid(StyledFont),
               std::make_shared<StyledFont>(name, std::static_pointer_cast<Font>(font->asset), std::move(material)), nullptr};
        return true;
      }};
  // Kept outside the map because it serves every type that has no entry there.
  settingsKind_ = {{".asset.json"},
                   [this](const std::string& name, const std::filesystem::path& file, AssetEntry& out, std::string& error) {
                     return LoadSettings(name, file, out, error);
                   }};
}

// Never returns null: an unregistered type, such as a settings class, gets the settings kind.
const Assets::Kind* Assets::KindFor(std::type_index type) const {
  auto it = kinds_.find(type);
  return it == kinds_.end() ? &settingsKind_ : &it->second;
}

// One name can have several entries, for example "logo" as Texture and as Sprite, so a registered
// type must match exactly. For other types an entry with an object matches by name alone, which
// lets a base class find a derived asset; the caller must then check the class, as Load does. With
// duplicates the earliest entry wins.
const AssetEntry* Assets::Find(std::type_index type, std::string_view name) const {
  for (const auto& entry : loaded_) {
    if (entry->name == name && (entry->type == type || (entry->object && !kinds_.contains(type)))) return entry.get();
  }
  return nullptr;
}

// Each entry has its own allocation, so returned pointers stay valid when the vector grows. The
// styled font loader relies on this: it holds the font's entry while loading the material.
const AssetEntry* Assets::Keep(AssetEntry entry) {
  loaded_.push_back(std::make_unique<AssetEntry>(std::move(entry)));
  return loaded_.back().get();
}

const AssetEntry* Assets::LoadEntry(std::type_index type, std::string_view name, std::string& error) {
  if (const AssetEntry* found = Find(type, name)) return found;
  const Kind* kind = KindFor(type);
  std::string key(name);
  // Comes after the lookup, so it applies only to names not yet loaded or added. Two dots are
  // refused anywhere, even in "a..b".
  if (key.empty() || key.front() == '/' || key.find("..") != std::string::npos) {
    error = "the asset name \"" + key + "\" is not a path inside the asset folder";
    return nullptr;
  }
  if (kind->extensions.empty()) {
    AssetEntry entry;
    std::string why;
    if (!kind->load(key, {}, entry, why)) {
      error = "asset \"" + key + "\" (" + ShortTypeName(type) + "): " + why;
      return nullptr;
    }
    return Keep(std::move(entry));
  }
  std::error_code ec;
  // The first extension with a file decides: logo.png is taken before logo.jpg, and if it fails to
  // load the others are not tried.
  for (const std::string& ext : kind->extensions) {
    std::filesystem::path file = root_ / (key + ext);
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    AssetEntry entry;
    std::string why;
    if (!kind->load(key, file, entry, why)) {
      error = "asset \"" + key + "\": " + why;
      return nullptr;
    }
    const AssetEntry* kept = Keep(std::move(entry));
    // Runs after Keep, so the asset can already be found by name when OnEnable is called. Kinds
    // that leave object null fall through the cast.
    if (auto* settings = dynamic_cast<SettingsAsset*>(kept->object.get())) settings->OnEnable();
    return kept;
  }
  std::string forms;
  for (std::size_t i = 0; i < kind->extensions.size(); ++i) {
    // Joins the list for the message: three extensions read ".png, .jpg or .jpeg", and a single
    // one stands alone.
    forms += (i == 0 ? "" : i + 1 == kind->extensions.size() ? " or " : ", ") + kind->extensions[i];
  }
  error = "asset \"" + key + "\" (" + ShortTypeName(type) + "): no file " + key + forms + " in the asset folder";
  return nullptr;
}

bool Assets::LoadSettings(const std::string& name, const std::filesystem::path& file, AssetEntry& out, std::string& error) {
  // The name is already in the set when this load was started from inside itself, as when a's
  // fields name b and b's name a. The entry is kept only after loading ends, so Find could not
  // stop that recursion.
  if (!loading_.insert(name).second) {
    error = "refers to itself through its fields";
    return false;
  }
  // Takes the name out again on every return path, so a failed load can be retried. It is set up
  // after the insert succeeds, so a refused inner call does not erase the outer call's mark.
  struct Done {
    std::unordered_set<std::string>& set;
    const std::string& name;
    ~Done() { set.erase(name); }
  } done{loading_, name};
  json doc;
  if (!ReadJson(file, doc, error)) return false;
  std::string fileName = file.filename().string();
  if (!doc.contains("type") || !doc["type"].is_string()) {
    error = fileName + ": a settings asset is {\"type\": \"ClassName\", \"fields\": {...}}";
    return false;
  }
  // Unknown keys fail the load, so a misspelt "field" is reported instead of being ignored.
  for (const auto& item : doc.items()) {
    if (item.key() != "type" && item.key() != "fields") {
      error = fileName + ": no such key \"" + item.key() + "\"";
      return false;
    }
  }
  const std::string& typeName = doc["type"].get_ref<const std::string&>();
  // The class comes from the file and not from the type the caller asked for.
  const SettingsAssetType* type = Engine::Current().Extension<TypeRegistry>().FindSettingsAsset(typeName);
  if (type == nullptr || type->make == nullptr) {
    error = fileName + ": unknown settings asset type \"" + typeName + "\"";
    return false;
  }
  std::shared_ptr<SettingsAsset> asset = type->make();
  asset->SetName(name.substr(name.find_last_of('/') + 1));
  static const json kNoFields = json::object();
  JsonFieldReader::Context context{nullptr, this};
  // A file without fields is read as an empty object, so the asset's Fields still runs.
  JsonFieldReader reader(doc.contains("fields") ? doc["fields"] : kNoFields, context, fileName);
  asset->Fields(reader);
  // Field errors are collected by the reader and tested once here; Check then sees only an asset
  // whose fields were all read.
  if (!reader.Finish()) {
    error = reader.error();
    return false;
  }
  if (std::string why; !asset->Check(why)) {
    error = fileName + ": " + why;
    return false;
  }
  // Stores the concrete class as the type and sets object as well, which is what lets lookups
  // through a base class work.
  out = {name, type->type, asset, asset};
  return true;
}

}  // namespace engine
