/*
 * Turns a page type into its name through a table read by the enum's number.
 */
#include "phone/framework/panel_type.h"

#include <array>

std::string PanelTypeName(PanelType type) {
  // Names sit in enum order, so a new type needs its name at the matching place: 5 gives
  // "VideoViewer", while 21 is past the end and gives "21".
  static constexpr std::array<const char*, 21> kNames = {
      "login",     "Contact",       "SavedVideos",  "SyncHost",         "CategoryVideoGallery",
      "VideoViewer", "SearchPanel", "Profile",      "Undefined",        "VideosInCategoryGallery",
      "CategoryEnvironmentGallery", "options", "optionsimage", "MapGallery", "EnvironmentDetail",
      "ScenarioGallery", "ScenarioDetail", "EnvironmentsInCategoryGallery", "UploadedGallery",
      "UploadedFileDetail", "Sorting"};
  const auto index = static_cast<std::int32_t>(type);
  if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) return std::to_string(index);
  return kNames[static_cast<std::size_t>(index)];
}
