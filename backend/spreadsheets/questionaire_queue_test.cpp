/*
 * Drives the answer queue inside an engine scene against a local HTTP backend, following a row
 * from the queue and its file to the web app. In the queue tests StartBackend must come first,
 * because BuildScene takes its URLs from the backend; GoOnline follows when rows are meant to
 * leave. Sending depends on the probe being online and on the queue's timer, which the tests move
 * with AdvanceTime, about five seconds to a tick. The tests outside the fixture check the row's
 * JSON and the date texts without a scene.
 */
#include "backend/spreadsheets/questionaire_queue.h"

#include <gtest/gtest.h>

#include <future>

#include <fstream>
#include <string>
#include <vector>

#include "backend/testing/services_test_support.h"
#include "foundation/file_controller.h"
#include "foundation/internet_controller.h"
#include "testing/engine_harness.h"
#include "testing/scratch_folder.h"
#include "testing/test_http_server.h"

using KestrionCommons::Firebase::Model::QuestionDataUpload;
using KestrionCommons::GoogleSheets::Connection::DataSendGenericController;
using KestrionCommons::GoogleSheets::Connection::GoogleSheetOrvoVRManager;
using KestrionCommons::Services::LocalDateTime;
using KestrionCommons::Utils::InternetController;
using Queue = DataSendGenericController<QuestionDataUpload, GoogleSheetOrvoVRManager>;
using json = nlohmann::ordered_json;

namespace {

// The fraction of 1234567 ticks (0.1234567 s) makes it visible whether a text keeps or drops part
// seconds; 36000 seconds is the +10:00 in the expected texts.
const LocalDateTime kNow = LocalDateTime::Local(orvo::DateTime::FromParts(2021, 5, 4, 10, 20, 30, 1234567)->ticks, 36000);

// Timestamp and key stay unset here; the sent row is later expected to carry the poster's clock
// time and the row key.
std::shared_ptr<QuestionDataUpload> Answer(const std::string& question) {
  auto row = std::make_shared<QuestionDataUpload>();
  row->Brand = "OrvoVR";
  row->Title = "Safety";
  row->VideoTitle = "Cows";
  row->UserEmail = "Guest";
  row->Question = question;
  row->Answer = "Yes";
  row->Pre = true;
  return row;
}

class AnswerQueueTest : public ::testing::Test {
 protected:
  // The default of 0 is used by the tests that expect no refusal; 3 makes the third attempt fail,
  // 2 the second.
  void StartBackend(int refuseEveryNth = 0) {
    backend = services_testing::StartLocalBackend(folder.path() / "backend", nullptr, refuseEveryNth);
  }

  // The answer scene: file store, connectivity probe (offline until GoOnline), poster and queue.
  Queue& BuildScene(bool withPoster = true) {
    auto& object = harness.scene().CreateObject("Answers");
    // The object is activated only once its components have their fields, so the first Step meets
    // a configured scene.
    object.SetActive(false);
    object.AddComponent<KestrionCommons::Utils::FileController>();
    probe = &object.AddComponent<InternetController>();
    // The backend itself is up, so rows that stay behind are held by the failed probe and not by
    // an unreachable server.
    probe->ProbeUrl = backend->BaseUrl() + "no-probe-here";
    probe->CheckTime = 0.1f;
    if (withPoster) {
      poster = &object.AddComponent<GoogleSheetOrvoVRManager>();
      poster->sheetConfigData = services_testing::Settings(folder.path(), backend->BaseUrl(), backend->ApiKey(), "book",
                                                           webAppUrl.empty() ? backend->BaseUrl() + "macros/s/answers/exec" : webAppUrl);
      // A fixed clock makes the Timestamp of a sent row predictable.
      poster->localClock = [] { return kNow; };
    }
    queue = &object.AddComponent<Queue>();
    object.SetActive(true);
    harness.Step();
    return *queue;
  }

  void GoOnline() {
    // A failed ASSERT leaves only this helper, so the calling test goes on and fails at its own
    // later checks.
    probe->ProbeUrl = backend->BaseUrl() + "probe";
    ASSERT_TRUE(harness.RunUntil([&] { return probe->IsOnline(); }));
  }

