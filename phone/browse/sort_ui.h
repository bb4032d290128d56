// The sort sheet: five toggles that every gallery reads when it fills its list, and a done button
// that refills the gallery on screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "foundation/custom_event.h"
#include "phone/browse/sort_rule.h"
#include "phone/framework/panel_type.h"
#include "playback/ui_kit/ipage.h"

namespace OrvoMobilePlayer::UI {

class VideoPlayerUIManager;

class SortUI : public engine::Component {
 public:
  static inline engine::Ref<SortUI> instance;

  engine::Ref<engine::Button> Done;
  engine::Ref<engine::Button> Cancel;
  engine::Ref<engine::Toggle> SortByTitleAsc, SortByTitleDes, SortByLastModifiedAsc, SortByLastModifiedeDes, SortByViews;
  engine::Ref<engine::SceneObject> SortTab;
  engine::Ref<OrvoMobilePlayer::UI::VideoPlayerUIManager> VideoPlayerUIManager;
  CustomEvent<> OnBack;
  int currentpagetype = 0;
  bool isSortPageOpen = false;

  // The first toggle that is on, in the sheet's order; None without a sheet or with all off.
  static SortOption CurrentOption();
  template <class T>
  static List<T> SortType(const List<T>& items) {
    return SortItems(items, CurrentOption());
  }

  void OpenAnimation();
  void CloseAnimation();
  void SortConfirm();
  void CancelConfirm();
  void OnPageChanged(Ipage* page);
  void checkpage(int type) { currentpagetype = type; }
  void reloadpage();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace OrvoMobilePlayer::UI
