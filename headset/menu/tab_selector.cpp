/*
 * Turns changes of the menu's toggles into tab switch events and keeps the bar's look and contents
 * up to date. A toggle's change repaints that tab and, when it was switched on, raises
 * OnTabSwitch, which the menu controller answers by opening a page. Separately, a routine started
 * whenever the bar is enabled looks once a second at the user, the stored files and the database
 * client to decide which tabs are shown or usable. The toggle references may be unset, and such
 * tabs are skipped throughout.
 */
#include "headset/menu/tab_selector.h"

#include <string>
#include <vector>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/library/content_library.h"
#include "backend/user/user_controller.h"
#include "engine/data/fields.h"
#include "engine/ui/graphic.h"
#include "foundation/file_controller.h"

namespace OrvoVRPlayer::UI {

// Gives the name for the controller's log line. The switch has no default, so a compiler can warn
// when a new tab type is left out; a value outside the enum ends at the empty string.
const char* TabName(TabType type) {
  switch (type) {
    case TabType::Saved: return "Saved";
    case TabType::CategoryVideoGallery: return "CategoryVideoGallery";
    case TabType::Favorites: return "Favorites";
    case TabType::VideoGallery: return "VideoGallery";
    case TabType::EnvironmentGallery: return "EnvironmentGallery";
    case TabType::ExperienceGallery: return "ExperienceGallery";
    case TabType::Profile: return "Profile";
    case TabType::CategoryEnvironmentGallery: return "CategoryEnvironmentGallery";
  }
  return "";
}

// Pairs six toggles with their tab types. VideoGallery and EnvironmentGallery have no toggle, so
// this bar does not raise them.
void UITabSelector::Awake() {
  const std::pair<engine::Ref<engine::Toggle>*, TabType> toggles[] = {
      {&SavedToggle, TabType::Saved},
      {&GalleryToggle, TabType::CategoryVideoGallery},
      {&FavoritesToggle, TabType::Favorites},
      {&ChangeBackgroundToggle, TabType::CategoryEnvironmentGallery},
      {&ExperiencesToggle, TabType::ExperienceGallery},
      {&ProfileToggle, TabType::Profile},
  };
  for (const auto& [toggle, type] : toggles) {
    if (auto* t = toggle->Get()) {
      engine::Ref<engine::Toggle> tab(t);
      // Runs for the tab switched on and for the one switched off. Both are repainted, but
      // TabSwitch is called just for the one switched on, so moving from Saved to Favorites raises
      // one event. The toggle is held as a Ref and looked up again on each call, not kept as a
      // bare pointer.
      t->onValueChanged.AddListener(*this, [this, type = type, tab](bool on) {
        // The chosen tab is raised in colour and the one it replaces lowered, as the selection moves.
        if (auto* live = tab.Get()) Paint(*live);
        if (on) TabSwitch(type);
      });
    }
  }
}

std::vector<engine::Ref<engine::Toggle>> UITabSelector::Tabs() const {
  return {SavedToggle, GalleryToggle, FavoritesToggle, ChangeBackgroundToggle, ProfileToggle, ExperiencesToggle};
}

// The listeners run on a change, so the state the toggles begin with has to be painted once here.
void UITabSelector::Start() {
  for (const auto& tab : Tabs()) {
    if (auto* t = tab.Get()) Paint(*t);
  }
}

void UITabSelector::Paint(engine::Toggle& tab) {
  if (tab.isOn()) {
    SetSelectedColor(tab);
  } else {
    SetUnselectedColor(tab);
  }
}

namespace {

// Looks for a child named "Text" that has a text graphic. A control without one keeps its label as
// it is, while its state colours are still set by the caller.
void PaintLabel(engine::Selectable& button, engine::Color colour) {
  if (auto* text = button.transform().Find("Text")) {
    if (auto* label = text->sceneObject().GetComponent<engine::TextGraphic>()) label->color = colour;
  }
}

}  // namespace

void UITabSelector::SetSelectedColor(engine::Selectable& button) {
  // A copy is changed and written back, so the colours not named here, such as those for other
  // states, keep their values.
  auto colours = button.colors();
  colours.normalColor = selectedColor;
  colours.highlightedColor = selectedHighlightColor;
  button.SetColors(colours);
  PaintLabel(button, selectedTextColor);
}

void UITabSelector::SetUnselectedColor(engine::Selectable& button) {
  auto colours = button.colors();
  colours.normalColor = unselectedColor;
  colours.highlightedColor = engine::Color::white();
  button.SetColors(colours);
  PaintLabel(button, unselectedTextColor);
}

void UITabSelector::OnEnable() { StartRoutine(TabCheck()); }

// Checks at once and then every second, so a new favourite or a finished download shows up in the
// bar within about a second. The loop has no exit of its own.
engine::Routine UITabSelector::TabCheck() {
  while (true) {
    CheckTabs();
    co_await engine::Seconds(1);
  }
}

// Tabs without content are hidden, except the backgrounds tab, which stays visible and merely
// stops reacting while there are no 360 images.
void UITabSelector::CheckTabs() {
  auto show = [](const engine::Ref<engine::Toggle>& toggle, bool shown) {
    if (auto* t = toggle.Get()) t->sceneObject().SetActive(shown);
  };
  if (showUserButtons) {
    auto* users = KestrionCommons::Controllers::UserController::Instance();
    const auto& user = users ? users->currentUser : nullptr;
    // Needs a user, a favourites dictionary and at least one entry in it; when one of these is
    // missing the tab is hidden.
    show(FavoritesToggle, user && user->FavoriteVideos && !user->FavoriteVideos->empty());
    show(SavedToggle, HasSomeFiles());
  } else {
    show(FavoritesToggle, false);
    show(SavedToggle, false);
  }
  // Without a database client neither tab is touched, so both keep their last state.
  if (auto* client = KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr::Instance()) {
    if (auto* t = ChangeBackgroundToggle.Get()) t->SetInteractable(!client->Images360().empty());
    show(ExperiencesToggle, !client->Experiences().empty());
  }
}

// Gathers the HD and SD addresses of the library's videos and asks how many are stored. Two
// videos, one with both qualities and one with SD alone, give three addresses, and a count of 1
// already shows the Saved tab.
bool UITabSelector::HasSomeFiles() const {
  auto* files = KestrionCommons::Utils::FileController::Instance.Get();
  if (files == nullptr) return false;
  std::vector<std::string> urls;
  for (const auto& video : OrvoVRPlayer::Library::OrvoPlayerLibrary::GetVideos()) {
    if (!video) continue;
    if (auto hd = video->HDUrl()) urls.push_back(*hd);
    if (auto sd = video->SDUrl()) urls.push_back(*sd);
  }
  return files->GetFileCount(urls) > 0;
}

void UITabSelector::Fields(engine::FieldVisitor& v) {
  v.Field("SavedToggle", SavedToggle);
  v.Field("GalleryToggle", GalleryToggle);
  v.Field("FavoritesToggle", FavoritesToggle);
  v.Field("ChangeBackgroundToggle", ChangeBackgroundToggle);
  v.Field("ProfileToggle", ProfileToggle);
  v.Field("ExperiencesToggle", ExperiencesToggle);
  v.Field("buttons", buttons);
  v.Field("showUserButtons", showUserButtons);
  v.Field("selectedColor", selectedColor);
  v.Field("selectedHighlightColor", selectedHighlightColor);
  v.Field("selectedTextColor", selectedTextColor);
  v.Field("unselectedColor", unselectedColor);
  v.Field("unselectedTextColor", unselectedTextColor);
}

}  // namespace OrvoVRPlayer::UI
