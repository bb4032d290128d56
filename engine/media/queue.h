// Bounded queues between the media threads.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace engine {

// A bounded queue between the media threads. Every item carries the serial of the timeline it
// belongs to (`int serial` member); a seek clears the queue and moves it to a new serial, after which
// items of the old timeline are refused, so a decoder that was mid-frame never blocks on a full queue.
template <class T>
class MediaQueue {
 public:
  explicit MediaQueue(size_t capacity) : capacity_(capacity) {}

  // Blocks while full. False when the queue was aborted or the item belongs to an old timeline.
  bool Push(T item) {
    std::unique_lock lock(mutex_);
    notFull_.wait(lock, [&] { return aborted_ || item.serial != serial_ || items_.size() < capacity_; });
    if (aborted_ || item.serial != serial_) return false;
    bytes_ += BytesOf(item);
    items_.push_back(std::move(item));
    notEmpty_.notify_one();
    return true;
  }

  // Blocks until an item arrives; empty once aborted.
  std::optional<T> Pop() {
    std::unique_lock lock(mutex_);
    notEmpty_.wait(lock, [&] { return aborted_ || !items_.empty(); });
    if (aborted_) return std::nullopt;
    return TakeFront();
  }

  std::optional<T> TryFront() const {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    return items_.front();
  }

  // Removes the front item when it still belongs to `serial` (a seek may have cleared it meanwhile).
  void PopFront(int serial) {
    std::lock_guard lock(mutex_);
    if (!items_.empty() && items_.front().serial == serial) TakeFront();
  }

  void Clear(int newSerial) {
    std::lock_guard lock(mutex_);
    items_.clear();
    bytes_ = 0;
    serial_ = newSerial;
    notFull_.notify_all();
  }

  void Abort() {
    std::lock_guard lock(mutex_);
    aborted_ = true;
    notFull_.notify_all();
    notEmpty_.notify_all();
  }

  size_t Size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }

  // The sum of the items' `bytes` members, for queues whose items have one.
  size_t Bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
  }

 private:
  T TakeFront() {
    T item = std::move(items_.front());
    items_.pop_front();
    bytes_ -= BytesOf(item);
    notFull_.notify_one();
    return item;
  }

  static size_t BytesOf(const T& item) {
    if constexpr (requires { item.bytes; }) {
      return item.bytes;
    } else {
      return 0;
    }
  }

  const size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable notFull_, notEmpty_;
  std::deque<T> items_;
  size_t bytes_ = 0;
  int serial_ = 0;
  bool aborted_ = false;
};

}  // namespace engine
