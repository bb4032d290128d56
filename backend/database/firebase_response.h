/*
 * Defines what a backend request hands back and the two callback shapes that receive it, one for
 * the whole reply and one for text alone.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backend/json/schema.h"

namespace KestrionCommons::Firebase::Database {

using HeaderMap = Json::OrderedMap<std::string>;

// The reply of a backend request.
struct FirebaseResponse {
  int64_t responseCode = 0;  // only writes fill it
  HeaderMap headers;
  std::string response;

  // These names label the members for the visiting schema, so renaming one changes the described
  // form.
  template <class S>
  static void Describe(S& s) {
    s.Field("responseCode", &FirebaseResponse::responseCode);
    s.Field("headers", &FirebaseResponse::headers);
    s.Field("response", &FirebaseResponse::response);
  }
};

using OnResponse = std::function<void(const FirebaseResponse&)>;
using OnText = std::function<void(const std::string&)>;

}  // namespace KestrionCommons::Firebase::Database
