/*
 * Holds a questionnaire record as plain data: its own texts, its videos, and its questions with
 * their answer options. Each struct's static Describe ties JSON keys to members, and the nesting
 * runs from Questionaire through Question to QuestionOption. Texts and lists are optional, so an
 * absent one stays distinct from an empty one.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/model/model.h"

namespace KestrionCommons::Firebase::Model {

struct VideoData {
  bool Type = false;  // true: shown before the video, false: after it
  std::optional<std::vector<std::string>> VideoId;

  // Nothing when the list is absent or empty.
  std::optional<std::string> Id() const {
    if (!VideoId || VideoId->empty()) return std::nullopt;
    return VideoId->front();
  }

  template <class S>
  static void Describe(S& s) {
    s.Field("type", &VideoData::Type);
    s.Field("video", &VideoData::VideoId);
    // Listed as computed because it has no member of its own: with VideoId holding "a" and "b" it
    // gives "a".
    s.Computed("Id", &VideoData::Id);
  }
};

struct QuestionOption {
  std::optional<std::string> Answer;

  template <class S>
  static void Describe(S& s) {
    s.Field("answer", &QuestionOption::Answer);
  }
};

struct Question {
  std::optional<std::string> Title;
  std::optional<std::string> Description;
  std::optional<std::vector<QuestionOption>> Options;

  template <class S>
  static void Describe(S& s) {
    s.Field("title", &Question::Title);
    s.Field("description", &Question::Description);
    s.Field("options", &Question::Options);
  }
};

struct Questionaire : Model {
  bool Enabled = false;
  std::optional<std::string> Title;
  std::optional<std::string> Description;
  std::optional<std::vector<VideoData>> Video;
  std::optional<std::vector<Question>> Questions;

  template <class S>
  static void Describe(S& s) {
    // Brings in the base members; without this call only the five fields below would be described.
    Model::Describe(s);
    s.Field("enabled", &Questionaire::Enabled);
    s.Field("title", &Questionaire::Title);
    s.Field("description", &Questionaire::Description);
    s.Field("video", &Questionaire::Video);
    s.Field("questions", &Questionaire::Questions);
  }
};

}  // namespace KestrionCommons::Firebase::Model
