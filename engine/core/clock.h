// The clocks the engine runs on: the wall clock and a manual one for tests.
#pragma once

namespace engine {

// Monotonic seconds. The app runs on the wall clock; tests step a manual one.
class Clock {
 public:
  virtual ~Clock();
  virtual double Now() const = 0;
};

class WallClock : public Clock {
 public:
  double Now() const override;
};

class ManualClock : public Clock {
 public:
  explicit ManualClock(double start = 0) : now_(start) {}
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_;
};

}  // namespace engine
