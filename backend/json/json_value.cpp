/*
 * Parses JSON text into documents and converts single values to and from the types that records
 * use. Text runs through the SAX parser into OrderedBuilder, which builds the whole document or
 * hands the members of one chosen object to a MemberSink as they complete. Parse reports bad text
 * through its error argument, while the Read functions throw ReadError when a value does not fit
 * the wanted type. Such an error collects the keys leading to the value, and Describe joins them
 * into a path.
 */
#include "backend/json/json_value.h"
#include "backend/json/member_sink.h"

#include "foundation/text_format.h"

#include <chrono>
#include <charconv>
#include <cmath>
#include <limits>

namespace KestrionCommons::Firebase::Json {
namespace {

// Strings are shown without quotes, other values as compact JSON. Text over 40 bytes is cut and
// marked with "...", which keeps a large object from filling the error message.
std::string Preview(const Value& value) {
  std::string text = value.is_string() ? value.get_ref<const std::string&>() : Dump(value);
  if (text.size() > 40) text = text.substr(0, 40) + "...";
  return text;
}

[[noreturn]] void Fail(const Value& value, std::string_view type) {
  throw ReadError("Error converting value " + Preview(value) + " to type '" + std::string(type) + "'.");
}

std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Succeeds when the whole trimmed text is a number: " +42 " gives 42, while "42px" fails because
// parsing stops before the end. The plus sign is removed by hand since from_chars does not accept
// one. On failure the caller must not use out.
template <class Number>
bool ParseNumberText(std::string_view text, Number& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Integers from floats round half to even, as the reader's numeric conversion does.
template <class Integer>
Integer IntegerFrom(const Value& value, std::string_view type) {
  // Must come before the signed test: is_number_integer is also true for unsigned values, and
  // reading one above the int64_t maximum as signed would change its value.
  if (value.is_number_unsigned()) {
    const auto v = value.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<Integer>::max())) Fail(value, type);
    return static_cast<Integer>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<int64_t>();
    if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max()) Fail(value, type);
    return static_cast<Integer>(v);
  }
  if (value.is_number_float()) {
    // With the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(value.get<double>());
    if (!(rounded >= static_cast<double>(std::numeric_limits<Integer>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<Integer>::max()))) {
      Fail(value, type);
    }
    return static_cast<Integer>(rounded);
  }
  if (value.is_string()) {
    // Text is parsed directly as an integer and not rounded, so the string "4.5" is refused
    // although the number 4.5 is read as 4.
    Integer parsed{};
    if (!ParseNumberText(value.get_ref<const std::string&>(), parsed)) {
      throw ReadError("Could not convert string to integer: " + Preview(value) + ".");
    }
    return parsed;
  }
  Fail(value, type);
}

