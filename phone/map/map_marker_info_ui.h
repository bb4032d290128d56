// The map page's info card of the chosen item, with its favourite heart, slid up from below the screen.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"
#include "phone/framework/catalogue_types.h"

namespace OrvoMobilePlayer::UI {

class MapMarkerInfoUI : public engine::Component {
 public:
  static constexpr engine::Color kFavouriteColor{1, 0, 0, 1};

  engine::Vector3 closedPos, openedPos;
  float timeOfTravel = 0.2f;
  float normalizedValue = 0;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::Image> thumbnail, author;
  engine::Ref<engine::TextGraphic> title;
  engine::Ref<engine::Button> showMoreButton, showMoreButton2;
  engine::Ref<engine::SceneObject> fav;
  std::shared_ptr<engine::Sprite> defaultAuthor;
  engine::Ref<engine::Button> favButton;
  engine::Ref<engine::Image> favImage;
  engine::Color favColor;
  CustomEvent<> ShowMorePressed;
  std::shared_ptr<AudioVisual> selected;

  void LoadInfo(const std::shared_ptr<AudioVisual>& item);
  void UpdateFav();
  void OnFavToggle();
  void OnShowMorePressed() { ShowMorePressed.Invoke(); }
  void Show(bool show);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  engine::Routine ShowRoutine(bool show);
  bool IsFavourite() const;
  // Shows the picture when it arrives, unless another item was chosen meanwhile.
  void ShowPictureOf(const std::shared_ptr<AudioVisual>& item, const std::string& url, engine::Ref<engine::Image> image);

  engine::RoutineHandle slide_;
};

}  // namespace OrvoMobilePlayer::UI
