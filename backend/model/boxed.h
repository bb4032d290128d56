#pragma once

// An optional part of a record kept out of line: records that lack it (most media and images
// lack their CMS bookkeeping) pay a pointer instead of the part's whole size.

#include <memory>
#include <optional>
#include <utility>

#include "backend/json/schema.h"

namespace KestrionCommons::Firebase::Model {

template <class T>
class Boxed {
 public:
  Boxed() = default;
  Boxed(std::nullopt_t) {}
  Boxed(T value) : value_(std::make_unique<T>(std::move(value))) {}
  Boxed(const Boxed& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(const Boxed& other) {
    if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;
  Boxed& operator=(std::nullopt_t) {
    value_.reset();
    return *this;
  }

  T& emplace() {
    value_ = std::make_unique<T>();
    return *value_;
  }
  void reset() { value_.reset(); }
  bool has_value() const { return value_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return value_.get(); }
  const T* operator->() const { return value_.get(); }

 private:
  std::unique_ptr<T> value_;
};

}  // namespace KestrionCommons::Firebase::Model

namespace KestrionCommons::Firebase::Json {

template <class X>
struct Codec<Model::Boxed<X>> {
  static void Read(Value& json, Model::Boxed<X>& out) {
    if (json.is_null()) {
      out.reset();
      return;
    }
    X value{};
    Codec<X>::Read(json, value);
    out = std::move(value);
  }
  static void Write(Value& out, const Model::Boxed<X>& value, WriteMode mode) {
    if (value) {
      Codec<X>::Write(out, *value, mode);
    } else {
      out = nullptr;
    }
  }
};

}  // namespace KestrionCommons::Firebase::Json
