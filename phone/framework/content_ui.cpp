/*
 * Fills a list with one item per model, each made from the same template, and passes item clicks
 * on through OnContentClicked. A new Initialize replaces the former items, and createdContent
 * tracks the latest ones so GetContent can leave out those that have died since.
 */
#include "phone/framework/content_ui.h"

#include "engine/core/object.h"
#include "engine/data/fields.h"
#include "phone/framework/content_creator.h"

namespace OrvoMobilePlayer::UI {

void ContentUI::Initialize(const List<Model>& models) {
  createdContent.clear();
  engine::SceneObject* contentTemplate = ContentTemplate.Get();
  if (contentTemplate == nullptr) {
    engine::Log::Warning("The list " + name() + " has no item template");
    // The old items go even without a template, so the list does not keep showing former models.
    ContentCreator::DestroyPreviousInParent(Parent.Get());
    return;
  }
  createdContent.reserve(models.size());
  // Each item is set up and announced as soon as it is made, while its objects are still in the cache.
  ContentCreator::CreateContent<Interfaces::IContent>(
      Parent.Get(), static_cast<int>(models.size()), *contentTemplate, "Content_", true,
      [this, &models](Interfaces::IContent& item, int i) {
        item.Initialize(models[static_cast<std::size_t>(i)]);
        item.GetEvent().AddListener(*this, [this](std::shared_ptr<Model> model) { OnContentClicked.Invoke(model); });
        // The Ref tells whether the item still lives, which the raw pointer cannot; an item that
        // is no engine::Object gets an empty one and GetContent skips it.
        createdContent.push_back({&item, engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(&item))});
        ContentInstantiated.Invoke(&item.GetSceneObject());
      });
}

std::vector<Interfaces::IContent*> ContentUI::GetContent() const {
  std::vector<Interfaces::IContent*> living;
  for (const auto& entry : createdContent) {
    if (entry.owner && !engine::IsMarkedForDestroy(*entry.owner.Get())) living.push_back(entry.content);
  }
  return living;
}

// Only calls each item's own Destroy, which in CustomButton does nothing unless a tile overrides
// it; createdContent is not touched.
void ContentUI::Cleanup() {
  engine::SceneObject* parent = Parent.Get();
  if (parent == nullptr) return;
  for (engine::SceneObject* child : parent->transform().children()) {
    for (auto* item : child->GetComponents<Interfaces::IContent>()) item->Destroy();
  }
}

void ContentUI::Fields(engine::FieldVisitor& v) {
  v.Field("ContentTemplate", ContentTemplate);
  v.Field("Parent", Parent);
  v.Field("OnContentClicked", OnContentClicked);
}

}  // namespace OrvoMobilePlayer::UI
