/*
 * Tries the condition at once, then again after each 50 ms pause; the time limit is looked at only
 * between tries, so a slow condition can overrun it.
 */
#include "bounded_wait.h"

#include <chrono>
#include <thread>

namespace e2e {
namespace {

constexpr auto kLimit = std::chrono::seconds(10);
constexpr auto kPollPause = std::chrono::milliseconds(50);

}  // namespace

bool WaitUntil(const std::function<bool()>& condition) {
    const auto give_up = std::chrono::steady_clock::now() + kLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(kPollPause);
    }
    return true;
}

}  // namespace e2e
