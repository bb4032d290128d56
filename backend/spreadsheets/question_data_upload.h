#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/json/schema.h"
#include "backend/spreadsheets/services_local_time.h"

namespace KestrionCommons::GoogleSheets::Model {

// A spreadsheet row sent to the answer web app: stamped with the time and the access key at
// every send attempt.
struct BaseRowInsert {
  Services::LocalDateTime Timestamp;
  std::optional<std::string> key;

  BaseRowInsert() = default;
  BaseRowInsert(const BaseRowInsert&) = default;
  BaseRowInsert& operator=(const BaseRowInsert&) = default;
  virtual ~BaseRowInsert() = default;

  // The row as the web app receives it: the JSON writer's text of the whole row.
  virtual std::string ToJson() const { return Firebase::Json::Serialize(*this); }

  template <class S>
  static void Describe(S& s) {
    s.Field("Timestamp", &BaseRowInsert::Timestamp);
    s.Field("key", &BaseRowInsert::key);
  }
};

}  // namespace KestrionCommons::GoogleSheets::Model

namespace KestrionCommons::Firebase::Model {

// One answered questionnaire question.
struct QuestionDataUpload : GoogleSheets::Model::BaseRowInsert {
  std::optional<std::string> Brand;
  std::optional<std::string> Title;
  std::optional<std::string> VideoTitle;
  std::optional<std::string> UserEmail;
  std::optional<std::string> Question;
  std::optional<std::string> Answer;
  bool Pre = false;

  std::string ToJson() const override { return Json::Serialize(*this); }

  template <class S>
  static void Describe(S& s) {
    s.Field("Brand", &QuestionDataUpload::Brand);
    s.Field("Title", &QuestionDataUpload::Title);
    s.Field("VideoTitle", &QuestionDataUpload::VideoTitle);
    s.Field("UserEmail", &QuestionDataUpload::UserEmail);
    s.Field("Question", &QuestionDataUpload::Question);
    s.Field("Answer", &QuestionDataUpload::Answer);
    s.Field("Pre", &QuestionDataUpload::Pre);
    BaseRowInsert::Describe(s);
  }
};

}  // namespace KestrionCommons::Firebase::Model
