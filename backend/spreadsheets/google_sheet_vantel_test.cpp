/*
 * Runs the spreadsheet reader against a local backend or a scripted HTTP server, and checks the
 * row search and the settings loader on their own. CreateReader builds a reader that starts its
 * requests once its object is activated, and a listener counts the announcements in announced. The
 * tests drive the engine with RunUntil until the replies have been handled, then check lookups,
 * link chains, log lines and the count. A test that creates several readers has to destroy each
 * one before the next, because the class admits a single instance.
 */
#include "backend/spreadsheets/google_sheet_vantel.h"

#include <gtest/gtest.h>

#include <future>

#include <chrono>
#include <string>
#include <vector>

#include "backend/testing/services_test_support.h"
#include "engine/web/web_request.h"
#include "testing/engine_harness.h"
#include "testing/scratch_folder.h"
#include "testing/test_http_server.h"

using KestrionCommons::GoogleSheets::Connection::GoogleSheetVantelVRManager;
using KestrionCommons::GoogleSheets::Model::Row;
using KestrionCommons::GoogleSheets::Model::SheetData;
using KestrionCommons::GoogleSheets::Model::SpreadSheet;
using KestrionCommons::GoogleSheets::SerializableObjects::SheetConfigData;
using json = nlohmann::ordered_json;
using testing_support::ScriptedReply;

namespace {

// The rows cover one case each: an upper-case id, links in mixed case, a loop across two sheets, a
// link to no row, a row without a link cell and a sheet with only a header. The first header
// starts with "q1" so that a search that failed to skip it would return the wrong row.
const json kQuestions = {
    {"book",
     {{"title", "Questions"},
      {"sheets",
       json::array({{{"title", "Sheet1"},
                     {"values", json::array({json::array({"q1", "link", "text"}),  // header row: never matched
                                             json::array({"q1", "q2", "Which way?"}),
                                             json::array({"Q9", "Null", "Upper-case id"}),
                                             json::array({"q2", "Q3", "Carry what?"}),
                                             json::array({"loop1", "LOOP2"}),
                                             json::array({"missing", "nowhere"})})}},
                    {{"title", "More Questions"},
                     {"values", json::array({json::array({"id", "link"}), json::array({"q3", "Null", "Exit?"}),
                                             json::array({"loop2", "loop1"}), json::array({"q4"})})}},
                    {{"title", "Single"}, {"values", json::array({json::array({"only", "row"})})}}})}}}};

class VantelTest : public ::testing::Test {
 protected:
  GoogleSheetVantelVRManager& CreateReader(std::shared_ptr<SheetConfigData> settings) {
    auto& object = harness.scene().CreateObject("Sheets");
    // The object stays inactive until the settings and the listener are in place, because Awake
    // derives the base address and the key from the settings and Start sends the first request.
    object.SetActive(false);
    auto& reader = object.AddComponent<GoogleSheetVantelVRManager>();
    reader.sheetConfigData = std::move(settings);
    reader.SheetDownloaded.AddListener([this](const std::shared_ptr<SpreadSheet>&) { ++announced; });
    object.SetActive(true);
    return reader;
  }

