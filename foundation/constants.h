/*
 * Holds texts and one number fixed at compile time. Every member is static constexpr, so code
 * reads it through the struct's name, needs no instance and has no start-up order to respect. The
 * texts are plain character pointers, so == between two of them compares addresses; make one a
 * std::string or std::string_view before comparing or joining.
 */
#pragma once

#include <cstdint>

namespace KestrionCommons::Utils {

// The shared names of the system: file extensions, activity texts, data file names and the preference
// keys of the offline catalogue copies.
struct Constants {
  // The dot is part of each extension, so it goes straight behind a base name: "42" and ".jpg"
  // give "42.jpg".
  static constexpr const char* IMAGE_JPG_EXTENSION = ".jpg";
  static constexpr const char* IMAGE_PNG_EXTENSION = ".png";
  static constexpr const char* VIDEO_EXTENSION = ".mp4";
  static constexpr const char* SUBTITLE_EXTENSION = ".srt";

  // These texts end in a space, so a title can follow without a separator.
  static constexpr const char* VIDEO_ACTIVITY = "Played Video: ";
  static constexpr const char* IMAGE_ACTIVITY = "Viewed Image: ";
  static constexpr const char* EXPERIENCE_ACTIVITY = "Viewed Experience: ";
  static constexpr const char* LOGIN_ACTIVITY = "Logged in to ";
  static constexpr std::int32_t ACTIVITY_COMPLETED_VALUE = 100;

  static constexpr const char* USER_KEY = "user";
  static constexpr const char* USER_ID_TOKEN = "user_i";
  static constexpr const char* USER_REFRESH_TOKEN = "user_r";
  static constexpr const char* USER_ACTIVITIES_KEY = "user_activities";
  static constexpr const char* USER_SYNCED_VIDS_KEY = "user_synced_vids";
  static constexpr const char* LOCAL_KEY_SURVEY_ANSWERS = "user_survey_answers";

  // A stored value is found by the exact text of its key, odd spelling included: after a change
  // here, whatever was saved under the old text is no longer found.
  static constexpr const char* LOCAL_KEY_QUESTIONAIRES = "DatabaseKeyQuestionaires";
  static constexpr const char* LOCAL_KEY_CATEGORIES = "DatabaseKeyCategories";
  static constexpr const char* LOCAL_KEY_TAGS = "DatabaseKeyTags";
  static constexpr const char* LOCAL_KEY_VIDEOS = "DatabaseKeyVideos";
  static constexpr const char* LOCAL_KEY_IMAGES = "DatabaseKeyImages";
  static constexpr const char* LOCAL_KEY_MESH3D = "DatabaseKeyMesh3D";
  static constexpr const char* LOCAL_KEY_TRACKERIMAGE = "DatabaseKeyTrackerImage";
  static constexpr const char* LOCAL_KEY_MEDIA = "DatabaseKeyMedia";
  static constexpr const char* LOCAL_KEY_COUNTRIES = "DatabaseKeyCountries";
  static constexpr const char* LOCAL_KEY_AUTHORS = "DatabaseKeyAuthors";
  static constexpr const char* LOCAL_KEY_MAPCATEGORY = "DatabaseKeyMapCategories";
  static constexpr const char* LOCAL_KEY_EXPERIENCES = "DatabaseKeyExperiences";
  static constexpr const char* LOCAL_VIDEOS_META = "DatabaseKeyVideosMeta";
};

}  // namespace KestrionCommons::Utils
