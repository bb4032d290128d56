/*
 * Shows the chosen option in a caption and, when opened, builds a temporary list by copying a
 * template and then one row per option. SetValue goes through Set, which clamps, redraws the
 * caption and then notifies, while ClearOptions and the field visitor work on the value directly.
 * Show locates the item row before it creates anything, then makes the blocker, the list and the
 * rows. The list reference decides whether the dropdown counts as open; Hide destroys both objects
 * and clears both references.
 */
#include "engine/ui/dropdown.h"

#include "engine/data/fields_copy.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {

// Names from `root` down to `object` ("" for the root itself); false when `object` is not below `root`.
bool RelativePath(const SceneObject& root, const SceneObject& object, std::string& path) {
  path.clear();
  // Climbs from the object towards the root, putting each name in front: Item under Content under
  // the root gives Content/Item. On false the path holds leftover names and must not be used.
  for (const SceneObject* o = &object; o; o = o->transform().parent() ? &o->transform().parent()->sceneObject() : nullptr) {
    if (o == &root) return true;
    path = path.empty() ? o->name() : o->name() + "/" + path;
  }
  return false;
}

SceneObject* FindRelative(SceneObject& root, const std::string& path) {
  if (path.empty()) return &root;
  Transform* t = root.transform().Find(path);
  return t ? &t->sceneObject() : nullptr;
}

}  // namespace

void Dropdown::OptionData::Fields(FieldVisitor& v) {
  v.Field("text", text);
  v.Field("image", image);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // The options are public and the value can come from data, so the index may be out of range; the
  // caption is then blank and its image disabled.
  const OptionData* option = value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
  if (TextGraphic* caption = captionText.Get()) caption->SetText(option ? option->text : "");
  if (Image* image = captionImage.Get()) {
    image->sprite = option ? option->image : nullptr;
    image->SetEnabled(image->sprite != nullptr);
  }
}

void Dropdown::Set(int v, bool notify) {
  // With three options, 7 becomes 2 and -1 becomes 0. If the clamped value equals the old one,
  // there is no redraw and no event.
  if (options.empty()) v = 0;
  else v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (v == value_) return;
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left && isActiveAndEnabled() && IsInteractable()) Show();
}

void Dropdown::Show() {
  RectTransform* templ = templateRect.Get();
  if (IsExpanded() || !templ || !isActiveAndEnabled() || !IsInteractable()) return;
  SceneObject& templateObject = templ->sceneObject();
  Toggle* itemToggle = itemText ? itemText->sceneObject().GetComponentInParent<Toggle>() : nullptr;
  if (!itemToggle) itemToggle = templateObject.GetComponentInChildren<Toggle>(true);
  // A copy consists of different objects, so the row and its label are remembered as paths and
  // looked up again in the copies. Nothing exists yet at this point, so the error return has
  // nothing to undo.
  std::string itemPath, labelPath;
  if (!itemToggle || !RelativePath(templateObject, itemToggle->sceneObject(), itemPath)) {
    Log::Error("The dropdown template of " + ToString() + " has no item toggle.");
    return;
  }
  bool hasLabel = itemText && RelativePath(itemToggle->sceneObject(), itemText->sceneObject(), labelPath);

  Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
  Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  if (root) {
    // A blocker over everything else closes the list on a click outside it.
    SceneObject& blocker = root->sceneObject().CreateChild("Blocker");
    blocker.AddComponent<RectTransform>().Stretch();
    auto& blockerCanvas = blocker.AddComponent<Canvas>();
    blockerCanvas.overrideSorting = true;
    // One below the list's 30000, so the list stays clickable above the blocker while the blocker
    // covers lower canvases.
    blockerCanvas.sortingOrder = 29999;
    blocker.AddComponent<GraphicRaycaster>();
    blocker.AddComponent<Image>().color = Color::clear();
    blocker.AddComponent<Button>().onClick.AddListener(*this, [this] { Hide(); });
    blocker_ = Ref<SceneObject>(&blocker);
  }

  Transform* parent = templateObject.transform().parent();
  SceneObject& list = Instantiate(templateObject, parent ? parent : &sceneObject().transform());
  list.SetName("Dropdown List");
  auto& listCanvas = list.AddComponent<Canvas>();
  listCanvas.overrideSorting = true;
  listCanvas.sortingOrder = 30000;
  list.AddComponent<GraphicRaycaster>();
  list.SetActive(true);
  list_ = Ref<SceneObject>(&list);

  SceneObject* itemTemplate = FindRelative(list, itemPath);
  if (!itemTemplate) return;
  auto* itemRect = itemTemplate->GetComponent<RectTransform>();
  float itemHeight = itemRect ? itemRect->rect().height : 0;
  Transform* itemParent = itemTemplate->transform().parent();
  for (std::size_t i = 0; i < options.size(); ++i) {
    SceneObject& item = Instantiate(*itemTemplate, itemParent);
    item.SetName("Item " + std::to_string(i) + ": " + options[i].text);
    item.SetActive(true);
    if (auto* rt = item.GetComponent<RectTransform>(); rt && itemRect) {
      // Rows go down by subtraction: with a height of 20, row 3 sits 60 below the template row.
      rt->SetAnchoredPosition(itemRect->anchoredPosition() - Vector2{0, itemHeight * static_cast<float>(i)});
    }
    if (hasLabel) {
      if (SceneObject* label = FindRelative(item, labelPath)) {
        if (auto* text = label->GetComponent<TextGraphic>()) text->SetText(options[i].text);
      }
    }
    if (auto* toggle = item.GetComponent<Toggle>()) {
      toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
      int index = static_cast<int>(i);
      // The bool is ignored, so a toggle turning off closes the list too; for the current option
      // Set then raises no event. Once Hide has cleared the list reference, later toggle changes
      // are dropped.
      toggle->onValueChanged.AddListener(*this, [this, index](bool) {
        if (!IsExpanded()) return;
        SetValue(index);
        Hide();
      });
    }
  }
  itemTemplate->SetActive(false);
  if (auto* content = itemParent ? itemParent->sceneObject().GetComponent<RectTransform>() : nullptr) {
    Vector2 size = content->sizeDelta();
    size.y = itemHeight * static_cast<float>(options.size());
    content->SetSizeDelta(size);
  }
}

void Dropdown::Hide() {
  if (SceneObject* list = list_.Get()) Destroy(*list);
  if (SceneObject* blocker = blocker_.Get()) Destroy(*blocker);
  // Cleared here so that IsExpanded is false as soon as Hide returns, whatever state the destroyed
  // object is in.
  list_.Reset();
  blocker_.Reset();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The list hangs beside the template and the blocker under the root canvas, so neither need be a
  // child that goes inactive with the dropdown.
  Hide();
}

void Dropdown::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("template", templateRect);
  v.Field("captionText", captionText);
  v.Field("captionImage", captionImage);
  v.Field("itemText", itemText);
  v.Field("itemImage", itemImage);
  v.Field("options", options);
  v.Field("value", value_);
  v.Field("onValueChanged", onValueChanged);
  v.Operation("Show", this, &Dropdown::Show);
  v.Operation("Hide", this, &Dropdown::Hide);
  v.Operation("SetValue", this, &Dropdown::SetValue);
}

}  // namespace engine
