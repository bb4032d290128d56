#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/json/schema.h"
#include "backend/model/boxed.h"
#include "backend/model/optional_list.h"
#include "backend/model/optional_text.h"
#include "backend/model/optional_text_list.h"

namespace KestrionCommons::Firebase::Model {

using Json::DateTime;
using Json::OrderedMap;

// CMS bookkeeping of a record.
struct Meta {
  OptionalText CreatedBy;
  DateTime createDate;
  DateTime createdDate;
  OptionalText lastModifiedBy;
  DateTime lastModifiedDate;

  template <class S>
  static void Describe(S& s) {
    s.Field("CreatedBy", &Meta::CreatedBy);
    s.Field("createDate", &Meta::createDate);
    s.Field("createdDate", &Meta::createdDate);
    s.Field("lastModifiedBy", &Meta::lastModifiedBy);
    s.Field("lastModifiedDate", &Meta::lastModifiedDate);
  }
};

// Base of every catalogue record that has an id.
struct Model {
  OptionalText id;
  Boxed<Meta> meta;  // out of line: most records have none
  std::optional<int32_t> order;

  Model() = default;
  Model(const Model&) = default;
  Model& operator=(const Model&) = default;
  virtual ~Model() = default;

  std::optional<std::string> Id() const { return id; }
  std::optional<int32_t> Order() const { return order; }

  // -1 or 1 when both records have an order that differs, 0 otherwise. Not a strict weak order:
  // sort only with SortByEditorOrder.
  virtual int CompareTo(const Model& other) const;

  template <class S>
  static void Describe(S& s) {
    s.Field("id", &Model::id);
    s.Field("__meta__", &Model::meta);
    s.Field("order", &Model::order);
    s.Computed("Id", &Model::Id);
    s.Computed("Order", &Model::Order);
  }
};

// Sorts by CompareTo. Because records without an order compare equal to every other one, the
// comparison is not transitive and a library sort is undefined for it; this insertion sort only
// moves a record before a neighbour that compares greater, which is defined for any answers.

template <class T>
void SortByEditorOrder(std::vector<std::shared_ptr<T>>& records) {
  for (std::size_t i = 1; i < records.size(); ++i) {
    for (std::size_t j = i; j > 0 && records[j - 1]->CompareTo(*records[j]) > 0; --j) {
      std::swap(records[j - 1], records[j]);
    }
  }
}

}  // namespace KestrionCommons::Firebase::Model
