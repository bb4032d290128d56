/*
 * Tests replacement under the conditions it is meant for: overlapping writers, a reader running
 * alongside them, and the permissions of the resulting file. The tests share a fixture with a
 * target file in the harness's data folder, and the first two use Temporaries to check that
 * nothing is left over.
 */
#include "engine/services/file_io.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testing/engine_harness.h"

namespace {

namespace file_io = engine::file_io;

// Lists the files in the folder whose names hold the temporary marker.
std::vector<std::string> Temporaries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(file_io::kTemporaryMarker) != std::string::npos) names.push_back(name);
  }
  return names;
}

class FileIoTest : public ::testing::Test {
 protected:
  testing_support::EngineHarness harness;
  std::filesystem::path folder = harness.dataFolder();
  // The comma operator creates the folder first and then yields the path. The member order matters
  // too: folder is taken from harness, and target from folder.
  std::filesystem::path target = (std::filesystem::create_directories(folder), folder / "record");
};

TEST_F(FileIoTest, TwoReplacementsUnderWayHaveTheirOwnTemporaries) {
  std::string error;
  const auto first = file_io::PrepareReplacement(target, "first", error);
  const auto second = file_io::PrepareReplacement(target, "second", error);
  ASSERT_TRUE(first && second) << error;
  // Both temporaries exist at once for the same target, so equal names would mean one writer had
  // disturbed the other.
  EXPECT_NE(*first, *second);
  ASSERT_TRUE(file_io::CommitReplacement(*first, target, error)) << error;
  ASSERT_TRUE(file_io::CommitReplacement(*second, target, error)) << error;
  // The commits ran in the order first, second, and the later rename wins.
  EXPECT_EQ(file_io::ReadWholeFile(target, error), "second");
  EXPECT_TRUE(Temporaries(folder).empty());
}

TEST_F(FileIoTest, WritersOnTwoThreadsAlwaysLeaveOneWholeContent) {
  // The two contents differ in both letter and length (65536 and 32768 bytes), so a mix or a
  // cut-off file equals neither.
  const std::string a(64 * 1024, 'a');
  const std::string b(32 * 1024, 'b');
  std::string error;
  // The target must exist before the threads start, or the first read could find no file.
  ASSERT_TRUE(file_io::WriteFileAtomically(target, a, error)) << error;
  auto writer = [&](const std::string& bytes, int& failures) {
    for (int i = 0; i < 100; ++i) {
      std::string reason;
      // Adds 1 for a failed write. Each thread has a counter of its own, read only after the
      // joins, so no lock is needed.
      failures += !file_io::WriteFileAtomically(target, bytes, reason);
    }
  };
  int failuresA = 0;
  int failuresB = 0;
  std::thread one(writer, std::cref(a), std::ref(failuresA));
  std::thread two(writer, std::cref(b), std::ref(failuresB));
  int reads = 0;
  for (; reads < 200; ++reads) {
    const auto read = file_io::ReadWholeFile(target, error);
    ASSERT_TRUE(read) << error;
    ASSERT_TRUE(*read == a || *read == b) << "a mixed file of " << read->size() << " bytes";
  }
  one.join();
  two.join();
  EXPECT_EQ(failuresA + failuresB, 0);
  EXPECT_TRUE(Temporaries(folder).empty());
}

TEST_F(FileIoTest, OwnerOnlyFilesAreNotReadableByOthers) {
  std::string error;
  ASSERT_TRUE(file_io::WriteFileAtomically(target, "secret", error, /*ownerOnly=*/true)) << error;
  const auto permissions = std::filesystem::status(target).permissions();
  // The mask keeps just the group and other bits; a result of none means that neither has a single
  // right.
  EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST_F(FileIoTest, APlainFileFollowsTheUmaskAndReplacesAWiderOne) {
  std::string error;
  ASSERT_TRUE(file_io::WriteFileAtomically(target, "old", error)) << error;
  // Opens the old file to everyone, to show that the replacement does not inherit its rights.
  std::filesystem::permissions(target, std::filesystem::perms::all);
  // The umask 077 cuts the requested 0644 down to 0600. It applies to the whole process, so it is
  // put back before the assertions, which may leave the test early.
  const mode_t previous = ::umask(077);
  const bool written = file_io::WriteFileAtomically(target, "new", error);
  ::umask(previous);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(std::filesystem::status(target).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
