/*
 * Tests the secret store against real files: values must outlive the instance that wrote them,
 * must not appear in plain text on disk, and must be refused once the key or an entry is damaged.
 * The fixture supplies a scratch folder and raw byte access, so a test can inspect or corrupt what
 * the store wrote behind its back.
 */
#include "engine/services/secret_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "testing/scratch_folder.h"

namespace engine {
namespace {

class SecretStoreTest : public ::testing::Test {
 protected:
  std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::filesystem::path EntryFile(const char* name) { return folder_ / "secrets" / name; }

  // Must stay declared before folder_, whose initialiser calls scratch_.path(); members are
  // initialised in declaration order.
  const testing_support::ScratchFolder scratch_{"orvo-secrets"};
  // Not there yet: the store makes its own folder.
  const std::filesystem::path folder_ = scratch_.path() / "store";
  const std::string token_ = R"({"token":"eyJhbGciOi.secret-id-token","timestamp":"2026-12-26T03:00:00Z"})";
};

TEST_F(SecretStoreTest, RoundTripAcrossInstancesWithoutPlainTextOnDisk) {
  std::string error;
  // Each write goes through a temporary store that is destroyed at the end of its statement, so
  // the reads below share no object with the writers.
  ASSERT_TRUE(SecretStore(folder_).Set("user_i", token_, &error)) << error;
  ASSERT_TRUE(SecretStore(folder_).Set("user_r", "refresh", &error)) << error;

  SecretStore reopened(folder_);
  EXPECT_EQ(reopened.Get("user_i", &error), token_) << error;
  EXPECT_EQ(reopened.Get("user_r"), "refresh");
  EXPECT_TRUE(reopened.Has("user_i"));
  EXPECT_EQ(ReadBytes(EntryFile("user_i")).find("secret-id-token"), std::string::npos);

  struct stat info {};
  ASSERT_EQ(::stat((folder_ / "secrets.key").c_str(), &info), 0);
  // The mask drops the file type bits of st_mode, leaving the permissions: read and write for the
  // owner, nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  EXPECT_TRUE(reopened.Delete("user_i"));
  EXPECT_FALSE(reopened.Has("user_i"));
  EXPECT_FALSE(reopened.Get("user_i", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(SecretStoreTest, WrongKeyOrTamperedEntriesFailCleanly) {
  SecretStore store(folder_);
  ASSERT_TRUE(store.Set("user_i", token_));
  ASSERT_TRUE(store.Set("user_r", "refresh"));
  // Good copies taken before any damage; the cases derive their bad entries from them and the loop
  // restores from them.
  std::string sealed = ReadBytes(EntryFile("user_i"));
  std::string key = ReadBytes(folder_ / "secrets.key");

  struct Case {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"another key", [&] { WriteBytes(folder_ / "secrets.key", std::string(32, 'k')); }},
      {"short key file", [&] { WriteBytes(folder_ / "secrets.key", "short"); }},
      {"key file gone", [&] { std::filesystem::remove(folder_ / "secrets.key"); }},
      {"flipped byte", [&] {
         std::string bad = sealed;
         // Flips one bit of the last byte and keeps the length, so a size check alone would not
         // notice it.
         bad[bad.size() - 1] ^= 0x20;
         WriteBytes(EntryFile("user_i"), bad);
       }},
      {"truncated entry", [&] { WriteBytes(EntryFile("user_i"), sealed.substr(0, 20)); }},
      {"entry of another name", [&] { WriteBytes(EntryFile("user_i"), ReadBytes(EntryFile("user_r"))); }},
  };
  // The same store instance serves all cases, so Get has to notice a key file that changed after
  // Set; a key remembered from Set would let the key cases succeed.
  for (const auto& c : cases) {
    c.damage();
    std::string error;
    EXPECT_FALSE(store.Get("user_i", &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // The message may end up in a log, so it must not quote the secret.
    EXPECT_EQ(error.find("secret-id-token"), std::string::npos) << c.name;
    // Both files are put back whichever one was damaged. The Get that follows proves that the next
    // case starts from a readable entry.
    WriteBytes(folder_ / "secrets.key", key);
    WriteBytes(EntryFile("user_i"), sealed);
    ASSERT_EQ(store.Get("user_i"), token_) << c.name;
  }
}

TEST_F(SecretStoreTest, RefusesNamesThatLeaveTheFolder) {
  SecretStore store(folder_);
  std::string error;
  for (const char* name : {"", "..", "../user", "a/b"}) {
    EXPECT_FALSE(store.Set(name, "x", &error)) << name;
    EXPECT_FALSE(store.Get(name)) << name;
  }
}

}  // namespace
}  // namespace engine
