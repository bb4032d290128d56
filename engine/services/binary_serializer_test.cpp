/*
 * Exercises the serializer through real files in a scratch folder: round trips, damaged input, an
 * interrupted replacement and a folder that does not exist. The fixture can read and write raw
 * bytes, so tests can alter a good file or build one by hand. WithHeader repeats the file layout
 * on its own instead of calling the serializer, so it has to follow a change to the format.
 */
#include "engine/services/binary_serializer.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <random>

#include "engine/services/file_io.h"
#include "testing/scratch_folder.h"

namespace engine {
namespace {

class BinarySerializerTest : public ::testing::Test {
 protected:
  std::string ReadBytes(const std::filesystem::path& file) {
    // Binary mode and stream buffer iterators keep the bytes as they are; formatted reading would
    // skip whitespace.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }

  // A sound header (magic, version, length, checksum) around any payload, as a hostile writer would make it.
  static std::string WithHeader(const std::string& payload) {
    std::string bytes = "OVBS\x01";
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((payload.size() >> (8 * i)) & 0xFF));
    unsigned char hash[16];
    EXPECT_GE(sodium_init(), 0);
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                       nullptr, 0);
    return bytes + std::string(reinterpret_cast<const char*>(hash), sizeof hash) + payload;
  }

  // Must be declared before folder_, which is initialized from it; the members are built in this
  // order.
  const testing_support::ScratchFolder scratch_{"orvo-serializer"};
  const std::filesystem::path folder_ = scratch_.path();
  // Covers a string, an object, an array, a boolean, a fraction and a null, so that a type lost in
  // the round trip shows up in the comparison.
  nlohmann::json user_ = {{"localId", "u1"},
                          {"favoriteVideos", {{"v1", "v1"}}},
                          {"activityLog", {"a", "b"}},
                          {"newsupdates", true},
                          {"progress", 0.25},
                          {"country", nullptr}};
};

TEST_F(BinarySerializerTest, RoundTripsAnObjectAndReplacesTheOldOne) {
  auto file = folder_ / "user";
  ASSERT_TRUE(BinarySerializer::Write(file, {{"old", 1}}));
  ASSERT_TRUE(BinarySerializer::Write(file, user_));
  std::string error;
  auto read = BinarySerializer::Read(file, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, user_);
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    // A successful write renames its temporary over the target, so no name in the folder may still
    // hold the marker.
    EXPECT_EQ(entry.path().filename().string().find(file_io::kTemporaryMarker), std::string::npos) << entry.path();
  }
}

TEST_F(BinarySerializerTest, DamagedOrForeignFilesReadAsErrors) {
  auto file = folder_ / "user";
  ASSERT_TRUE(BinarySerializer::Write(file, user_));
  std::string good = ReadBytes(file);
  std::string flipped = good;
  // The third byte from the end lies in the payload. The header and the length stay right, so it
  // is the checksum that has to notice the change.
  flipped[flipped.size() - 3] ^= 0x01;
  std::string wrongVersion = good;
  // Index 4 is the version byte, right after the four magic bytes.
  wrongVersion[4] = 9;
  auto cbor = nlohmann::json::to_cbor(user_);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 5)},
      {"header only", good.substr(0, 10)},
      {"one bit flipped", flipped},
      {"extra bytes", good + "x"},
      {"unknown version", wrongVersion},
      {"bare cbor", std::string(cbor.begin(), cbor.end())},
      {"json text", user_.dump()},
      {"empty", ""},
      {"array longer than memory", WithHeader("\x9b\x7f\xff\xff\xff\xff\xff\xff\xff")},
      {"object longer than memory", WithHeader("\x81\xbb\x7f\xff\xff\xff\xff\xff\xff\xff")},
  };
  // Each case overwrites the same file. The two "longer than memory" cases carry a correct length
  // and checksum, so they get as far as the CBOR parser, which must report the impossible element
  // count as an error instead of trying to allocate for it.
  for (const auto& c : cases) {
    WriteBytes(file, c.bytes);
    std::string error;
    EXPECT_FALSE(BinarySerializer::Read(file, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  std::string error;
  EXPECT_FALSE(BinarySerializer::Read(folder_ / "missing", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(BinarySerializerTest, CrashBeforeTheRenameLeavesThePreviousObject) {
  auto file = folder_ / "user";
  ASSERT_TRUE(BinarySerializer::Write(file, user_));
  // What a crash after writing the new bytes but before moving them into place leaves behind.
  std::string error;
  // Runs the first half of a replacement and leaves out CommitReplacement, so the temporary stays
  // beside the untouched target.
  auto temporary = file_io::PrepareReplacement(file, "half-written new object", error);
  ASSERT_TRUE(temporary) << error;

  auto read = BinarySerializer::Read(file, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, user_);

  // The next write is not disturbed by the leftover.
  ASSERT_TRUE(BinarySerializer::Write(file, {{"next", 2}}, &error)) << error;
  // The new write picks a random temporary name of its own, so the leftover is neither reused nor
  // in the way.
  EXPECT_EQ(*BinarySerializer::Read(file), nlohmann::json({{"next", 2}}));
}

TEST_F(BinarySerializerTest, WriteIntoAMissingFolderFailsAndKeepsNothingHalfWritten) {
  std::string error;
  // The temporary is created beside the target, so a missing folder already fails at that step,
  // before anything is written.
  EXPECT_FALSE(BinarySerializer::Write(folder_ / "no-such-folder" / "user", user_, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
