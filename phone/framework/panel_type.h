// The phone's page types, as the hub opens them and the bars read them.
#pragma once

#include <cstdint>
#include <string>

enum class PanelType : std::int32_t {
  login = 0,
  Contact = 1,
  SavedVideos = 2,
  SyncHost = 3,
  CategoryVideoGallery = 4,
  VideoViewer = 5,
  SearchPanel = 6,
  Profile = 7,
  Undefined = 8,
  VideosInCategoryGallery = 9,
  CategoryEnvironmentGallery = 10,
  options = 11,
  optionsimage = 12,
  MapGallery = 13,
  EnvironmentDetail = 14,
  ScenarioGallery = 15,
  ScenarioDetail = 16,
  EnvironmentsInCategoryGallery = 17,
  UploadedGallery = 18,
  UploadedFileDetail = 19,
  Sorting = 20,
};

// The type's name ("VideoViewer" for 5); the number for a value outside the list.
std::string PanelTypeName(PanelType type);
