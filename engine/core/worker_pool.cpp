/*
 * Hands posted jobs to threads that share one queue under a mutex, and runs each job with the
 * mutex released.
 */
#include "engine/core/worker_pool.h"

#include <algorithm>
#include <utility>

namespace engine {

// hardware_concurrency may return 0 when the count is unknown; the clamp then gives 2.
WorkerPool::WorkerPool(unsigned threads)
    : threadCount_(threads ? threads : std::clamp(std::thread::hardware_concurrency(), 2u, 4u)) {}

WorkerPool::~WorkerPool() { Shutdown(); }

void WorkerPool::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      jobs_.push_back(std::move(job));
      if (threads_.empty()) {
        for (unsigned i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { Run(); });
      }
      wake_.notify_one();
      return;
    }
  }
  // Runs outside the lock, so a job that posts another does not deadlock.
  job();
}

void WorkerPool::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
  threads_.clear();
}

void WorkerPool::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Stopping alone does not end a thread; the queue must be empty too.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace engine
