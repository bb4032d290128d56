/*
 * Checks two paths of the server over HTTP: reads of a seeded spreadsheet, and rows posted to a
 * web app. SheetsTest writes its seed file and starts the server in SetUp, so its tests just send
 * requests; WebAppTest leaves the start to each test, since one of them needs its own options.
 * Stored rows are read back through server_->WebAppRows(). ColumnName is tested directly, without
 * a server.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "sheets.h"
#include "test_fixture.h"

namespace localbackend::testing {
namespace {

class SheetsTest : public ServerTest {
 protected:
  void SetUp() override {
    const auto seed = folder_ / "seed";
    std::filesystem::create_directories(seed);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // StartServer gets the folder as a seed. The extra empty text in q1's row, the number 7 and
    // the empty last row are there for the values test.
    std::ofstream(seed / "sheets.json") << R"({
      "book1": {"title": "Scenario questions", "sheets": [
        {"title": "Sheet1", "values": [["id", "link", "text"], ["q1", "q2", "First", ""], ["q2", "Null", 7], []]},
        {"title": "Tools", "values": [["id"], ["hammer"]]},
        {"title": "Empty", "values": []}
      ]}})";
    Options options = DefaultOptions();
    options.seed_dirs = {seed};
    StartServer(options);
  }
};

TEST_F(SheetsTest, DescriptionListsTheSheetsInOrder) {
  auto reply = Client().Get(("/v4/spreadsheets/book1/" + Key()).c_str());
  ASSERT_EQ(reply->status, 200);
  const Json book = Body(reply);
  EXPECT_EQ(book["spreadsheetId"], "book1");
  EXPECT_EQ(book["properties"]["title"], "Scenario questions");
  ASSERT_EQ(book["sheets"].size(), 3u);
  EXPECT_EQ(book["sheets"][1]["properties"]["title"], "Tools");
  EXPECT_EQ(book["sheets"][1]["properties"]["index"], 1);
  EXPECT_EQ(book["sheets"][1]["properties"]["sheetId"], 1);
}

TEST_F(SheetsTest, ValuesAreRowsOfTextsMatchedByTitleInAnyCase) {
  for (const char* name_text : {"sheet1", "SHEET1", "Sheet1"}) {
    const std::string name = name_text;
    SCOPED_TRACE(name);
    auto reply = Client().Get(("/v4/spreadsheets/book1/values/" + name + Key()).c_str());
    ASSERT_EQ(reply->status, 200);
    const Json values = Body(reply);
    EXPECT_EQ(values["majorDimension"], "ROWS");
    // The range covers the filled cells: columns A to C and three rows, the header, q1 and q2. The
    // empty fourth text of q1's row and the empty fourth row do not widen it.
    EXPECT_EQ(values["range"], "Sheet1!A1:C3");
    // Numbers come as text; trailing empty cells and rows are left out.
    EXPECT_EQ(values["values"], Json::parse(R"([["id","link","text"],["q1","q2","First"],["q2","Null","7"]])"));
  }
  // A sheet without rows is still found, but its reply leaves the member out instead of sending an
  // empty array.
  EXPECT_FALSE(Body(Client().Get(("/v4/spreadsheets/book1/values/empty" + Key()).c_str())).contains("values"));
}

TEST_F(SheetsTest, UnknownSheetsAndSpreadsheetsAndKeysAreErrors) {
  auto sheet = Client().Get(("/v4/spreadsheets/book1/values/nosuch" + Key()).c_str());
  EXPECT_EQ(sheet->status, 400);
  EXPECT_EQ(Body(sheet)["error"]["status"], "INVALID_ARGUMENT");
  auto book = Client().Get(("/v4/spreadsheets/nobook/" + Key()).c_str());
  EXPECT_EQ(book->status, 404);
  EXPECT_EQ(Body(book)["error"]["status"], "NOT_FOUND");
  // A wrong key and a missing key are told apart: 400 for the first, 403 for the second.
  EXPECT_EQ(Client().Get("/v4/spreadsheets/book1/?key=wrong")->status, 400);
  EXPECT_EQ(Client().Get("/v4/spreadsheets/book1/")->status, 403);
  EXPECT_EQ(Client().Get(("/v4/spreadsheets/book1/values/Sheet1!A1:B2" + Key()).c_str())->status, 400);
}

TEST(ColumnNameTest, Letters) {
  EXPECT_EQ(ColumnName(1), "A");
  EXPECT_EQ(ColumnName(26), "Z");
  EXPECT_EQ(ColumnName(27), "AA");
  // One and two letters name 26 + 26 * 26 = 702 columns, so 703 is the first with three.
  EXPECT_EQ(ColumnName(703), "AAA");
}

// Equal numbers give equal rows, so a test gets the expected row by calling this again: Row(2) has
// the question "Q2".
Json Row(int n) {
  std::string question = "Q";
  question += std::to_string(n);
  return {{"Brand", "OrvoVR"}, {"Question", question}, {"Answer", "A"}, {"Pre", true}, {"key", "k"}};
}

class WebAppTest : public ServerTest {};

TEST_F(WebAppTest, RowsAreAppendedInOrder) {
  StartServer();
  for (int n = 1; n <= 3; ++n) {
    auto reply = Client().Post("/macros/s/AKfy-script/exec", Row(n).dump(), "application/json");
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(Body(reply)["result"], "success");
  }
  const Json rows = server_->WebAppRows();
  ASSERT_EQ(rows.size(), 3u);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(rows[n]["webApp"], "AKfy-script");
    EXPECT_EQ(rows[n]["row"], Row(n + 1));
  }
  EXPECT_EQ(Body(Client().Get(("/_admin/webapp-rows" + AdminAuth()).c_str())), rows);
}

TEST_F(WebAppTest, EveryNthRowIsRefusedAndItsRetryLands) {
  Options options = DefaultOptions();
  options.refuse_every_nth_row = 2;
  StartServer(options);
  std::vector<int> statuses;
  for (int n = 1; n <= 3; ++n) {
    statuses.push_back(Client().Post("/macros/s/id/exec", Row(n).dump(), "application/json")->status);
  }
  EXPECT_EQ(statuses, (std::vector<int>{200, 503, 200}));
  // The retry of row 2 is attempt 4: refused again; attempt 5 lands.
  EXPECT_EQ(Client().Post("/macros/s/id/exec", Row(2).dump(), "application/json")->status, 503);
  EXPECT_EQ(Client().Post("/macros/s/id/exec", Row(2).dump(), "application/json")->status, 200);
  const Json rows = server_->WebAppRows();
  ASSERT_EQ(rows.size(), 3u);
  // Rows stand in the order in which they were stored, so row 2 comes after row 3.
  EXPECT_EQ(rows[0]["row"], Row(1));
  EXPECT_EQ(rows[1]["row"], Row(3));
  EXPECT_EQ(rows[2]["row"], Row(2));
}

TEST_F(WebAppTest, RowsThatAreNotJsonObjectsAreRefused) {
  StartServer();
  // Broken JSON, an array and a text: the last two parse, but neither is an object.
  for (const char* body : {"{broken", "[1]", "\"text\""}) {
    auto reply = Client().Post("/macros/s/id/exec", body, "application/json");
    EXPECT_EQ(reply->status, 400);
    EXPECT_EQ(Body(reply)["result"], "error");
  }
  EXPECT_TRUE(server_->WebAppRows().empty());
  EXPECT_EQ(Client().Get("/macros/s/id/exec")->status, 405);
}

}  // namespace
}  // namespace localbackend::testing