// Keys that differ only in letter case name the same member, as the record reader finds them.
bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Builds the document bottom-up: the members of an open object or array collect in a frame (keys
// that can still be moved), and the finished container is made once at its exact size. Growing
// the document's own member lists instead copies every key each time a list is reallocated. With a
// sink, each member of the sink's object goes to it as soon as it is complete instead.
class OrderedBuilder {
 public:
  OrderedBuilder(Value& root, const MemberSink* sink) : root_(root), sink_(sink) {}

  bool null() { return Put(Value()); }
  bool boolean(bool v) { return Put(Value(v)); }
  bool number_integer(Value::number_integer_t v) { return Put(Value(v)); }
  bool number_unsigned(Value::number_unsigned_t v) { return Put(Value(v)); }
  bool number_float(Value::number_float_t v, const std::string&) { return Put(Value(v)); }
  // The parser lends its buffer by reference, so the text can be moved out instead of copied.
  bool string(std::string& v) { return Put(Value(std::move(v))); }
  bool binary(Value::binary_t& v) { return Put(Value::binary(std::move(v))); }
  bool start_object(std::size_t) {
    Open(true);
    // Called after Open so that the depth already counts this object. The receiver thus hears of
    // the object even when it has no members.
    if (sink_ != nullptr && sink_->open && AtSinkObject()) sink_->open();
    return true;
  }
  bool key(std::string& k) {
    // The key waits here until its value is complete, so in an open object the last key is the one
    // whose value is being read.
    frames_[depth_ - 1].keys.push_back(std::move(k));
    return true;
  }
  bool end_object() {
    Frame& frame = frames_[depth_ - 1];
    Value object = Value::object();
    auto& members = object.get_ref<Value::object_t&>();
    members.reserve(frame.values.size());
    // Keys and values pair up by index. Members are appended without a search for an equal key, so
    // a repeated key stays as a second member. For the sink's object both lists are empty, and it
    // stays in the document as an empty object.
    for (std::size_t i = 0; i < frame.values.size(); ++i) {
      members.emplace_back(std::move(frame.keys[i]), std::move(frame.values[i]));
    }
    return Close(std::move(object));
  }
  bool start_array(std::size_t) {
    Open(false);
    return true;
  }
  bool end_array() {
    Frame& frame = frames_[depth_ - 1];
    Value array = Value::array();
    auto& items = array.get_ref<Value::array_t&>();
    items.reserve(frame.values.size());
    for (auto& item : frame.values) items.push_back(std::move(item));
    return Close(std::move(array));
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    // Keeps the parser's message for ParseWith; returning false stops the parse.
    error_ = ex.what();
    return false;
  }
  const std::string& error() const { return error_; }

 private:
  // Frames stay allocated when they close, so their lists keep their room for the next container.
  struct Frame {
    bool object = false;
    std::vector<std::string> keys;
    std::vector<Value> values;
  };

  void Open(bool object) {
    // depth_ counts the open containers, and frames_ may be longer because closed frames are
    // reused. A frame is added when the nesting goes deeper than before.
    if (depth_ == frames_.size()) frames_.emplace_back();
    frames_[depth_].object = object;
    ++depth_;
  }
  // The container must already hold the frame's contents, since the lists are cleared here. The
  // depth drops before Put, so the container lands in its parent, or becomes the root when no
  // parent is left.
  bool Close(Value container) {
    Frame& frame = frames_[depth_ - 1];
    frame.keys.clear();
    frame.values.clear();
    --depth_;
    return Put(std::move(container));
  }
  // Whether the innermost open container is the object whose members go to the sink.
  bool AtSinkObject() const {
    const auto& path = sink_->path;
    // The root object is at depth 1, so a path of one key needs depth 2. With an empty path the
    // root's own members go to the sink.
    if (depth_ != path.size() + 1 || !frames_[depth_ - 1].object) return false;
    for (std::size_t i = 0; i < path.size(); ++i) {
      // The last key of each outer frame is the one whose value is now open, so comparing these
      // keys with the path tells where the parser is. The object test comes first because an
      // array's frame has no keys.
      if (!frames_[i].object || !SameKey(frames_[i].keys.back(), path[i])) return false;
    }
    return true;
  }
  bool Put(Value v) {
    if (depth_ == 0) {
      root_ = std::move(v);
      return true;
    }
    Frame& frame = frames_[depth_ - 1];
    if (sink_ != nullptr && AtSinkObject()) {
      // The value is complete here, nested containers included. Its key is then dropped and
      // nothing is stored, so the sink's object takes no room in the document. Members already
      // taken are not withdrawn if the text turns out to be broken further on.
      sink_->take(frame.keys.back(), v);
      frame.keys.pop_back();
      return true;
    }
    frame.values.push_back(std::move(v));
    return true;
  }

  Value& root_;
  const MemberSink* sink_;
  std::vector<Frame> frames_;
  std::size_t depth_ = 0;
  std::string error_;
};

std::optional<Value> ParseWith(std::string_view text, std::string& error, const MemberSink* sink) {
  Value root;
  OrderedBuilder builder(root, sink);
  // The final argument asks for strict parsing, so text left over after the document is an error.
  if (!Value::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true)) {
    error = builder.error().empty() ? "Unexpected end of the JSON text." : builder.error();
    return std::nullopt;
  }
  return root;
}

}  // namespace

// Keys must be added from the inside out, because Describe reads them in reverse.
void ReadError::Within(std::string_view key) { path_.emplace_back(key); }

std::string ReadError::Describe() const {
  if (path_.empty()) return message_;
  std::string path;
  for (auto it = path_.rbegin(); it != path_.rend(); ++it) {
    // An index in brackets follows its key without a dot: "name", "[2]" and "items", added in that
    // order, give "items[2].name".
    if (!path.empty() && it->front() != '[') path += '.';
    path += *it;
  }
  return message_ + " Path '" + path + "'.";
}

std::optional<Value> Parse(std::string_view text, std::string& error) { return ParseWith(text, error, nullptr); }

std::optional<Value> Parse(std::string_view text, std::string& error, const MemberSink& sink) {
  return ParseWith(text, error, &sink);
}

// Writes compact JSON and leaves non-ASCII text unescaped. Invalid UTF-8 is replaced with the
// replacement character, where the default handler would throw.
std::string Dump(const Value& value) { return value.dump(-1, ' ', false, Value::error_handler_t::replace); }

