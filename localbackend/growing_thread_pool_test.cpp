/*
 * Checks both sides of the cap: jobs that must overlap get a thread each, and jobs beyond the cap
 * run later in queue order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "growing_thread_pool.h"

namespace localbackend {
namespace {

// Jobs that each wait until a number of them are running at once.
struct Meeting {
  std::mutex mutex;
  std::condition_variable changed;
  int arrived = 0;
  // Returns true once enough jobs have arrived, and false if they did not within the bound.
  bool Await(int everyone) {
    std::unique_lock lock(mutex);
    ++arrived;
    changed.notify_all();
    // The bound only keeps a broken pool from hanging the suite.
    return changed.wait_for(lock, std::chrono::seconds(30), [&] { return arrived >= everyone; });
  }
};

// Each job blocks until all eight are running, so seven threads would not be enough for any of
// them to succeed.
TEST(GrowingThreadPoolTest, EveryJobThatFindsNoThreadFreeGetsOneUpToTheCap) {
  GrowingThreadPool pool(8);
  Meeting meeting;
  std::atomic<int> met{0};
  for (int i = 0; i < 8; ++i) {
    pool.enqueue([&] {
      if (meeting.Await(8)) ++met;
    });
  }
  pool.shutdown();
  EXPECT_EQ(met, 8);
}

TEST(GrowingThreadPoolTest, JobsPastTheCapWaitTheirTurnAndShutdownRunsThem) {
  // With one thread, the first job holds the only worker while jobs 1 and 2 queue behind it.
  GrowingThreadPool pool(1);
  std::mutex mutex;
  std::condition_variable released_cv;
  bool released = false;
  std::vector<int> order;
  pool.enqueue([&] {
    std::unique_lock lock(mutex);
    released_cv.wait(lock, [&] { return released; });
    order.push_back(0);
  });
  for (int i = 1; i < 3; ++i) {
    pool.enqueue([&, i] {
      std::lock_guard lock(mutex);
      order.push_back(i);
    });
  }
  {
    std::lock_guard lock(mutex);
    released = true;
  }
  released_cv.notify_all();
  pool.shutdown();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace localbackend