  // Pushing onto filesQueue changes memory only; UpdateLocalSurveyAnswers brings the file in line.
  // Sending waits for the next tick.
  void Enqueue(std::vector<std::string> questions) {
    for (const auto& q : questions) queue->filesQueue.push_back(Answer(q));
    queue->UpdateLocalSurveyAnswers();
  }

  // Lists accepted rows only: three attempts with one refusal give two entries.
  std::vector<std::string> SentQuestions() const {
    std::vector<std::string> sent;
    for (const auto& entry : backend->WebAppRows()) sent.push_back(entry["row"]["Question"].get<std::string>());
    return sent;
  }

  // The rows in the queue file, read back as the next start would.
  std::vector<std::string> StoredQuestions() {
    // An unreadable file and a file without rows both come back as an empty list, so a test that
    // cares about the file's presence must check that separately.
    auto stored = KestrionCommons::Utils::FileController::ReadFromBinaryFile<nlohmann::json>("user_survey_answers");
    std::vector<std::string> questions;
    if (!stored) return questions;
    for (const auto& row : *stored) {
      EXPECT_EQ(row["key"], "");
      questions.push_back(row["Question"].get<std::string>());
    }
    return questions;
  }

  std::filesystem::path QueueFile() const { return harness.dataFolder() / "files" / "user_survey_answers"; }