std::string DoubleText(double value) { return orvo::text::FormatGeneral(value); }

std::string ReadText(const Value& value) {
  switch (value.type()) {
    case Value::value_t::string:
      return value.get<std::string>();
    case Value::value_t::number_integer:
      return std::to_string(value.get<int64_t>());
    case Value::value_t::number_unsigned:
      return std::to_string(value.get<uint64_t>());
    case Value::value_t::number_float:
      return DoubleText(value.get<double>());
    case Value::value_t::boolean:
      // ReadBool ignores letter case, so these texts can be read back as booleans.
      return value.get<bool>() ? "True" : "False";
    default:
      throw ReadError("Unexpected " + std::string(value.type_name()) + " when reading a text.");
  }
}

int32_t ReadInt32(const Value& value) { return IntegerFrom<int32_t>(value, "Int32"); }
int64_t ReadInt64(const Value& value) { return IntegerFrom<int64_t>(value, "Int64"); }

double ReadDouble(const Value& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    double parsed = 0;
    if (!ParseNumberText(value.get_ref<const std::string&>(), parsed)) {
      throw ReadError("Could not convert string to double: " + Preview(value) + ".");
    }
    return parsed;
  }
  Fail(value, "Double");
}

float ReadFloat(const Value& value) {
  if (value.is_string()) {
    // Parsed straight to float, so the decimal text is rounded once and not first to double and
    // then again.
    float parsed = 0;
    if (!ParseNumberText(value.get_ref<const std::string&>(), parsed)) {
      throw ReadError("Could not convert string to float: " + Preview(value) + ".");
    }
    return parsed;
  }
  if (value.is_number()) return static_cast<float>(value.get<double>());
  Fail(value, "Single");
}

bool ReadBool(const Value& value) {
  if (value.is_boolean()) return value.get<bool>();
  // Any number other than zero is true, so 0.5 is too. Text is stricter: "true" and "false" are
  // accepted in any letter case, while "1" throws.
  if (value.is_number()) return value.get<double>() != 0;
  if (value.is_string()) {
    std::string text(Trim(value.get_ref<const std::string&>()));
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (text == "true") return true;
    if (text == "false") return false;
    throw ReadError("Could not convert string to boolean: " + Preview(value) + ".");
  }
  Fail(value, "Boolean");
}

DateTime ReadDateTime(const Value& value) {
  if (value.is_string()) {
    if (auto parsed = orvo::text::ParseIso8601(value.get_ref<const std::string&>())) return *parsed;
    throw ReadError("Could not convert string to DateTime: " + Preview(value) + ".");
  }
  Fail(value, "DateTime");
}

std::string DateTimeText(const DateTime& value) {
  return orvo::text::FormatDateTime(value, "yyyy-MM-dd'T'HH:mm:ss.FFFFFFFK");
}

DateTime UtcNow() {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;
  // The system clock counts from the Unix epoch in its own unit, so the count is converted to
  // ticks before the epoch's tick value is added.
  const auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  return {DateTime::kUnixEpochTicks + sinceEpoch.count(), orvo::DateTimeKind::Utc};
}

DateTime AddSeconds(const DateTime& value, double seconds) {
  DateTime result = value;
  // Rounds to the nearest tick, so a fraction of a second is kept. Negative seconds move the time
  // back, and the kind is copied from the input.
  result.ticks += static_cast<int64_t>(std::llround(seconds * static_cast<double>(DateTime::kTicksPerSecond)));
  return result;
}

// Null and the empty string both count as no value. Zero, false and empty containers do not.
bool IsAbsent(const Value& value) {
  return value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty());
}

// For callers to whom a text that is no number is an ordinary case: it returns nullopt where
// ReadFloat throws.
std::optional<float> ParseFloat(std::string_view text) {
  float parsed = 0;
  if (!ParseNumberText(text, parsed)) return std::nullopt;
  return parsed;
}

// Goes through the shortest decimal text that identifies the float. Widening 0.1f directly would
// be written as 0.10000000149011612, while the text "0.1" read as a double is written as 0.1.
Value WriteFloat(float value) {
  // Infinity and NaN have no JSON number form, so they skip the text step; Dump writes them as
  // null.
  if (!std::isfinite(value)) return Value(static_cast<double>(value));
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = 0;
  std::from_chars(buffer, result.ptr, widened);
  return Value(widened);
}

}  // namespace KestrionCommons::Firebase::Json
