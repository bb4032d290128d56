// The menu's tab bar: raises the chosen tab and shows only the tabs that have something to show.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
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
  bool showUserButtons = true;

  void TabSwitch(TabType type) { OnTabSwitch.Invoke(type); }
  bool HasSomeFiles() const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  // The check runs while the bar is active and starts again each time it is shown, so the
  // Favourites and Saved tabs follow the user's state after the menu was hidden.
  void OnEnable() override;

 private:
  engine::Routine TabCheck();
  void CheckTabs();
};

}  // namespace OrvoVRPlayer::UI
