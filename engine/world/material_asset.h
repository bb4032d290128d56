// The file form of material assets.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/texture.h"
#include "engine/world/material.h"

namespace engine {

// Fills `material` from a material file:
//   {"shader": "Skybox/360", "keywords": ["STEREO_NONE"], "floats": {"Stereo Mode": 0},
//    "color": colour, "colors": {"_TintColor": colour}, "mainTexture": "textures/sky",
//    "mainTextureOffset": [x, y], "mainTextureScale": [x, y], "textures": {"_DetailTex": "textures/grain"}}
// Colours take the scene files' forms. Textures are asset names, loaded through `loadTexture`. False with
// `error` set on the first key or value that does not fit.
using TextureLoader = std::function<std::shared_ptr<Texture>(const std::string& name, std::string& error)>;
bool ReadMaterial(const nlohmann::json& doc, const TextureLoader& loadTexture, Material& material, std::string& error);

}  // namespace engine
