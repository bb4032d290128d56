#pragma once

// The collections of the catalogue as the load chain and the lazy properties read them.

#include <string>
#include <vector>

#include "backend/database/firebase_database_orvovr.h"

namespace KestrionCommons::Firebase::Database::detail {

enum class FillResult { Filled, Nothing, Unparseable };

// What a failed read falls back to.
enum class Fallback {
  StoredThenSuccess,   // use the stored copy and go on as after a reply
  FailureThenStored,   // tell the caller, then use the stored copy
  StoredSilently,      // use the stored copy, no callback
};

struct Collection {
  std::string path;          // after the database root
  const char* key;           // preference key of the offline copy
  const char* chainWord;     // "No <word> found on db"
  const char* lazyWord;      // "Could not deserialize local saved <word>"; null: no lazy load
  Fallback fallback;
  FillResult (*fill)(FirebaseDatabaseOrvovr& client, const std::string& text, std::string& error);
};

enum CollectionId {
  kCountries,
  kAuthors,
  kMapCategories,
  kTags,
  kQuestionaires,
  kMedia,
  kExperiences,
  kImages,
  kMeshes,
  kTrackerImages,
  kVideos,
  kCategories,
  kCollectionCount
};

const Collection& CollectionOf(CollectionId id);

}  // namespace KestrionCommons::Firebase::Database::detail
