// Checks of a glTF model file from a content bundle before the importer reads it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// What a model may hold; a file beyond any of these is refused.
struct ModelLimits {
  std::uintmax_t maxFileBytes = 64u << 20;
  int maxNodes = 4096;
  int maxMeshes = 1024;
  int maxVerticesPerMesh = 1 << 20;
  int maxAnimations = 256;
  int maxMaterials = 1024;
};

// A glTF 2.0 file (text ".gltf" or binary ".glb") under `root`: its size within the limit, its own
// structure readable, and every buffer and image it names either embedded (a data address) or a
// relative path that stays inside `root` and exists there. False with `error` saying why otherwise.
bool CheckModelFile(const std::filesystem::path& file, const std::filesystem::path& root,
                    const ModelLimits& limits, std::string& error);

}  // namespace engine
