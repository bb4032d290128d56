#include <gtest/gtest.h>

#include "render_cache.h"

namespace localbackend {
namespace {

struct Step {
  DbPath at;
  const char* value;  // JSON in stored form; "null" removes
};

// A whole tree beside the cache: what each kept node must read as after every write.
class RenderCacheTest : public ::testing::Test {
 protected:
  std::string Expected(const DbPath& node) const {
    const Json* found = tree_.Find(node);
    return RenderText(found);
  }
  RenderCache::Text Read(const DbPath& node) {
    return cache_.Read(node, [&] {
      const Json* found = tree_.Find(node);
      return found ? *found : Json();
    });
  }
  void Write(const Step& step) {
    tree_.Set(step.at, Json::parse(step.value));
    auto staged = cache_.Stage({{step.at, Json::parse(step.value)}}, [&](const DbPath& at) {
      const Json* found = tree_.Find(at);
      return found ? *found : Json();
    });
    cache_.Finish(std::move(staged), true);
  }

  JsonTree tree_;
  RenderCache cache_{1 << 20, 1 << 20};
};

TEST_F(RenderCacheTest, KeptNodesFollowWritesBelowAboveAndBeside) {
  Write({{}, R"({"c":{"v1":{"views":"0","t":"a"},"v2":{"views":"0"}},"d":{"x":1}})"});
  const std::vector<DbPath> nodes = {{}, {"c"}, {"c", "v1"}, {"c", "v1", "views"}, {"d"}, {"e"}};
  for (const auto& node : nodes) Read(node);
  const std::vector<Step> steps = {
      {{"c", "v1", "views"}, R"("1")"},           // below
      {{"c", "v2"}, R"({"views":"7","n":{"0":"p","1":"q"}})"},
      {{"c", "v1", "views", "deep"}, "true"},     // a leaf becomes an object
      {{"c", "v1"}, "null"},                       // the kept node itself goes
      {{"c", "v1", "t"}, R"("back")"},             // and comes back
      {{"c"}, R"({"v1":{"views":"9"}})"},          // above
      {{"e", "f"}, "2"},                           // a kept missing node appears
      {{"d", "x"}, "null"},                        // an emptied parent goes
      {{}, R"({"z":1})"},                          // the root
  };
  for (const auto& step : steps) {
    Write(step);
    for (const auto& node : nodes) {
      EXPECT_EQ(Read(node)->Text(), Expected(node)) << "node " << nlohmann::json(node) << " after a write at "
                                                    << nlohmann::json(step.at);
    }
  }
}

// A collection big enough to be kept in pieces, one per record: writes into a record, beside the
// records and across them.
TEST_F(RenderCacheTest, PiecesFollowWritesInsideAndAcrossThem) {
  Json records = Json::object();
  for (int i = 0; i < 300; ++i) records["r" + std::to_string(i)] = {{"views", std::to_string(i)}, {"t", "x"}};
  Json list = Json::object();
  for (int i = 0; i < 300; ++i) list[std::to_string(i)] = {{"n", i}};
  tree_.Set({}, Json{{"c", records}, {"list", list}});
  const std::vector<DbPath> nodes = {{}, {"c"}, {"list"}};
  for (const auto& node : nodes) Read(node);
  std::string many = "{";
  for (int i = 0; i < 300; ++i) many += std::string(i ? "," : "") + "\"k" + std::to_string(i) + "\":1";
  many += "}";
  const std::vector<Step> steps = {
      {{"c", "r7", "views"}, R"("8")"},             // inside a piece
      {{"c", "r20", "views"}, R"("a longer count")"},  // pieces after one that changed length
      {{"c", "r21", "t"}, R"("y")"},
      {{"c", "r3", "t"}, R"("")"},
      {{"c", "r7", "new"}, R"({"deep":{"er":true}})"},
      {{"c", "r8"}, "null"},                        // a piece goes
      {{"c", "r8", "views"}, R"("back")"},          // a record added
      {{"c", "r9", "big"}, many.c_str()},           // a piece grows past the size of one
      {{"c", "r9", "big", "k3"}, "2"},
      {{"list", "4", "n"}, R"("quote\"d")"},       // inside an element of an array
      {{"list", "299"}, "null"},                    // the array gets shorter
      {{"list", "150", "n"}, "null"},               // a hole in the array
      {{"c"}, R"({"only":{"a":1}})"},               // the collection replaced
  };
  for (const auto& step : steps) {
    Write(step);
    for (const auto& node : nodes) {
      EXPECT_EQ(Read(node)->Text(), Expected(node)) << "node " << nlohmann::json(node) << " after a write at "
                                                    << nlohmann::json(step.at);
    }
  }
}

// A write that commits while a node is being loaded from an older snapshot still shows in it.
TEST_F(RenderCacheTest, AWriteDuringALoadIsNotLost) {
  Write({{"c"}, R"({"a":"1","b":"1"})"});
  const auto text = cache_.Read({"c"}, [&] {
    Json snapshot = *tree_.Find({"c"});
    Write({{"c", "a"}, R"("2")"});
    return snapshot;
  });
  EXPECT_EQ(text->Text(), R"({"a":"2","b":"1"})");
  EXPECT_EQ(Read({"c"})->Text(), R"({"a":"2","b":"1"})");
  EXPECT_EQ(Read({"c"})->Etag(), EtagOf(R"({"a":"2","b":"1"})"));
}

// Nodes past the limits are rendered for each read, and the least recently read go first.
TEST(RenderCacheLimits, BigNodesAreNotKeptAndOldOnesMakeRoom) {
  RenderCache cache(8, 16);
  int loads = 0;
  const auto read = [&](const char* key, const char* value) {
    return cache.Read({key}, [&] {
      ++loads;
      return Json(value);
    });
  };
  read("big", "more than eight");
  read("big", "more than eight");
  EXPECT_EQ(loads, 2);
  read("a", "1234");  // "1234" with its quotes: 6 bytes
  read("b", "1234");
  read("a", "1234");  // a is now the more recent
  read("c", "1234");  // b makes room
  loads = 0;
  read("a", "1234");
  read("c", "1234");
  EXPECT_EQ(loads, 0);
  read("b", "1234");
  EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace localbackend
