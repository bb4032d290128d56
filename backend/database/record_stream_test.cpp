/*
 * Holds the streaming record reader to the result of deserializing the same text whole: equal
 * records in equal order, or an equal error. Both results are flattened into one string, so a case
 * consists of a reply text and nothing else. The last test goes a level lower and hands a member
 * sink to the parser, checking what the sink received as well as what stayed in the document.
 */
#include "backend/database/record_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Json = KestrionCommons::Firebase::Json;
namespace Model = KestrionCommons::Firebase::Model;
using KestrionCommons::Firebase::Database::detail::ReadRecords;

namespace {

// The records in order with all their stored members, or the error: what a reader hands the catalogue.
template <class R>
std::string Outcome(const Json::Parsed<Model::RecordMap<R>>& parsed) {
  if (parsed.failed()) return "error: " + parsed.error;
  // A missing value gets its own word because an empty map already yields an empty string, and the
  // two must stay distinguishable.
  if (!parsed.value) return "nothing";
  std::string out;
  for (const auto& [id, record] : *parsed.value) {
    out += std::string(id) + "=" + Json::Dump(Json::ToValue(*record, Json::WriteMode::Stored)) + ";";
  }
  return out;
}

Json::Parsed<Model::RecordMap<Model::Video>> Streamed(const std::string& text) {
  return ReadRecords<Model::VideosResponse, Model::Video>(
      text, {"en-US"}, [](Model::VideosResponse& whole) { return whole.Videos ? &*whole.Videos : nullptr; });
}

Json::Parsed<Model::RecordMap<Model::Video>> WholeDocument(const std::string& text) {
  auto parsed = Json::Deserialize<Model::VideosResponse>(text);
  // A reply without the map but without a parse error passes on an empty error, so Outcome says
  // "nothing" instead of reporting a failure.
  if (parsed.failed() || !parsed.value || !parsed.value->Videos) return {std::nullopt, parsed.error};
  return {std::move(*parsed.value->Videos), {}};
}

TEST(RecordStream, ReadsEveryReplyAsTheWholeDocumentReadDoes) {
  const char* cases[] = {
      R"({"en-US":{"v1":{"title":"One"},"v2":{"title":"Two"}}})",
      R"({"en-US":{"v1":{"title":"One"},"gone":null,"v2":{"title":"Two"},"v1":{"title":"Again"}}})",
      R"({"EN-us":{"v1":{"title":"Folded key"}},"other":{"v9":{"title":"Not a record"}}})",
      R"({"en-US":{"v1":{"title":"Earlier"}},"en-US":{"v2":{"title":"Later"}}})",
      R"({"en-US":[["v1",{"title":"Stored pairs"}]]})",
      R"({"en-US":{}})",
      R"({"en-US":null})",
      R"({"fr-FR":{"v1":{"title":"Elsewhere"}}})",
      R"(null)",
      R"({"en-US":{"v1":{"title":"One"},"v2":{"views":{"no":"text"}}}})",
      R"({"en-US":{"v1":7}})",
      R"({"en-US":17})",
      R"([1,2])",
      R"({"en-US":{"v1":{"views":[]}},"cut":)",
      R"({"en-US":{"v1":{"title":"Cut short"})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // The whole-document read supplies the expected result, so repeated ids, repeated language
    // keys and error texts need no literals here.
    EXPECT_EQ(Outcome(Streamed(text)), Outcome(WholeDocument(text)));
  }
}

TEST(RecordStream, ABareMapReadsItsRootsMembers) {
  const auto read = [](const std::string& text) {
    // The empty path makes the root itself the record map, so the callback returns the whole
    // object.
    return Outcome(ReadRecords<Model::RecordMap<Model::Media>, Model::Media>(
        text, {}, [](Model::RecordMap<Model::Media>& whole) { return &whole; }));
  };
  const char* cases[] = {
      R"({"m1":{"file":"a.png"},"m2":null,"m3":{"file":"b.png"}})",
      R"([["m1",{"file":"a.png"}]])",
      R"({"m1":{"sizes":{"not":"a list"}}})",
      R"("text")",
      R"(null)",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(read(text), Outcome(Json::Deserialize<Model::RecordMap<Model::Media>>(text)));
  }
}

TEST(RecordStream, MembersLeaveTheDocumentAsTheyAreTaken) {
  std::vector<std::string> taken;
  int opened = 0;
  const Json::MemberSink sink{{"a", "b"},
                              [&] { ++opened; },
                              [&](const std::string& key, Json::Value& value) { taken.push_back(key + Json::Dump(value)); }};
  std::string error;
  const auto left = Json::Parse(R"({"a":{"b":{"x":1,"y":[2]},"c":{"z":3}},"A":{"B":{"w":null}},"b":{"q":4}})", error, sink);
  ASSERT_TRUE(left) << error;
  EXPECT_EQ(Json::Dump(*left), R"({"a":{"b":{},"c":{"z":3}},"A":{"B":{}},"b":{"q":4}})");
  // Each entry is a key followed by its dumped value, so member y holding [2] gives "y[2]". The
  // path also matches "A" and "B", hence "wnull", while the top-level "b" is not below "a" and
  // stays untouched.
  EXPECT_EQ(taken, (std::vector<std::string>{"x1", "y[2]", "wnull"}));
  // The opening callback runs once for each object matching the path, here a/b and A/B.
  EXPECT_EQ(opened, 2);
}

}  // namespace
