// Scene files: objects, components and values as JSON.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Scene;
class SceneObject;
class Transform;

// The project's scene files (JSON):
//   {"objects": [object...]}
//   object:    {"name": "Canvas", "tag": "", "layer": 5, "active": true, "position": [x, y, z],
//               "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//               "components": [{"type": "Button", "fields": {...}}...], "children": [object...]}
//   fields:    plain values (numbers, strings, bools, colours [r,g,b,a], vectors [x,y] or [x,y,z],
//              rotations as Euler degrees [x,y,z]), records as objects,
//              lists as arrays, references as paths from the file's roots ("Canvas/Panel/Ok"; a component
//              by type after a colon: "Canvas/Panel/Ok:Button"), assets by name ("sprites/logo"), and events
//              as lists of listeners {"target": path, "method": "OnClose", "argument": 1} ("dynamic": true
//              hands the event's own value over).
//   include:   {"include": "templates/popup", "name": "Popup"} in place of an object builds the objects of
//              templates/popup.scene.json in the asset folder there; paths inside it start at its own roots.
// Loading is all or nothing: the first problem names the file and the place, and nothing of the file stays.
// Components get their Awake once every value of the file is set.
class SceneFile {
 public:
  // Builds the file's objects as roots of `scene`.
  static bool Load(const std::filesystem::path& file, Scene& scene, std::string& error);
  static bool LoadText(std::string_view text, std::string_view fileName, Scene& scene, std::string& error);
  // Builds the file's objects under `parent` (a template file); the first root built, or null on failure.
  static SceneObject* LoadUnder(const std::filesystem::path& file, Transform& parent, std::string& error);

  // Makes the file the builder of the scene `name`; a file that fails to load logs why and leaves the scene empty.
  static void Register(std::string name, std::filesystem::path file);
};

}  // namespace engine
