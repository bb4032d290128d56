// The menu's tab bar: raises the chosen tab and shows only the tabs that have something to show.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "foundation/custom_event.h"

namespace OrvoVRPlayer::UI {

enum class TabType {
  Saved = 0,
  CategoryVideoGallery = 1,
  Favorites = 2,
  VideoGallery = 3,
  EnvironmentGallery = 4,
  ExperienceGallery = 5,
  Profile = 6,
  CategoryEnvironmentGallery = 7,
};

const char* TabName(TabType type);

class UITabSelector : public engine::Component {
 public:
  CustomEvent<TabType> OnTabSwitch;
  engine::Ref<engine::Toggle> SavedToggle, GalleryToggle, FavoritesToggle, ChangeBackgroundToggle, ProfileToggle,
      ExperiencesToggle;
  std::vector<engine::Ref<engine::Button>> buttons;
  bool showUserButtons = true;
  // White by default, so a bar without colours of its own keeps the look of its tabs.
  engine::Color selectedColor = engine::Color::white();
  engine::Color selectedHighlightColor = engine::ColorBlock{}.highlightedColor;
  engine::Color selectedTextColor = engine::Color::white();
  engine::Color unselectedColor = engine::Color::white();
  engine::Color unselectedTextColor = engine::Color::white();

  void TabSwitch(TabType type) { OnTabSwitch.Invoke(type); }
  bool HasSomeFiles() const;
  // Tabs are toggles; any control with state colours and a child "Text" label can be painted.
  void SetSelectedColor(engine::Selectable& button);
  void SetUnselectedColor(engine::Selectable& button);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  // The check runs while the bar is active and starts again each time it is shown, so the
  // Favourites and Saved tabs follow the user's state after the menu was hidden.
  void OnEnable() override;

 private:
  engine::Routine TabCheck();
  void CheckTabs();
  void Paint(engine::Toggle& tab);
  std::vector<engine::Ref<engine::Toggle>> Tabs() const;
};

}  // namespace OrvoVRPlayer::UI
