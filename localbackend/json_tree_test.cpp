/*
 * Runs stored-form conversion, both renderers, removal and path parsing in memory, with no server
 * or file. Values go through ToStored first, because that is the form the renderers expect.
 */
#include <gtest/gtest.h>

#include "json_tree.h"

namespace localbackend {
namespace {

// The text renderer serves reads, the tree renderer in-process reads: they must agree.
TEST(JsonTreeTest, TextAndTreeRenderingAgree) {
  const std::vector<std::string> values = {
      R"("text")", "41", "true", R"({"b":1,"a":{"z":null}})", R"(["x","y"])", R"({"0":"a","2":"c"})",
      R"({"0":"a","9":"b"})", R"({"01":"a","1":"b"})", R"({"-1":"a"})", R"([[1,2],{"0":{"0":"deep"}}])",
      R"({"quote\"key":"line\nbreak","unicode":"caf\u00e9"})"};
  for (const auto& text : values) {
    SCOPED_TRACE(text);
    Json stored;
    ASSERT_TRUE(ToStored(Json::parse(text), stored, nullptr));
    EXPECT_EQ(RenderText(&stored), Render(stored).dump());
  }
  EXPECT_EQ(RenderText(nullptr), "null");
}

TEST(JsonTreeTest, SetRemovesEmptiedParents) {
  JsonTree tree;
  // Removing a/b/c empties b, which goes too, while a stays for its child d. Removing a/d then
  // empties a, and the root ends as null, not as an empty object.
  tree.Set({"a", "b", "c"}, Json(1));
  tree.Set({"a", "d"}, Json(2));
  tree.Set({"a", "b", "c"}, Json());
  EXPECT_EQ(tree.Root(), Json::parse(R"({"a":{"d":2}})"));
  tree.Set({"a", "d"}, Json());
  EXPECT_TRUE(tree.Root().is_null());
}

TEST(JsonTreeTest, PathSegmentsFollowTheKeyRules) {
  DbPath path;
  EXPECT_TRUE(ParseDbPath("a//b/", path, nullptr));
  EXPECT_EQ(path, (DbPath{"a", "b"}));
  // "\xc0\xaf" spells '/' in two bytes, "\xed\xa0\x80" is the surrogate U+D800, and
  // "\xf4\x90\x80\x80" is U+110000, one past the last code point.
  for (const char* bad : {"a.b", "a$", "#", "[x]", "tab\tkey", "no\xffutf8", "cut\xc3", "overlong\xc0\xaf",
                          "surrogate\xed\xa0\x80", "past\xf4\x90\x80\x80"}) {
    EXPECT_FALSE(ParseDbPath(bad, path, nullptr)) << bad;
  }
  EXPECT_TRUE(ParseDbPath("caf\xc3\xa9/\xf0\x9f\x90\x84", path, nullptr));
}

}  // namespace
}  // namespace localbackend
