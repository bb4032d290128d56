/*
 * Tests how a user controller keeps its record in step between memory, the stored user file, the
 * secret store and the backend database. The fixture starts a backend and builds a scene around a
 * controller subclass, which the tests reach through both users and exposed. A test either plants
 * a user file and calls GetUser, or signs up first and then writes changed records. Answers to
 * requests are awaited with RunUntil, so results are checked once a callback has set a flag or a
 * counter.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "backend/testing/user_test_fixture.h"
#include "foundation/constants.h"
#include "testing/test_http_server.h"

namespace {

using KestrionCommons::Firebase::Json::DateTime;
using KestrionCommons::Firebase::Model::User;
using KestrionCommons::Utils::Constants;
using KestrionCommons::Utils::FileController;

// The using-declarations make two inherited methods callable from the tests. Nothing is
// overridden, so the behaviour tested is the base controller's own.
class ExposedUserController : public KestrionCommons::Controllers::UserController {
 public:
  using UserController::StoreTokens;
  using UserController::WriteDatabaseUser;
};

class UserCore : public user_testing::UserStateTest {
 protected:
  void SetUp() override {
    StartBackend();
    exposed = &BuildScene<ExposedUserController>();
  }

  std::filesystem::path UserFile() const { return harness_.dataFolder() / "files" / Constants::USER_KEY; }
  std::string Bytes(const std::filesystem::path& path) const {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  // Plants a user file as an earlier run would have left it, without going through the controller.
  // A failing ASSERT here returns from this helper and not from the calling test, which then goes
  // on with the failure recorded.
  void StoreUser(const std::string& email) {
    User user;
    user.Email = email;
    user.LocalId = "uid-1";
    ASSERT_TRUE(FileController::WriteToBinaryFile(Constants::USER_KEY, KestrionCommons::Firebase::Json::ToStored(user)));
  }

  ExposedUserController* exposed = nullptr;
};

TEST_F(UserCore, WithoutRecordOrFileTheUserIsNothingAndNothingIsLogged) {
  harness_.Log().Clear();
  EXPECT_EQ(users->GetUser(), nullptr);
  EXPECT_TRUE(harness_.Log().Lines().empty()) << harness_.Log().Joined();
}

TEST_F(UserCore, TheStoredFileIsLoadedOnceAndInitialized) {
  StoreUser("first@example.com");
  harness_.Log().Clear();
  auto user = users->GetUser();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->Email, "first@example.com");
  EXPECT_TRUE(user->FavoriteVideos.has_value());
  EXPECT_TRUE(user->Scenarios.has_value());
  EXPECT_TRUE(harness_.Log().Contains("Current user null, deserialize it!File :True"));
  EXPECT_TRUE(harness_.Log().Contains("Initialized"));

  // The file now names another user. Getting the same pointer back with an empty log shows that
  // GetUser doesn't read the file again while a record is in memory.
  StoreUser("second@example.com");
  harness_.Log().Clear();
  EXPECT_EQ(users->GetUser(), user) << "the record in memory is kept";
  EXPECT_TRUE(harness_.Log().Lines().empty());
}

TEST_F(UserCore, ADamagedUserFileReadsAsNoUserAndStays) {
  std::filesystem::create_directories(UserFile().parent_path());
  std::ofstream(UserFile(), std::ios::binary) << "not a stored object";
  EXPECT_EQ(users->GetUser(), nullptr);
  EXPECT_TRUE(harness_.Log().Contains("could not be read"));
  // An unreadable file is reported but not deleted, so reading alone never destroys what is on
  // disk.
  EXPECT_TRUE(std::filesystem::exists(UserFile()));
}

TEST_F(UserCore, StoredTokensExpireAfterTheirLifetimeAndReplaceTheEntries) {
  const DateTime ten = *DateTime::FromParts(2026, 12, 26, 10, 0, 0, 0, orvo::DateTimeKind::Utc);
  // With the clock held at 10:00:00, a lifetime of 3600 seconds must give a timestamp of exactly
  // 11:00:00 for both tokens.
  exposed->utcClock = [ten] { return ten; };
  exposed->StoreTokens("id-old", "refresh-old", 3600);
  exposed->StoreTokens("id-new", "refresh-new", 3600);
  const DateTime eleven = *DateTime::FromParts(2026, 12, 26, 11, 0, 0, 0, orvo::DateTimeKind::Utc);
  EXPECT_EQ(exposed->idToken->timestamp, eleven);
  EXPECT_EQ(exposed->refreshToken->timestamp, eleven);
  EXPECT_EQ(exposed->IdToken(), "id-new");
  EXPECT_EQ(exposed->RefreshToken(), "refresh-new");
  EXPECT_EQ(StoredSecret(Constants::USER_ID_TOKEN), "id-new");
  EXPECT_EQ(StoredSecret(Constants::USER_REFRESH_TOKEN), "refresh-new");
}

TEST_F(UserCore, AFailedRecordWriteKeepsTheChangeInMemoryAndTheFileAsItWas) {
  Step();
  SignUp("ada@example.com", "secret-1");
  // Taken after the sign-up has stored the record, so the comparison below can show that a refused
  // write leaves each byte alone.
  const std::string before = Bytes(UserFile());
  ASSERT_FALSE(before.empty());
  auto user = users->CurrentUser();
  user->FirstName = "Changed";

  testing_support::TestHttpServer database;
  database.Script("/db/" + UserPath(user->LocalId.value_or("")) + ".json",
                  testing_support::ScriptedReply::Text(401, R"({"error":"Permission denied"})"));
  // Sign-up needed the real backend, so the database address is switched to the scripted server
  // only now. It answers the path of this user's record with a 401.
  FirebaseDatabaseOrvovr::DATABASE = database.Url("/db/");
  std::optional<std::string> failure;
  exposed->WriteDatabaseUser(user, [](const std::string&) { FAIL() << "a refused write succeeded"; },
                             [&](const std::string& text) { failure = text; });
  ASSERT_TRUE(RunUntil([&] { return failure.has_value(); }));
  EXPECT_EQ(*failure, R"({"error":"Permission denied"})");
  EXPECT_EQ(Bytes(UserFile()), before);
  EXPECT_EQ(users->CurrentUser()->FirstName, "Changed");
}

TEST_F(UserCore, QuickSuccessiveWritesEndWithTheLatestRecordStored) {
  Step();
  SignUp("ada@example.com", "secret-1");
  auto user = users->CurrentUser();
  int answered = 0;
  for (const char* name : {"One", "Two", "Three", "Four"}) {
    user->FirstName = name;
    exposed->WriteDatabaseUser(user, [&](const std::string&) { ++answered; }, [](const std::string& text) {
      FAIL() << text;
    });
  }
  // Every call must get its own answer, even one made while an earlier write is still under way.
  // Waiting for all four also makes sure the last write has landed before the record is read.
  ASSERT_TRUE(RunUntil([&] { return answered == 4; }));
  const auto stored = backend().ReadDatabase(UserPath(user->LocalId.value_or("")));
  EXPECT_EQ(stored.value("firstname", ""), "Four");
  auto file = FileController::ReadFromBinaryFile<nlohmann::json>(Constants::USER_KEY);
  ASSERT_TRUE(file.has_value());
  // The quotes are part of the search, so the name must be there as a complete JSON string.
  EXPECT_NE(file->dump().find("\"Four\""), std::string::npos);
  EXPECT_FALSE(harness_.Log().Contains("ada@example.com")) << "records written stay out of the log";
}

TEST_F(UserCore, AWriteAskedForBeforeASignOutLandsAndLeavesNothingOnTheDevice) {
  Step();
  SignUp("ada@example.com", "secret-1");
  auto user = users->CurrentUser();
  user->FirstName = "One";
  exposed->WriteDatabaseUser(user, {}, {});
  user->FirstName = "Two";  // waits for the first write's answer
  std::optional<std::string> answer;
  exposed->WriteDatabaseUser(user, [&](const std::string&) { answer = "written"; },
                             [&](const std::string& text) { answer = text; });
  // No answer is awaited between the two writes and the sign-out, so the second write is still
  // open here. The local user pointer keeps the record readable after Logout has dropped the
  // controller's own.
  users->Logout();
  ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, "written") << "it went with the token of the session that asked for it";
  EXPECT_EQ(backend().ReadDatabase(UserPath(user->LocalId.value_or(""))).value("firstname", ""), "Two");
  EXPECT_FALSE(std::filesystem::exists(UserFile())) << "the signed-out user's echo is not stored again";
}

TEST_F(UserCore, ASecondControllerLosesItsObject) {
  Step();
  harness_.scene().CreateObject("Second").AddComponent<KestrionCommons::Controllers::UserController>();
  EXPECT_TRUE(harness_.Log().Contains("Error: attempt to create another instance of Second (UserController)"));
  // The first controller must stay the shared instance, or code that goes through Instance() would
  // switch to one without the signed-in user.
  EXPECT_EQ(KestrionCommons::Controllers::UserController::Instance(), users);
}

}  // namespace
