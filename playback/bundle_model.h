// A model that a bundle's scene places by its path in the bundle; built under this component's object.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/models/model_loader.h"

namespace OrvoVRPlayer::Bundles {

class BundleFiles;

class BundleModel : public engine::Component {
 public:
  std::string path;  // "Models/robot.glb"

  // Builds the model from the bundle's files; false (and `error`) when it cannot, building nothing.
  bool Place(const BundleFiles& files, std::string& error);
  // What the last placement made: root object, node names, mesh count, clip names.
  const engine::LoadedModel& model() const { return model_; }

  void Fields(engine::FieldVisitor& visitor) override;

 private:
  engine::LoadedModel model_;
};

}  // namespace OrvoVRPlayer::Bundles
