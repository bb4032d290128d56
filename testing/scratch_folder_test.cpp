/*
 * Checks the folder's whole life on the real file system: distinct names, removal with its
 * contents, and clearing without removal.
 */
#include "testing/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// Leaves both a nested tree and a plain file, so removal has to cope with each kind of entry.
void Fill(const fs::path& folder) {
  fs::create_directories(folder / "deep" / "deeper");
  std::ofstream(folder / "deep" / "deeper" / "file.txt") << "stored";
  std::ofstream(folder / "top.txt") << "stored";
}

TEST(ScratchFolderTest, FoldersOfOnePrefixAreApartAndEachGoesWithAllItHolds) {
  // The optional lets reset() end this folder's life while the second one still stands.
  std::optional<ScratchFolder> first(std::in_place, "orvo-scratch-test");
  const ScratchFolder second("orvo-scratch-test");
  // A copy, since path() returns a reference into the object that reset() destroys.
  const fs::path gone = first->path();
  ASSERT_NE(gone, second.path());
  for (const fs::path& folder : {gone, second.path()}) {
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_TRUE(fs::is_empty(folder)) << folder;
  }
  Fill(gone);
  Fill(second.path());
  first.reset();
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_TRUE(fs::exists(second.path() / "deep" / "deeper" / "file.txt"));
}

TEST(ScratchFolderTest, ClearEmptiesTheFolderAndKeepsIt) {
  const ScratchFolder folder;
  Fill(folder.path());
  folder.Clear();
  EXPECT_TRUE(fs::is_directory(folder.path()));
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace testing_support