  // Members are destroyed in reverse order, so the harness with its readers goes before the
  // backend they talk to, and the folder goes last.
  testing_support::ScratchFolder folder;
  std::unique_ptr<localbackend::Server> backend;
  testing_support::EngineHarness harness;
  int announced = 0;
};

TEST_F(VantelTest, ReadsTheWholeSpreadsheetAndLooksRowsUp) {
  backend = services_testing::StartLocalBackend(folder.path(), kQuestions);
  auto& reader = CreateReader(services_testing::Settings(folder.path(), backend->BaseUrl(), backend->ApiKey(), "book"));
  ASSERT_TRUE(harness.RunUntil([&] { return announced > 0; }));
  // The extra steps give a wrongly repeated announcement time to show up in the count.
  harness.Step(3);
  EXPECT_EQ(announced, 1);
  ASSERT_NE(reader.spreadSheet, nullptr);
  EXPECT_EQ(reader.spreadSheet->Sheets->size(), 3u);

  struct Lookup {
    std::string sheet, id;
    // Empty when the lookup should find no row.
    std::optional<std::string> foundText;
  };
  for (const Lookup& c : std::vector<Lookup>{
           {"SHEET1", "Q1", "Which way?"},       // both lower-cased before the search
           {"sheet1", "Q9", std::nullopt},       // the cell "Q9" is not lower case
           {"more questions", "q3", "Exit?"},    // a title with a space
           {"Single", "only", std::nullopt},     // a sheet of one row has only its header
           {"Nope", "q1", std::nullopt}}) {
    const auto row = reader.GetQuestionsData(c.sheet, c.id);
    // Stopping on a mismatch here makes it valid to dereference foundText below.
    ASSERT_EQ(row.has_value(), c.foundText.has_value()) << c.sheet << "/" << c.id;
    if (row) {
      EXPECT_EQ(row->at(2), *c.foundText);
    }
  }
  EXPECT_EQ(reader.GetQuestionsData("Q3")->at(2), "Exit?");  // over all sheets
  EXPECT_EQ(reader.GetQuestionsData("q4")->size(), 1u);
  // The service key travels in the request address, so this also checks that addresses stay out of
  // the log.
  EXPECT_FALSE(harness.Log().Contains(backend->ApiKey()));
}

TEST_F(VantelTest, ChainsEndAtNullAMissingRowOrARowWalkedBefore) {
  backend = services_testing::StartLocalBackend(folder.path(), kQuestions);
  auto& reader = CreateReader(services_testing::Settings(folder.path(), backend->BaseUrl(), backend->ApiKey(), "book"));
  ASSERT_TRUE(harness.RunUntil([&] { return announced > 0; }));

  struct Case {
    std::string start;
    std::vector<std::string> ids;  // first cells of the rows collected, the start row first
  };
  // q1 links to q2, q2 to "Q3", which is lower-cased for the lookup, and q3 holds "Null", so three
  // rows result. loop2 points back to loop1, "nowhere" matches no row, and q4 has no second cell.
  for (const Case& c : std::vector<Case>{{"q1", {"q1", "q2", "q3"}},
                                         {"loop1", {"loop1", "loop2"}},
                                         {"missing", {"missing"}},
                                         {"q4", {"q4"}}}) {
    const auto start = reader.GetQuestionsData(c.start);
    ASSERT_TRUE(start.has_value()) << c.start;
    // The start row is passed in as the initial total because the function appends only the rows
    // after it.
    const auto rows = reader.GetQuestionsDataRecurr({*start}, start);
    std::vector<std::string> ids;
    for (const Row& row : rows) ids.push_back(row.front());
    EXPECT_EQ(ids, c.ids) << c.start;
  }
  EXPECT_TRUE(reader.GetQuestionsDataRecurr({}, std::nullopt).empty());
}

TEST_F(VantelTest, AFailedSpreadsheetRequestIsLoggedTwiceAndAnnouncesNothing) {
  backend = services_testing::StartLocalBackend(folder.path(), kQuestions);
  struct Case {
    std::string key, sheet;
  };
  // One pass fails on the key and the other on the spreadsheet's name; both are expected to end in
  // a 4xx status.
  for (const Case& c : {Case{"wrong-key", "book"}, Case{backend->ApiKey(), "no-such-book"}}) {
    auto& reader = CreateReader(services_testing::Settings(folder.path(), backend->BaseUrl(), c.key, c.sheet));
    ASSERT_TRUE(harness.RunUntil([&] { return harness.Log().Contains("ERROR: "); }));
    harness.Step(3);
    EXPECT_EQ(reader.spreadSheet, nullptr);
    EXPECT_EQ(announced, 0);
    int mentions = 0;
    // Adding the bool counts matching lines. Two are expected: GetRequest logs the error, and the
    // failure callback given by Start logs the same text again.
    for (const auto& line : harness.Log().Lines()) mentions += line.text.find("HTTP/1.1 4") != std::string::npos;
    EXPECT_EQ(mentions, 2) << harness.Log().Joined();
    EXPECT_FALSE(harness.Log().Contains("key="));
    // The reader must go before the next pass, or the new one would be rejected as a second
    // instance. The log is cleared so that the next RunUntil cannot be satisfied by an old "ERROR:
    // " line.
    engine::DestroyImmediate(reader.sceneObject());
    harness.Log().Clear();
  }
}

// The sheets' replies are let go one at a time in each case's order, each handled before the next
// goes; the announcement comes once, after the last, and only a sheet with values counts.
TEST_F(VantelTest, AnnouncesOnceAfterTheLastSheetWhateverTheReplyOrder) {
  struct Case {
    std::vector<std::size_t> replyOrder;  // sheet indexes
    std::string secondBody;               // the values reply of the second sheet
    int announced;
  };
  const std::string values = R"({"range":"A1:B2","majorDimension":"ROWS","values":[["id"],["a","b"]]})";
  // An empty or malformed second body leaves only two of three sheets counted, so those cases
  // expect no announcement, wherever the bad reply falls in the order.
  for (const Case& c : std::vector<Case>{{{1, 2, 0}, values, 1},
                                         {{0, 2, 1}, values, 1},
                                         {{2, 1, 0}, "", 0},
                                         {{0, 1, 2}, "{not json", 0}}) {
    SCOPED_TRACE(c.secondBody);
    testing_support::TestHttpServer server;
    server.Script("/v4/spreadsheets/book/",
                  ScriptedReply::Text(200, R"({"spreadsheetId":"book","sheets":[{"properties":{"title":"A"}},)"
                                           R"({"properties":{"title":"B"}},{"properties":{"title":"C"}}]})"));
    const std::vector<std::string> names = {"a", "b", "c"};
    // One promise per sheet; its reply is held back until the test sets the value.
    std::vector<std::promise<void>> releases(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      // A shared_future can be copied into the handler's capture, which a plain future cannot.
      std::shared_future<void> released = releases[i].get_future().share();
      const std::string body = i == 1 ? c.secondBody : values;
      server.Script("/v4/spreadsheets/book/values/" + names[i], [released, body](const testing_support::RecordedRequest&) {
        // The time limit keeps a handler from blocking forever if its release never comes.
        released.wait_for(std::chrono::seconds(30));
        return ScriptedReply::Text(200, body);
      });
    }
    announced = 0;
    auto& reader = CreateReader(services_testing::Settings(folder.path(), server.BaseUrl(), "k", "book"));
    // One description and three values requests make four. Waiting for all of them means each
    // sheet's request is pending before the first release, so the test alone decides the reply
    // order.
    ASSERT_TRUE(harness.RunUntil([&] { return server.RequestCount() == 4; }));
    for (std::size_t step = 0; step < c.replyOrder.size(); ++step) {
      EXPECT_EQ(announced, 0) << "announced before the last sheet's reply";
      releases[c.replyOrder[step]].set_value();
      // With three sheets, two requests are still out after step 0 and none after step 2. Waiting
      // for exactly that number keeps the next reply from overtaking this one.
      const std::size_t stillOut = c.replyOrder.size() - step - 1;
      ASSERT_TRUE(harness.RunUntil([&] { return engine::WebRequestService::Current().InFlight() == stillOut; }));
    }
    harness.Step(3);
    EXPECT_EQ(announced, c.announced);
    // Sheets A and C always receive values, so the row "a" is found even when the second sheet
    // fails and nothing is announced.
    EXPECT_EQ(reader.GetRowData("a").has_value(), true);
    if (c.secondBody == "{not json") {
      EXPECT_TRUE(harness.Log().Contains("A sheet could not be read"));
    }
    for (const auto& request : server.Requests()) {
      // The exact match covers the description request and the values requests alike.
      EXPECT_EQ(request.query, "key=k");
      EXPECT_EQ(request.Header("Content-Type").value_or(""), "application/json");
    }
    engine::DestroyImmediate(reader.sceneObject());
  }
}

TEST(SheetDataTest, GetDataByIdSkipsTheHeaderRowAndMatchesExactly) {
  SheetData data;
  EXPECT_FALSE(data.GetDataById("a").has_value());
  // The first "a" is the header and the empty row is passed over. "A" does not match "a", so the
  // search for "a" returns the row with "x", ahead of its duplicate with "y".
  data.Values = std::vector<Row>{{"a"}, {}, {"A"}, {"a", "x"}, {"a", "y"}};
  ASSERT_TRUE(data.GetDataById("a").has_value());
  EXPECT_EQ(data.GetDataById("a")->at(1), "x");
  EXPECT_EQ(data.GetDataById("A")->size(), 1u);
  // A lone row counts as the header even when its first cell matches.
  data.Values = std::vector<Row>{{"a", "header"}};
  EXPECT_FALSE(data.GetDataById("a").has_value());
}

TEST(SheetConfigDataTest, TheRepositoryDefaultPointsAtTheLocalBackend) {
  SheetConfigData settings;
  std::string error;
  ASSERT_TRUE(settings.LoadSettings(std::string(BACKEND_SOURCE_DIR) + "/config/spreadsheet_settings.json", error))
      << error;
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // this prefix.
  EXPECT_EQ(settings.ServiceRoot().rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_EQ(settings.WebAppUrl().rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_FALSE(settings.SheetKey().empty());

  testing_support::ScratchFolder folder;
  // This file has a sheetKey but no serviceRoot. The load must fail naming the absent field, and
  // the sheetKey "x" must not replace the one loaded before.
  services_testing::WriteJson(folder.path() / "bad.json", {{"sheetKey", "x"}});
  EXPECT_FALSE(settings.LoadSettings(folder.path() / "bad.json", error));
  EXPECT_NE(error.find("serviceRoot"), std::string::npos);
  EXPECT_EQ(settings.SheetKey(), "orvovr-demo-questions");  // unchanged
  EXPECT_FALSE(settings.LoadSettings(folder.path() / "absent.json", error));
}

}  // namespace
