// A clock for the PIN's lock-out and the sessions' lifetime that moves only
// when a test moves it; read on the server's thread, moved on the test's.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include "web/pin_guard.h"

namespace testing_support {

class StoppedClock {
  public:
    web::GuardClock::time_point Now() const {
        return start_ + std::chrono::nanoseconds(offset_ns_.load());
    }
    void Advance(web::GuardClock::duration by) {
        offset_ns_ += std::chrono::duration_cast<std::chrono::nanoseconds>(by).count();
    }
    std::function<web::GuardClock::time_point()> Function() const {
        return [this] { return Now(); };
    }

  private:
    // Far from the steady clock's zero, as a real clock's reading is.
    web::GuardClock::time_point start_ = web::GuardClock::time_point{} + std::chrono::hours(1000);
    std::atomic<std::int64_t> offset_ns_{0};
};

}  // namespace testing_support
