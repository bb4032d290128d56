#include "phone/framework/content_creator.h"

#include "engine/core/object.h"

namespace OrvoMobilePlayer::UI {

void ContentCreator::DestroyPreviousInParent(engine::SceneObject* parent) {
  if (parent == nullptr) return;
  for (engine::SceneObject* child : parent->transform().children()) engine::Destroy(*child);
}

}  // namespace OrvoMobilePlayer::UI
