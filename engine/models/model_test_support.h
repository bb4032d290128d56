// A small animated glTF model written by tests: two boxes ("Body" and its child "Arm") and two clips.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace model_test {

// "Arm" (the clip named like the part it moves) turns the arm about z by 90 degrees and back in 1 s;
// "Jump" lifts the body by 1 and back.
// Text form: `name`.gltf beside `name`.bin; binary form: one `name`.glb.
inline std::filesystem::path WriteModel(const std::filesystem::path& folder, const std::string& name, bool binary) {
  std::vector<std::uint8_t> bin;
  auto put = [&bin](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    bin.insert(bin.end(), bytes, bytes + size);
  };
  const float positions[8][3] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                                 {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
  const std::uint16_t indices[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                     3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
  const float times[3] = {0, 0.5f, 1};
  const float s = 0.70710678f;
  const float rotations[3][4] = {{0, 0, 0, 1}, {0, 0, s, s}, {0, 0, 0, 1}};
  const float lifts[3][3] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}};
  put(positions, sizeof positions);
  put(indices, sizeof indices);
  put(times, sizeof times);
  put(rotations, sizeof rotations);
  put(lifts, sizeof lifts);
  using nlohmann::json;
  json doc = {
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", {{{"nodes", {0}}}}},
      {"nodes",
       {{{"name", "Body"}, {"mesh", 0}, {"children", {1}}},
        {{"name", "Arm"}, {"mesh", 0}, {"translation", {1.5, 0, 0}}}}},
      {"meshes", {{{"name", "Box"}, {"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", 0}}}}}}},
      {"materials", {{{"name", "Red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}}}},
      {"buffers", {{{"byteLength", bin.size()}}}},
      {"bufferViews",
       {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 96}},
        {{"buffer", 0}, {"byteOffset", 96}, {"byteLength", 72}},
        {{"buffer", 0}, {"byteOffset", 168}, {"byteLength", 12}},
        {{"buffer", 0}, {"byteOffset", 180}, {"byteLength", 48}},
        {{"buffer", 0}, {"byteOffset", 228}, {"byteLength", 36}}}},
      {"accessors",
       {{{"bufferView", 0}, {"componentType", 5126}, {"count", 8}, {"type", "VEC3"},
         {"min", {-0.5, -0.5, -0.5}}, {"max", {0.5, 0.5, 0.5}}},
        {{"bufferView", 1}, {"componentType", 5123}, {"count", 36}, {"type", "SCALAR"}},
        {{"bufferView", 2}, {"componentType", 5126}, {"count", 3}, {"type", "SCALAR"}, {"min", {0}}, {"max", {1}}},
        {{"bufferView", 3}, {"componentType", 5126}, {"count", 3}, {"type", "VEC4"}},
        {{"bufferView", 4}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}}}},
      {"animations",
       {{{"name", "Arm"},
         {"samplers", {{{"input", 2}, {"output", 3}}}},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}},
        {{"name", "Jump"},
         {"samplers", {{{"input", 2}, {"output", 4}}}},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}}}}}}},
  };
  std::filesystem::create_directories(folder);
  if (!binary) {
    doc["buffers"][0]["uri"] = name + ".bin";
    std::ofstream(folder / (name + ".bin"), std::ios::binary).write(reinterpret_cast<const char*>(bin.data()), bin.size());
    std::ofstream(folder / (name + ".gltf")) << doc.dump();
    return folder / (name + ".gltf");
  }
  std::string text = doc.dump();
  while (text.size() % 4 != 0) text += ' ';
  while (bin.size() % 4 != 0) bin.push_back(0);
  std::string file = "glTF";
  auto u32 = [&file](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  u32(2);
  u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
  u32(static_cast<std::uint32_t>(text.size()));
  u32(0x4E4F534Au);
  file += text;
  u32(static_cast<std::uint32_t>(bin.size()));
  u32(0x004E4942u);
  file.append(reinterpret_cast<const char*>(bin.data()), bin.size());
  std::ofstream(folder / (name + ".glb"), std::ios::binary) << file;
  return folder / (name + ".glb");
}

}  // namespace model_test
