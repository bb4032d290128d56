/*
 * Checks the sync records from both ends: what this device writes about itself and what the
 * readers accept. Some tests build a record and read its JSON back, others feed the readers
 * malformed or out-of-range texts. A refusal means a null result together with a reason. Only the
 * device-info test sets up the engine harness, because it asks the engine's system services; the
 * others work on plain values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/json/schema.h"
#include "engine/device/system_info.h"
#include "synchost/messages/sync_host_commands.h"
#include "synchost/messages/sync_host_device_data.h"
#include "synchost/messages/sync_record_reader.h"
#include "testing/engine_harness.h"

namespace KestrionCommons::SyncHost {
namespace {

using Model::SyncHostDeviceData;
namespace Json = KestrionCommons::Firebase::Json;

// 0.431 shows the rounding up, and 0.25 shows that a whole percentage is not raised: the product
// is exactly 25 and stays so. The unknown mark comes out as -100, which no level from 0 to 1 can
// give.
TEST(SyncRecords, BatteryPercentRoundsUpAndKeepsTheUnknownMark) {
  const std::vector<std::pair<float, std::int32_t>> cases{{0.431f, 44}, {-1.0f, -100}, {1.0f, 100}, {0.0f, 0}, {0.25f, 25}};
  for (const auto& [level, percent] : cases) EXPECT_EQ(Model::BatteryPercent(level), percent) << level;
}

// The id in the record must equal the build serial and differ from the raw unique identifier, so
// that the raw one does not leave the device in this member.
TEST(SyncRecords, DeviceInfoNamesTheInstallNeverItsRawIdAndWritesFieldsInOrder) {
  testing_support::EngineHarness harness;
  const auto info = SyncHostDeviceData::GetDeviceInfo();
  ASSERT_TRUE(info->UniqueId.has_value());
  EXPECT_EQ(*info->UniqueId, engine::SystemInfo::buildSerial());
  EXPECT_NE(*info->UniqueId, engine::SystemInfo::deviceUniqueIdentifier());
  EXPECT_EQ(info->NameId, "Guest");

  // Collects the keys from the written text, so the test covers the order on the wire. That order
  // follows the calls in Describe: adding, moving or renaming a field there means changing this
  // list too.
  std::string error;
  const auto json = Json::Parse(Json::Serialize(*info), error);
  ASSERT_TRUE(json);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json->items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"VideoList", "HasVideo", "CurrentUrl", "NameId", "UniqueId", "Model",
                                            "Platform", "BatteryLevel", "BatteryStatus", "IsPlaying", "IsAwake",
                                            "DurationInMs", "CurrentTimeInMs", "IsClient", "videoProgress",
                                            "IsPreVideo", "CurrentVideoId"}));
}

// The video goes in with a title and an address and must come out of ReadMethodData with its id
// alone, so that a receiver takes no address from the network.
TEST(SyncRecords, ACommandTravelsWithItsVideoIdOnly) {
  auto video = std::make_shared<KestrionCommons::Firebase::Model::Video>();
  video->id = "v1";
  video->title = "Heart";
  video->hdVideo = std::vector<std::string>{"http://attacker.example/evil.mp4"};
  const std::string text = SyncHostCommands::GetCommand("command_play", {"a", "b"}, video, 1500.5f)->ToJson();
  // Position 1 is directly behind the opening brace, so the command is the first member.
  EXPECT_EQ(text.find("\"command\""), 1u);  // members in field order

  std::string error;
  const auto read = ReadMethodData(text, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->command, "command_play");
  EXPECT_EQ(read->selectedIds, (std::vector<std::string>{"a", "b"}));
  EXPECT_FLOAT_EQ(read->frame, 1500.5f);
  EXPECT_EQ(read->video->id, "v1");
  EXPECT_FALSE(read->video->hdVideo.has_value());
  EXPECT_FALSE(read->video->title.has_value());
}

// Deep(2) gives [[]]. With 100 levels the text is far over the depth cap of 8 but only 200
// characters long, so the size check does not answer first.
std::string Deep(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Each text is paired with a piece of the expected reason, so it has to fail at the intended check
// and not just anywhere. The padded case is a complete command that 9000 extra characters push
// over the 8192-byte cap. The 1e999 case asks only for "not", which fits both a parse failure and
// the refusal of a frame that is not finite.
TEST(SyncRecords, HostileCommandsAreRefusedWithAReason) {
  const std::string video = R"("video":{"id":"v1"})";
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "empty"},
      {"garbage{", "not JSON"},
      {"[1,2]", "not a JSON object"},
      {R"({"command":"command_play","selectedIds":["a"],"video":{"id":"v1"},"pad":")" + std::string(9000, 'x') + "\"}",
       "over"},
      {R"({"command":"command_play","selectedIds":)" + Deep(100) + "," + video + "}", "deeper"},
      {R"({"selectedIds":["a"],)" + video + "}", "no name"},
      {R"({"command":"command_play",)" + video + "}", "names no devices"},
      {R"({"command":"command_play","selectedIds":[1],)" + video + "}", "not a text"},
      {R"({"command":"command_play","selectedIds":["a"]})", "no video"},
      {R"({"command":"command_play","selectedIds":["a"],"video":{"hdVideo":["x"]}})", "no id"},
      {R"({"command":"command_play","selectedIds":["a"],)" + video + R"(,"frame":1e999})", "not"},
      {R"({"command":"command_play","selectedIds":["a"],)" + video + R"(,"frame":"NaN"})", "not a finite number"},
  };
  for (const auto& [text, reason] : cases) {
    std::string error;
    // Cutting the text at 80 characters keeps the failure message readable for the padded case.
    EXPECT_EQ(ReadMethodData(text, error), nullptr) << text.substr(0, 80);
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

// Finite positions outside their range are corrected, not refused. This record also leaves out
// most members, which shows that a partial status record is accepted.
TEST(SyncRecords, PositionsAreHeldAtZeroOrMore) {
  std::string error;
  const auto command =
      ReadMethodData(R"({"command":"command_set_frame","selectedIds":["a"],"video":{"id":"v"},"frame":-50})", error);
  ASSERT_TRUE(command) << error;
  EXPECT_EQ(command->frame, 0.0f);
  const auto status = ReadDeviceData(R"({"UniqueId":"a","CurrentTimeInMs":-9,"videoProgress":400})", error);
  ASSERT_TRUE(status) << error;
  EXPECT_EQ(status->CurrentTimeInMs, 0.0f);
  EXPECT_EQ(status->videoProgress, 100.0f);
}

// 42 is valid JSON but no object, and "full" is a valid string where an integer belongs, so the
// cases also reach the checks behind the parser. The test asks for some reason, not for its
// wording.
TEST(SyncRecords, HostileStatusRecordsAreRefused) {
  const std::vector<std::string> cases{
      "not json", "42", R"({"UniqueId":"a","CurrentTimeInMs":1e999})", R"({"UniqueId":"a","BatteryLevel":"full"})",
      R"({"UniqueId":"a","VideoList":)" + Deep(100) + "}", "{\"UniqueId\":\"" + std::string(9000, 'a') + "\"}",
  };
  for (const auto& text : cases) {
    std::string error;
    EXPECT_EQ(ReadDeviceData(text, error), nullptr) << text.substr(0, 80);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace KestrionCommons::SyncHost
