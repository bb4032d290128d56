// The dropdown widget.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

class Toggle;

// A choice among options: a click shows the list (copied from its template, one toggle per option,
// with a blocker behind it that closes it), choosing an item sets the value and hides the list.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
    void Fields(FieldVisitor& v);
  };

  Ref<RectTransform> templateRect;  // the list, inactive in the scene; holds an item toggle
  Ref<TextGraphic> captionText;
  Ref<Image> captionImage;
  Ref<TextGraphic> itemText;  // the item template's label
  Ref<Image> itemImage;
  std::vector<OptionData> options;
  UiEvent<std::int32_t> onValueChanged;

  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();
  void Show();
  void Hide();
  bool IsExpanded() const { return list_.IsAlive(); }
  SceneObject* list() const { return list_.Get(); }

  void OnPointerClick(PointerEventData& e) override;
  void Fields(FieldVisitor& v) override;

 protected:
  void Start() override { RefreshShownValue(); }
  void OnDisable() override;

 private:
  void Set(int v, bool notify);

  int value_ = 0;
  Ref<SceneObject> list_;
  Ref<SceneObject> blocker_;
};

}  // namespace engine
