/*
 * Looks the component's path, set through Fields, up in the unpacked bundle and has the engine
 * build that model under the component's object, keeping the result in model_.
 */
#include "playback/bundle_model.h"

#include "engine/core/scene_object.h"
#include "playback/bundle_files.h"

namespace OrvoVRPlayer::Bundles {

bool BundleModel::Place(const BundleFiles& files, std::string& error) {
  if (!files.HoldsModel(path)) {
    error = "the bundle holds no model " + path;
    return false;
  }
  return engine::LoadModel(files.PathOf(path), files.folder(), sceneObject(), model_, error);
}

void BundleModel::Fields(engine::FieldVisitor& visitor) { visitor.Field("path", path); }

}  // namespace OrvoVRPlayer::Bundles
