// Reads a collection's records one by one as the parse completes each, so its whole document never stands.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/json/member_sink.h"
#include "backend/json/schema.h"
#include "backend/model/responses.h"

namespace KestrionCommons::Firebase::Database::detail {

template <class R>
struct RecordStream {
  Model::RecordMap<R> records;
  bool opened = false;  // the records' object was met: they come from here, not from the document
  std::optional<Json::ReadError> failure;

  // `path` leads from the root to the object of records.
  Json::MemberSink Sink(std::vector<std::string> path) {
    return {std::move(path),
            [this] {
              // A repeated object replaces the earlier one, as a later key does in the document.
              records.clear();
              opened = true;
            },
            [this](const std::string& key, Json::Value& value) {
              if (failure || value.is_null()) return;  // a record map never holds an empty slot
              std::shared_ptr<R> record;
              try {
                Json::Codec<std::shared_ptr<R>>::Read(value, record);
              } catch (Json::ReadError& error) {
                error.Within(key);
                failure = std::move(error);  // kept until the parse ends: a syntax error comes first
                return;
              }
              records.Set(key, std::move(record));
            }};
  }
};

// Parses `text` as a `Whole` whose records sit at `path`; `pick` finds the records' member in a
// `Whole`. Returns the records, nothing for the text "null" or a missing member, or the error.
template <class Whole, class R, class Pick>
Json::Parsed<Model::RecordMap<R>> ReadRecords(const std::string& text, std::vector<std::string> path, Pick pick) {
  RecordStream<R> stream;
  const std::vector<std::string> where = path;
  std::string error;
  auto json = Json::Parse(text, error, stream.Sink(std::move(path)));
  if (!json) return {std::nullopt, error};
  if (stream.failure) {
    for (auto it = where.rbegin(); it != where.rend(); ++it) stream.failure->Within(*it);
    return {std::nullopt, stream.failure->Describe()};
  }
  // What is left is the document around the records, read as it always was.
  auto parsed = Json::FromValue<Whole>(std::move(*json));
  if (parsed.failed()) return {std::nullopt, parsed.error};
  if (!parsed.value) return {};
  auto* records = pick(*parsed.value);
  if (records == nullptr) return {};
  if (!stream.opened) return {std::move(*records), {}};
  // Grown one record at a time, the map has up to twice the room it needs; the catalogue keeps it.
  Model::RecordMap<R> exact;
  exact.reserve(stream.records.size());
  for (auto& [id, record] : stream.records) exact.Set(std::move(id), std::move(record));
  return {std::move(exact), {}};
}

}  // namespace KestrionCommons::Firebase::Database::detail
