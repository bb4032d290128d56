#include "phone/framework/content_creator.h"

#include "engine/core/object.h"

namespace OrvoMobilePlayer::UI {

void ContentCreator::DestroyPreviousInParent(engine::SceneObject* parent) {
  if (parent == nullptr) return;
  // Last first: each item then leaves from the end of its parent's list, not the front of a long one.
  const auto& children = parent->transform().children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) engine::Destroy(**child);
}

}  // namespace OrvoMobilePlayer::UI