  // Members are destroyed in reverse order, so the harness and its scene go before the backend
  // they talk to, and the backend before the folder it works in.
  testing_support::ScratchFolder folder;
  std::string webAppUrl;  // the local backend's web app unless set
  std::unique_ptr<localbackend::Server> backend;
  testing_support::EngineHarness harness;
  // Borrowed from the scene, which owns the components. After a Restart they are stale until
  // BuildScene sets them again.
  InternetController* probe = nullptr;
  GoogleSheetOrvoVRManager* poster = nullptr;
  Queue* queue = nullptr;
};

TEST_F(AnswerQueueTest, AnOfflineAnswerSurvivesARestartAndIsSentOnceOnline) {
  StartBackend();
  BuildScene();
  Enqueue({"Ready?"});
  EXPECT_EQ(StoredQuestions(), std::vector<std::string>{"Ready?"});

  // Only the data folder carries the row across the restart; the new scene has to find it in the
  // queue file.
  harness.Restart();
  BuildScene();
  EXPECT_TRUE(harness.Log().Contains("1 FOUND"));
  ASSERT_EQ(queue->filesQueue.size(), 1u);
  // Eleven seconds cover two ticks, so the empty result is not just a timer that has yet to fire.
  harness.AdvanceTime(11);
  EXPECT_TRUE(SentQuestions().empty());  // offline: nothing goes

  GoOnline();
  harness.AdvanceTime(5.1);
  ASSERT_TRUE(harness.RunUntil([&] { return queue->filesQueue.empty(); }));
  ASSERT_EQ(SentQuestions(), std::vector<std::string>{"Ready?"});
  EXPECT_TRUE(StoredQuestions().empty());
  EXPECT_TRUE(harness.Log().Contains("Uploaded data to sheet!! "));

  const json row = json(backend->WebAppRows()[0]["row"]);
  EXPECT_EQ(row["UserEmail"], "Guest");
  EXPECT_EQ(row["Pre"], true);
  // kNow has a fraction of a second, yet the sent row has none: the poster stamps whole seconds.
  EXPECT_EQ(row["Timestamp"], "2021-05-04T10:20:30+10:00");
  EXPECT_EQ(row["key"], "row-key");
  // The access key belongs on the wire and must not leak into the log.
  EXPECT_FALSE(harness.Log().Contains("row-key"));
}

TEST_F(AnswerQueueTest, ARefusedRowStaysQueuedAndIsSentAgainAtTheNextTick) {
  StartBackend(3);  // the third attempt is refused
  BuildScene();
  GoOnline();
  Enqueue({"one", "two", "three"});
  harness.AdvanceTime(5.1);
  // Both conditions are needed: filesUploading is also empty before the tick starts, and two
  // accepted rows can be seen while the refusal is still on its way.
  ASSERT_TRUE(harness.RunUntil([&] { return queue->filesUploading.empty() && SentQuestions().size() == 2; }));
  ASSERT_EQ(queue->filesQueue.size(), 1u);
  // The order in which the three rows arrive is not assumed, so the refused one is taken from what
  // is left in the queue.
  const std::string refused = *queue->filesQueue[0]->Question;
  EXPECT_EQ(StoredQuestions(), std::vector<std::string>{refused});
  for (const auto& sent : SentQuestions()) EXPECT_NE(sent, refused);

  // The retry is the fourth attempt, which is no multiple of 3, so the backend takes it.
  harness.AdvanceTime(5.1);
  ASSERT_TRUE(harness.RunUntil([&] { return queue->filesQueue.empty(); }));
  EXPECT_EQ(SentQuestions().back(), refused);
  EXPECT_EQ(SentQuestions().size(), 3u);
  EXPECT_TRUE(StoredQuestions().empty());
}

TEST_F(AnswerQueueTest, ARowUnderWayIsNotSentAgainByALaterTick) {
  // The reply is held until the test lets it go, so the later ticks surely meet the row under way.
  testing_support::TestHttpServer webApp;
  // Should an ASSERT end the test early, destroying the unset promise makes the future ready,
  // which lets the held reply go before the server is torn down.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  webApp.Script("/exec", [released](const testing_support::RecordedRequest&) {
    // The limit keeps the handler from waiting forever if the release never comes.
    released.wait_for(std::chrono::seconds(30));
    return testing_support::ScriptedReply::Text(200, R"({"result":"success"})");
  });
  // Must be set before BuildScene, which reads it when it configures the poster.
  webAppUrl = webApp.Url("/exec");
  StartBackend();
  BuildScene();
  GoOnline();
  Enqueue({"slow"});
  harness.AdvanceTime(5.1);  // first send
  ASSERT_TRUE(webApp.WaitForRequests(1));
  harness.AdvanceTime(10.1);  // two more ticks while the reply is held
  // A row under way sits in both lists; it leaves filesQueue only after a good reply, so a crash
  // in between cannot lose it.
  EXPECT_EQ(queue->filesUploading.size(), 1u) << "the row is still under way";
  EXPECT_EQ(queue->filesQueue.size(), 1u);
  EXPECT_EQ(webApp.RequestCount(), 1u);
  release.set_value();
  ASSERT_TRUE(harness.RunUntil([&] { return queue->filesQueue.empty(); }));
  EXPECT_EQ(webApp.RequestCount(), 1u);
  EXPECT_TRUE(StoredQuestions().empty());
}

TEST_F(AnswerQueueTest, ADamagedQueueFileGivesAnEmptyQueueAndKeepsTheOldBytesAside) {
  StartBackend();
  // No scene has run yet, so the folder the file store uses may not exist.
  std::filesystem::create_directories(QueueFile().parent_path());
  std::ofstream(QueueFile()) << "not a stored object";
  BuildScene();
  EXPECT_TRUE(queue->filesQueue.empty());
  EXPECT_TRUE(harness.Log().Contains("Could not deserialize"));
  EXPECT_TRUE(StoredQuestions().empty());
  // Needed beside the check above, since StoredQuestions is empty for a missing file too.
  EXPECT_TRUE(std::filesystem::exists(QueueFile()));
  std::ifstream aside(QueueFile().string() + ".damaged");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "not a stored object");
}

TEST_F(AnswerQueueTest, WithoutAPosterNothingIsSentAndTheRowsStayStored) {
  StartBackend();
  BuildScene(false);
  GoOnline();
  Enqueue({"kept"});
  // Two ticks pass, and the single entry in filesUploading shows that the second did not take the
  // row up again.
  harness.AdvanceTime(10.2);
  // The ticks took the row up and found nobody to give it to: no request was made.
  ASSERT_EQ(queue->filesUploading.size(), 1u);
  EXPECT_TRUE(SentQuestions().empty());
  EXPECT_EQ(StoredQuestions(), std::vector<std::string>{"kept"});
}

