/*
 * Checks the static list of running task URLs and the two events raised around it. A start lists a
 * URL once but raises the started event even for a repeat, while an end raises the ended event
 * when no URL is left in the list after the call. List and events are static and outlive a test,
 * so the fixture resets the list, counts events through its own listeners and takes them off
 * again.
 */
#include "foundation/remote_task_status.h"

#include <gtest/gtest.h>

namespace {

using KestrionCommons::Utils::RemoteTaskStatus;

class RemoteTaskStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoteTaskStatus::remoteTasks.clear();
    started = RemoteTaskStatus::RemoteTaskStared.AddListener([this] { ++starts; });
    ended = RemoteTaskStatus::RemoteTaskEnded.AddListener([this] { ++ends; });
  }
  // Both listeners capture the fixture, which gtest destroys after the test. One left registered
  // would count into a dead object when a later test raises the event.
  void TearDown() override {
    RemoteTaskStatus::RemoteTaskStared.RemoveListener(started);
    RemoteTaskStatus::RemoteTaskEnded.RemoveListener(ended);
  }

  int starts = 0;
  int ends = 0;
  ListenerToken started;
  ListenerToken ended;
};

TEST_F(RemoteTaskStatusTest, SameUrlTwiceEndsOnce) {
  RemoteTaskStatus::OnRemoteTaskStarted("http://a/x");
  RemoteTaskStatus::OnRemoteTaskStarted("http://a/x");
  EXPECT_EQ(RemoteTaskStatus::remoteTasks, (RemoteTaskStatus::TaskList{"http://a/x"}));
  RemoteTaskStatus::OnRemoteTaskEnded("http://a/x");
  // The repeated start is announced again although the list did not grow, so a single end is
  // enough to empty it.
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(RemoteTaskStatus::remoteTasks.empty());
}

TEST_F(RemoteTaskStatusTest, EndedOnlyWhenTheLastTaskEnds) {
  RemoteTaskStatus::OnRemoteTaskStarted("http://a/1");
  RemoteTaskStatus::OnRemoteTaskStarted("http://a/2");
  RemoteTaskStatus::OnRemoteTaskEnded("http://a/1");
  RemoteTaskStatus::OnRemoteTaskEnded("http://a/unknown");
  EXPECT_EQ(ends, 0);
  RemoteTaskStatus::OnRemoteTaskEnded("http://a/2");
  EXPECT_EQ(ends, 1);
}

TEST_F(RemoteTaskStatusTest, AListClearedFromOutsideIsTakenAsItIs) {
  RemoteTaskStatus::OnRemoteTaskStarted("http://a/1");
  RemoteTaskStatus::OnRemoteTaskStarted("http://a/2");
  RemoteTaskStatus::remoteTasks.clear();
  RemoteTaskStatus::OnRemoteTaskStarted("http://a/1");
  EXPECT_EQ(RemoteTaskStatus::remoteTasks, (RemoteTaskStatus::TaskList{"http://a/1"})) << "listed again after the clear";
  RemoteTaskStatus::OnRemoteTaskEnded("http://a/2");
  EXPECT_EQ(ends, 0) << "a cleared task is no longer known";
  RemoteTaskStatus::OnRemoteTaskEnded("http://a/1");
  EXPECT_EQ(ends, 1);
}

TEST_F(RemoteTaskStatusTest, TasksEndInAnyOrderAndTheRestKeepTheirs) {
  for (const char* url : {"http://a/1", "http://a/2", "http://a/3", "http://a/4"}) RemoteTaskStatus::OnRemoteTaskStarted(url);
  // Ending 3 and then 1 out of 1, 2, 3, 4 leaves 2, 4 in their old order. A task started again
  // joins at the back and does not return to its former place.
  RemoteTaskStatus::OnRemoteTaskEnded("http://a/3");
  RemoteTaskStatus::OnRemoteTaskEnded("http://a/1");
  EXPECT_EQ(RemoteTaskStatus::remoteTasks, (RemoteTaskStatus::TaskList{"http://a/2", "http://a/4"}));
  RemoteTaskStatus::OnRemoteTaskStarted("http://a/3");
  EXPECT_EQ(RemoteTaskStatus::remoteTasks, (RemoteTaskStatus::TaskList{"http://a/2", "http://a/4", "http://a/3"}));
}

TEST_F(RemoteTaskStatusTest, EmptyUrls) {
  RemoteTaskStatus::OnRemoteTaskStarted("");
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(RemoteTaskStatus::remoteTasks.empty());
  RemoteTaskStatus::OnRemoteTaskEnded("");  // nothing in flight: the list is empty, so it ends
  EXPECT_EQ(ends, 1);
}

}  // namespace
