/*
 * Turns a glTF file into scene objects through Assimp. Import runs the file checks, reads the file
 * through BundleIOSystem, applies the limits to the resulting scene and builds the animator
 * controller; CheckModel stops there, while LoadModel goes on to the materials and the node tree.
 * Each refusal comes before the first child object is created, which is why a refused file leaves
 * `parent` as it was. The scene belongs to the Importer local to each entry point, so the builders
 * copy what they need out of it.
 */
#include "engine/models/model_loader.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/scene_object.h"
#include "engine/models/bundle_io.h"
#include "engine/physics/mesh_collider.h"
#include "engine/services/texture.h"
#include "engine/world/animator.h"
#include "engine/world/material.h"
#include "engine/world/mesh.h"
#include "engine/world/mesh_renderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

int CountNodes(const aiNode* node) {
  int count = 1;
  for (unsigned i = 0; i < node->mNumChildren; ++i) count += CountNodes(node->mChildren[i]);
  return count;
}

bool CheckImported(const aiScene& scene, const ModelLimits& limits, std::string& error) {
  // One node more than the limit is allowed, for a root that the importer may add above several
  // top nodes. With maxNodes 1 a count of 2 passes and 3 fails.
  if (!scene.mRootNode || CountNodes(scene.mRootNode) > limits.maxNodes + 1) {
    error = "model has too many nodes";
    return false;
  }
  if (scene.mNumMeshes > static_cast<unsigned>(limits.maxMeshes)) {
    error = "model has too many meshes";
    return false;
  }
  for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
    if (scene.mMeshes[i]->mNumVertices > static_cast<unsigned>(limits.maxVerticesPerMesh)) {
      error = "model has a mesh with too many vertices";
      return false;
    }
  }
  if (scene.mNumAnimations > static_cast<unsigned>(limits.maxAnimations)) {
    error = "model has too many animations";
    return false;
  }
  return true;
}

