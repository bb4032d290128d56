// Loading a checked glTF model into scene objects: meshes, materials, node tree and animation clips.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/models/model_check.h"
#include "engine/world/animator_controller.h"

namespace engine {

class SceneObject;

// What a load made: the model's root object (a child of the given parent), the names of its nodes in
// tree order, how many meshes the file holds, and the controller with one state per clip.
struct LoadedModel {
  SceneObject* root = nullptr;
  std::vector<std::string> nodeNames;
  int meshCount = 0;
  std::vector<std::string> clipNames;
  std::shared_ptr<AnimatorController> controller;
};

// The state an animator of a loaded model rests in until a clip is played.
inline constexpr const char* kModelRestState = "Rest";

// Checks the file (see CheckModelFile), imports it and checks what the import holds, building nothing:
// true when LoadModel of the file would succeed; `error` says why not otherwise.
bool CheckModel(const std::filesystem::path& file, const std::filesystem::path& root, std::string& error,
                const ModelLimits& limits = {});

// Checks the file (see CheckModelFile), imports it, checks what the import holds against the limits and
// builds the objects under `parent`: a mesh filter, renderer and mesh collider on every node with meshes,
// an animator on the root when the file has clips. On any failure nothing is created and `error` says why.
bool LoadModel(const std::filesystem::path& file, const std::filesystem::path& root, SceneObject& parent,
               LoadedModel& out, std::string& error, const ModelLimits& limits = {});

}  // namespace engine
