/*
 * Holds the account record, largely as optional members, so that an absent value can be told from
 * an empty one, and maps each member to its key in Describe. Scenario progress lives inside the
 * record: the scenario store puts its own record into Scenarios and then has the whole user
 * written. Member names and keys are independent, so a member can be renamed freely, while a
 * changed key no longer matches stored data.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/model/image360.h"
#include "backend/model/model.h"
#include "backend/model/scenario_database.h"

namespace KestrionCommons::Firebase::Model {

// The account record, addressed by LocalId; its base id is never set.
struct User : Model {
  std::optional<OrderedMap<std::string>> FavoriteVideos;
  std::optional<OrderedMap<std::string>> FavoriteImages;
  std::optional<OrderedMap<std::string>> localauthors;
  std::optional<OrderedMap<std::shared_ptr<Image360>>> localImageuploads;
  // Keyed by product name, "_" and scene id, as in OrvoVR_vantel. The pointers are shared with the
  // scenario store, so its changes show here before a save.
  std::optional<OrderedMap<std::shared_ptr<::KestrionCommons::Firebase::Model::Scenarios::ScenarioDatabase>>> Scenarios;
  std::optional<std::string> FirstName;
  std::optional<std::string> LastName;
  std::optional<std::string> UserName;
  std::optional<std::string> Email;
  std::optional<std::string> CompanyOrSchool;
  std::optional<std::string> LearningArea;
  std::optional<std::string> LocalId;
  std::optional<std::string> Country;
  std::optional<std::vector<std::string>> Activities;
  // Not optional, so an absent value cannot be told from false.
  bool NewsUpdates = false;
  std::optional<std::vector<std::string>> ProfilePicture;
  std::optional<std::vector<std::string>> BackgroundPicture;

  // Gives every missing container an empty one; everything present stays.
  void Initialize();

  template <class S>
  static void Describe(S& s) {
    Model::Describe(s);
    s.Field("favoriteVideos", &User::FavoriteVideos);
    s.Field("favoriteImages", &User::FavoriteImages);
    s.Field("localauthors", &User::localauthors);
    s.Field("localImageuploads", &User::localImageuploads);
    s.Field("scenarios", &User::Scenarios);
    s.Field("firstname", &User::FirstName);
    s.Field("lastname", &User::LastName);
    s.Field("username", &User::UserName);
    s.Field("email", &User::Email);
    s.Field("companyschool", &User::CompanyOrSchool);
    s.Field("learningarea", &User::LearningArea);
    s.Field("localId", &User::LocalId);
    s.Field("country", &User::Country);
    s.Field("activityLog", &User::Activities);
    s.Field("newsupdates", &User::NewsUpdates);
    s.Field("ProfilePicture", &User::ProfilePicture);
    s.Field("BackgroundPicture", &User::BackgroundPicture);
  }
};

// The user collection's wrapper; no flow reads it.
struct UserResponse {
  // Starts as an empty map, not as absent.
  std::optional<OrderedMap<std::shared_ptr<User>>> Users = OrderedMap<std::shared_ptr<User>>{};

  template <class S>
  static void Describe(S& s) {
    // The same segment stands in the path of user records, /users/en-US/.
    s.Field("en-US", &UserResponse::Users);
  }
};

}  // namespace KestrionCommons::Firebase::Model