std::shared_ptr<Texture> LoadTexture(const aiScene& scene, const aiMaterial& material, const fs::path& base) {
  aiString path;
  // The base colour picture is preferred and the diffuse one is the fallback; with neither, the
  // material keeps just its colour.
  if (material.GetTexture(aiTextureType_BASE_COLOR, 0, &path) != AI_SUCCESS &&
      material.GetTexture(aiTextureType_DIFFUSE, 0, &path) != AI_SUCCESS) {
    return nullptr;
  }
  std::string bytes;
  if (const aiTexture* embedded = scene.GetEmbeddedTexture(path.C_Str())) {
    if (embedded->mHeight != 0) return nullptr;  // only compressed pictures are embedded by glTF
    // For a compressed picture pcData holds the picture file's bytes and mWidth is their number,
    // not a width in pixels.
    bytes.assign(reinterpret_cast<const char*>(embedded->pcData), embedded->mWidth);
  } else {
    std::ifstream in(base / path.C_Str(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto texture = std::make_shared<Texture>(8, 8);
  if (!texture->LoadImage(bytes)) return nullptr;
  return texture;
}

// Material i of the result is material i of the scene, which MakeMesh relies on when it looks up
// mMaterialIndex. A material whose texture fails to load is therefore still added.
std::vector<std::shared_ptr<Material>> MakeMaterials(const aiScene& scene, const fs::path& base) {
  std::vector<std::shared_ptr<Material>> materials;
  for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
    const aiMaterial& source = *scene.mMaterials[i];
    auto material = std::make_shared<Material>(source.GetName().C_Str(), "Standard");
    aiColor4D color(1, 1, 1, 1);
    // White stays when the material has neither key.
    if (source.Get(AI_MATKEY_BASE_COLOR, color) != AI_SUCCESS) source.Get(AI_MATKEY_COLOR_DIFFUSE, color);
    material->SetColor(Color(color.r, color.g, color.b, color.a));
    if (auto texture = LoadTexture(scene, source, base)) material->SetMainTexture(std::move(texture));
    materials.push_back(std::move(material));
  }
  return materials;
}

// The node's meshes as one mesh with a sub-mesh each.
std::shared_ptr<Mesh> MakeMesh(const aiScene& scene, const aiNode& node, std::vector<std::shared_ptr<Material>>& used,
                               const std::vector<std::shared_ptr<Material>>& materials) {
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uvs;
  std::vector<std::vector<std::int32_t>> subMeshes;
  bool allNormals = true, allUvs = true;
  for (unsigned m = 0; m < node.mNumMeshes; ++m) {
    const aiMesh& source = *scene.mMeshes[node.mMeshes[m]];
    // Faces count vertices from 0 within their own mesh, so their indices are raised by the number
    // already collected: after a mesh of 8 vertices, index 2 of the next becomes 10.
    const auto first = static_cast<std::int32_t>(vertices.size());
    // Normals and uvs are used only when each mesh of the node has them. Otherwise their lists
    // would be shorter than the vertex list and values would land on the wrong vertices.
    allNormals = allNormals && source.HasNormals();
    allUvs = allUvs && source.HasTextureCoords(0);
    for (unsigned v = 0; v < source.mNumVertices; ++v) {
      vertices.push_back({source.mVertices[v].x, source.mVertices[v].y, source.mVertices[v].z});
      if (source.HasNormals()) normals.push_back({source.mNormals[v].x, source.mNormals[v].y, source.mNormals[v].z});
      if (source.HasTextureCoords(0)) uvs.push_back({source.mTextureCoords[0][v].x, source.mTextureCoords[0][v].y});
    }
    std::vector<std::int32_t>& triangles = subMeshes.emplace_back();
    for (unsigned f = 0; f < source.mNumFaces; ++f) {
      // Triangulation leaves points and lines with one or two indices; they cannot go into a
      // triangle list.
      if (source.mFaces[f].mNumIndices != 3) continue;
      for (int k = 0; k < 3; ++k) triangles.push_back(first + static_cast<std::int32_t>(source.mFaces[f].mIndices[k]));
    }
    // One entry is added per sub-mesh, null included, so that material i stays with sub-mesh i.
    used.push_back(source.mMaterialIndex < materials.size() ? materials[source.mMaterialIndex] : nullptr);
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = node.mName.C_Str();
  mesh->SetVertices(std::move(vertices));
  if (allNormals) mesh->SetNormals(std::move(normals));
  if (allUvs) mesh->SetUVs(0, std::move(uvs));
  mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
  for (std::size_t i = 0; i < subMeshes.size(); ++i) mesh->SetTriangles(std::move(subMeshes[i]), static_cast<int>(i));
  // Normals are worked out from the triangles, so this comes after they are set.
  if (!allNormals) mesh->RecalculateNormals();
  return mesh;
}

// Fills an object its caller has created, then creates and fills the children depth first. A
// node's name is added before its children's, so nodeNames lists parents ahead of their
// descendants.
void BuildNode(const aiScene& scene, const aiNode& node, SceneObject& object,
               const std::vector<std::shared_ptr<Material>>& materials, LoadedModel& out) {
  out.nodeNames.emplace_back(node.mName.C_Str());
  aiVector3D scale, position;
  aiQuaternion rotation;
  node.mTransformation.Decompose(scale, rotation, position);
  object.transform().SetLocalPosition({position.x, position.y, position.z});
  object.transform().SetLocalRotation({rotation.x, rotation.y, rotation.z, rotation.w});
  object.transform().SetLocalScale({scale.x, scale.y, scale.z});
  if (node.mNumMeshes > 0) {
    std::vector<std::shared_ptr<Material>> used;
    std::shared_ptr<Mesh> mesh = MakeMesh(scene, node, used, materials);
    object.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    object.AddComponent<MeshRenderer>().SetSharedMaterials(std::move(used));
    // The collider uses the same mesh object as the filter, not a copy.
    object.AddComponent<MeshCollider>().sharedMesh = mesh;
  }
  for (unsigned i = 0; i < node.mNumChildren; ++i) {
    const aiNode& child = *node.mChildren[i];
    BuildNode(scene, child, object.CreateChild(child.mName.C_Str()), materials, out);
  }
}

// The path of a node below the model's root ("" for the root itself).
std::string PathBelowRoot(const aiNode* node) {
  std::string path;
  // Stops at the node without a parent, so the root's name is left out: Arm below Body below the
  // root gives "Body/Arm". A null node gives an empty path too.
  for (; node && node->mParent; node = node->mParent) {
    path = path.empty() ? std::string(node->mName.C_Str()) : std::string(node->mName.C_Str()) + "/" + path;
  }
  return path;
}

// An angle key near the previous one, so that a turn through 0 degrees does not sweep back the long way.
float Unwrap(float previous, float angle) {
  while (angle - previous > 180) angle -= 360;
  while (angle - previous < -180) angle += 360;
  // With previous 350 and angle 10 the difference is -340, so 360 is added once and 370 is
  // returned. Results may lie outside 0 to 360.
  return angle;
}

// Splits vector keys into three curves, one per axis, that share the same key times.
void AddCurves(AnimationClip& clip, const std::string& path, const char* property,
               const std::vector<std::pair<float, Vector3>>& keys) {
  const char* axes[] = {".x", ".y", ".z"};
  for (int axis = 0; axis < 3; ++axis) {
    ClipCurve curve{path, std::string(property) + axes[axis], {}};
    for (const auto& [time, value] : keys) curve.keys.push_back({time, axis == 0 ? value.x : axis == 1 ? value.y : value.z});
    clip.curves.push_back(std::move(curve));
  }
}

AnimationClip MakeClip(const aiScene& scene, const aiAnimation& animation, int index) {
  AnimationClip clip;
  clip.name = animation.mName.length > 0 ? animation.mName.C_Str() : "Clip" + std::to_string(index);
  // Durations and key times are in ticks and are divided by this to get seconds: 50 ticks at the
  // fallback rate of 25 are 2 seconds.
  const double ticks = animation.mTicksPerSecond > 0 ? animation.mTicksPerSecond : 25.0;
  // The lower bound keeps a clip whose keys all sit at time 0 from having no length.
  clip.length = std::max(static_cast<float>(animation.mDuration / ticks), 1e-3f);
  for (unsigned c = 0; c < animation.mNumChannels; ++c) {
    const aiNodeAnim& channel = *animation.mChannels[c];
    // BuildNode names its objects after the same nodes, so this path leads from the model's root
    // object to the one to animate.
    const std::string path = PathBelowRoot(scene.mRootNode->FindNode(channel.mNodeName));
    std::vector<std::pair<float, Vector3>> keys;
    for (unsigned k = 0; k < channel.mNumPositionKeys; ++k) {
      const aiVectorKey& key = channel.mPositionKeys[k];
      keys.push_back({static_cast<float>(key.mTime / ticks), {key.mValue.x, key.mValue.y, key.mValue.z}});
    }
    if (!keys.empty()) AddCurves(clip, path, "localPosition", keys);
    keys.clear();
    for (unsigned k = 0; k < channel.mNumRotationKeys; ++k) {
      const aiQuatKey& key = channel.mRotationKeys[k];
      Vector3 angles = Quaternion(key.mValue.x, key.mValue.y, key.mValue.z, key.mValue.w).eulerAngles();
      if (!keys.empty()) {
        const Vector3& last = keys.back().second;
        // Each axis is compared with the previous key after its own unwrapping, so turns add up:
        // 350, 10, 30 become 350, 370, 390.
        angles = {Unwrap(last.x, angles.x), Unwrap(last.y, angles.y), Unwrap(last.z, angles.z)};
      }
      keys.push_back({static_cast<float>(key.mTime / ticks), angles});
    }
    if (!keys.empty()) AddCurves(clip, path, "localEulerAngles", keys);
    keys.clear();
    for (unsigned k = 0; k < channel.mNumScalingKeys; ++k) {
      const aiVectorKey& key = channel.mScalingKeys[k];
      keys.push_back({static_cast<float>(key.mTime / ticks), {key.mValue.x, key.mValue.y, key.mValue.z}});
    }
    if (!keys.empty()) AddCurves(clip, path, "localScale", keys);
  }
  return clip;
}

std::shared_ptr<AnimatorController> MakeController(const aiScene& scene) {
  auto controller = std::make_shared<AnimatorController>();
  AnimatorLayer layer;
  layer.defaultState = kModelRestState;
  layer.states.push_back({kModelRestState, "", 1, {}});
  for (unsigned i = 0; i < scene.mNumAnimations; ++i) {
    AnimationClip clip = MakeClip(scene, *scene.mAnimations[i], static_cast<int>(i));
    // Made before the clip is moved away, since it takes the clip's name twice: as the state's own
    // name and as the clip it plays.
    layer.states.push_back({clip.name, clip.name, 1, {}});
    controller->clips.push_back(std::move(clip));
  }
  controller->layers.push_back(std::move(layer));
  return controller;
}

// Imports a checked file and checks what the import holds; the importer owns the scene it returns.
const aiScene* Import(Assimp::Importer& importer, const fs::path& file, const fs::path& root, const ModelLimits& limits,
                      std::shared_ptr<AnimatorController>& controller, std::string& error) {
  if (!CheckModelFile(file, root, limits, error)) return nullptr;
  // The importer takes ownership of the handler and deletes it when it goes, which also frees
  // streams left open.
  importer.SetIOHandler(new BundleIOSystem(root));
  // The engine's axes are left-handed: mirroring z keeps the file's front faces in front.
  const aiScene* scene = importer.ReadFile(
      file.string(), aiProcess_Triangulate | aiProcess_ValidateDataStructure | aiProcess_MakeLeftHanded);
  if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0) {
    error = "model file is damaged: " + file.filename().string() + ": " + importer.GetErrorString();
    return nullptr;
  }
  if (!CheckImported(*scene, limits, error)) return nullptr;
  // Built and checked here, not in LoadModel, so that CheckModel refuses a file with unplayable
  // clips as well.
  controller = MakeController(*scene);
  std::string clipError;
  if (!controller->Check(clipError)) {
    error = "model's animations cannot be played: " + clipError;
    return nullptr;
  }
  return scene;
}

}  // namespace

bool CheckModel(const fs::path& file, const fs::path& root, std::string& error, const ModelLimits& limits) {
  Assimp::Importer importer;
  std::shared_ptr<AnimatorController> controller;
  return Import(importer, file, root, limits, controller, error) != nullptr;
}

bool LoadModel(const fs::path& file, const fs::path& root, SceneObject& parent, LoadedModel& out, std::string& error,
               const ModelLimits& limits) {
  // Must outlive each use of `scene`, which it owns and which BuildNode still reads near the end.
  Assimp::Importer importer;
  std::shared_ptr<AnimatorController> controller;
  const aiScene* scene = Import(importer, file, root, limits, controller, error);
  if (!scene) return false;
  // Filled locally and moved to `out` as the last step, so a refused file leaves the caller's
  // `out` unchanged.
  LoadedModel model;
  model.meshCount = static_cast<int>(scene->mNumMeshes);
  for (const AnimationClip& clip : controller->clips) model.clipNames.push_back(clip.name);
  const std::vector<std::shared_ptr<Material>> materials = MakeMaterials(*scene, file.parent_path());
  model.root = &parent.CreateChild(scene->mRootNode->mName.C_Str());
  BuildNode(*scene, *scene->mRootNode, *model.root, materials, model);
  // Import makes a controller for files without clips too; it is dropped here, and the model gets
  // no animator.
  if (scene->mNumAnimations > 0) {
    model.controller = controller;
    model.root->AddComponent<Animator>().SetRuntimeAnimatorController(controller);
  }
  out = std::move(model);
  return true;
}

}  // namespace engine
