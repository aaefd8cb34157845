// Polls for an event the scenario expects (a trace line, a frame at the
// simulator, a lamp on the screen). The bound is for an event that never
// comes, not a measure of speed.
#pragma once

#include <functional>

namespace e2e {

// True as soon as the condition holds; false after about ten seconds.
bool WaitUntil(const std::function<bool()>& condition);

}  // namespace e2e
