/*
 * Drives the asynchronous file operations through a harness engine, whose frames must run before a
 * task can finish. It covers a write, copy and read of the same data, failures that must leave
 * existing files alone, and a routine that waits for a task.
 */
#include "engine/services/file_tasks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/services/app_paths.h"
#include "engine/core/engine.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FileTasksTest : public ::testing::Test {
 protected:
  // Runs the engine until the task reports done; false means that it did not get there.
  bool Finish(const std::shared_ptr<FileTask>& task) {
    return harness.RunUntil([&] { return task->IsDone(); });
  }
  testing_support::EngineHarness harness;
  // Declared after harness because the path comes from the current engine, which must be running
  // by then.
  std::filesystem::path folder = AppPaths::persistentDataPath();
};

TEST_F(FileTasksTest, WriteCopyAndReadCompleteOnTheMainThread) {
  // 200 KiB is three full 64 KiB chunks plus 8 KiB, so the copy and read loops go through both
  // full and short reads. The pattern below takes on all 256 byte values, zero included.
  std::string bytes(200 * 1024, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  auto write = Files::WriteAllBytesAsync(folder / "a.bin", bytes);
  // The task is marked done by a job on the main thread's queue, and this test has not let the
  // engine run yet.
  EXPECT_FALSE(write->IsDone()) << "the result lands in a later frame";
  ASSERT_TRUE(Finish(write));
  EXPECT_TRUE(write->Succeeded()) << write->Error();
  auto copy = Files::CopyAsync(folder / "a.bin", folder / "b.bin");
  ASSERT_TRUE(Finish(copy));
  EXPECT_TRUE(copy->Succeeded()) << copy->Error();
  auto read = Files::ReadAllBytesAsync(folder / "b.bin");
  ASSERT_TRUE(Finish(read));
  EXPECT_TRUE(read->Succeeded());
  EXPECT_EQ(read->Bytes(), bytes);
}

TEST_F(FileTasksTest, FailuresSayWhyAndLeaveFilesAsTheyWere) {
  { std::ofstream(folder / "exists.txt") << "old"; }
  struct Case {
    const char* name;
    std::function<std::shared_ptr<FileTask>()> start;
  };
  // Each case holds a function, so its operation starts inside the loop and is finished before the
  // next one begins.
  const std::vector<Case> cases = {
      {"copy from a missing file", [&] { return Files::CopyAsync(folder / "missing", folder / "new.txt"); }},
      {"copy onto an existing file",
       [&] { return Files::CopyAsync(folder / "exists.txt", folder / "exists.txt"); }},
      {"create a file that exists",
       [&] { return Files::WriteAllBytesAsync(folder / "exists.txt", "new", FileWriteMode::CreateNew); }},
      {"write into a missing folder", [&] { return Files::WriteAllBytesAsync(folder / "no/such.txt", "x"); }},
      {"read a missing file", [&] { return Files::ReadAllBytesAsync(folder / "missing"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto task = c.start();
    ASSERT_TRUE(Finish(task));
    EXPECT_FALSE(task->Succeeded());
    EXPECT_FALSE(task->Error().empty());
  }
  // The copy onto itself and the CreateNew write both aimed at this file, so its old text shows
  // that neither truncated or removed it.
  EXPECT_EQ(ReadFile(folder / "exists.txt"), "old");
  EXPECT_FALSE(std::filesystem::exists(folder / "new.txt"));
}

// The path is taken by value because a coroutine keeps its own copy of such a parameter, while a
// reference could outlive its argument. The flag behind ok must live until the routine ends.
Routine AwaitWrite(std::filesystem::path path, bool* ok) {
  auto task = Files::WriteAllBytesAsync(path, "hello");
  co_await task;
  *ok = task->Succeeded();
}

TEST_F(FileTasksTest, ARoutineResumesWhenTheTaskIsDone) {
  struct Host : Component {};
  Host& host = harness.scene().CreateObject("Host").AddComponent<Host>();
  // Starts as false, so the check below also fails if the routine ends without reaching its last
  // line.
  bool ok = false;
  RoutineHandle handle = host.StartRoutine(AwaitWrite(folder / "r.txt", &ok));
  ASSERT_TRUE(harness.RunUntil([&] { return !handle.IsRunning(); }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(ReadFile(folder / "r.txt"), "hello");
}

}  // namespace
}  // namespace engine
