// The small animated glTF model that engine/models/testing/make_animated_model.py writes at build time.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace model_test {

// Two boxes ("Body" and its child "Arm" 1.5 beside it, red) and two clips: "Arm" (named like the part
// it moves) turns the arm about z by 90 degrees and back in 1 s; "Jump" lifts the body by 1 and back.
inline std::filesystem::path MadeModel(const std::string& file) {
  return std::filesystem::path(ORVO_TEST_MODEL_DIR) / file;
}

// A copy of the model in `folder`: `name`.gltf beside `name`.bin, or one `name`.glb.
inline std::filesystem::path WriteModel(const std::filesystem::path& folder, const std::string& name, bool binary) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  if (binary) {
    fs::copy_file(MadeModel("robot.glb"), folder / (name + ".glb"), fs::copy_options::overwrite_existing);
    return folder / (name + ".glb");
  }
  std::ifstream in(MadeModel("robot.gltf"));
  nlohmann::json doc = nlohmann::json::parse(in);
  doc["buffers"][0]["uri"] = name + ".bin";
  fs::copy_file(MadeModel("robot.bin"), folder / (name + ".bin"), fs::copy_options::overwrite_existing);
  std::ofstream(folder / (name + ".gltf")) << doc.dump();
  return folder / (name + ".gltf");
}

}  // namespace model_test