TEST_F(AnswerQueueTest, ThePosterCallsExactlyOneCallbackWithTheReplyText) {
  StartBackend(2);  // the second attempt is refused
  BuildScene();
  struct Case {
    bool accepted;
    std::string replyPart;
  };
  // The order of the cases follows the backend's refusals: the first attempt is accepted, the
  // second refused.
  for (const Case& c : {Case{true, "success"}, Case{false, "Row refused"}}) {
    int successes = 0, failures = 0;
    std::string reply;
    poster->PostSurveyWebApp(
        Answer("direct"), [&](const std::string& text) { ++successes, reply = text; },
        [&](const std::string& text) { ++failures, reply = text; });
    ASSERT_TRUE(harness.RunUntil([&] { return successes + failures > 0; }));
    // Extra frames give a wrong second callback the chance to show up in the counts.
    harness.Step(3);
    EXPECT_EQ(successes, c.accepted ? 1 : 0);
    EXPECT_EQ(failures, c.accepted ? 0 : 1);
    EXPECT_NE(reply.find(c.replyPart), std::string::npos) << reply;
  }
}

// The row's text as it goes on the wire: nine keys in this order, absent texts as null.
TEST(QuestionDataUploadTest, TheRowTextHasTheNineKeysInOrder) {
  QuestionDataUpload row;
  row.Question = "Q";
  row.Timestamp = kNow;
  const json text = json::parse(row.ToJson());
  std::vector<std::string> keys;
  for (const auto& [k, v] : text.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"Brand", "Title", "VideoTitle", "UserEmail", "Question", "Answer", "Pre",
                                            "Timestamp", "key"}));
  EXPECT_TRUE(text["Brand"].is_null());
  EXPECT_TRUE(text["key"].is_null());
  EXPECT_EQ(text["Pre"], false);
  // The row itself writes all seven fraction digits; dropping them is the poster's doing.
  EXPECT_EQ(text["Timestamp"], "2021-05-04T10:20:30.1234567+10:00");
}

// The newcomer goes and the first poster stays the instance. One remaining root object shows that
// the whole "Other" object was removed, not just its component.
TEST_F(AnswerQueueTest, ASecondPosterIsDestroyedWithALogLine) {
  StartBackend();
  BuildScene();
  auto& other = harness.scene().CreateObject("Other");
  other.AddComponent<GoogleSheetOrvoVRManager>();
  harness.Step();
  EXPECT_TRUE(harness.Log().Contains("Error: another instance of "));
  EXPECT_EQ(GoogleSheetOrvoVRManager::Instance(), poster);
  EXPECT_EQ(harness.scene().GetRootObjects().size(), 1u);
}

TEST(LocalDateTimeTest, TextFormsReadBackAsWritten) {
  // Covers a positive offset, a negative one with half an hour, a fraction without padding zeros,
  // and the earliest date, which is written without an offset.
  for (const std::string text : {"2021-05-04T10:20:30+10:00", "2021-05-04T10:20:30-03:30", "2021-05-04T10:20:30.5+00:00",
                                 "0001-01-01T00:00:00"}) {
    QuestionDataUpload row;
    // json(text) wraps the text as a JSON string value; it does not parse it.
    row.Timestamp = KestrionCommons::Firebase::Json::ReadDateTime(json(text));
    EXPECT_EQ(json::parse(row.ToJson())["Timestamp"], text);
  }
  // Among these are a letter inside the offset and a thirteenth month: right in shape, yet to be
  // refused with ReadError.
  for (const std::string bad : {"", "yesterday", "2021-05-04T10:20:30+1x:00", "2021-13-04T10:20:30+10:00"}) {
    EXPECT_THROW(KestrionCommons::Firebase::Json::ReadDateTime(json(bad)), KestrionCommons::Firebase::Json::ReadError)
        << bad;
  }
}

}  // namespace
