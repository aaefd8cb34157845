// Everyone who shows the cue show is told, each for as long as it holds its
// handle: a handle given up, moved or replaced leaves the others as they were.
#include "bridge/cue_listeners.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using bridge::CueListeners;

TEST(CueListeners, EachListenerHearsEveryChangeAndLineWhileItHoldsItsHandle) {
    CueListeners listeners;
    std::vector<std::string> heard;
    auto first = listeners.Add([&] { heard.push_back("1 changed"); },
                               [&](const std::string& line) { heard.push_back("1 " + line); });
    std::optional<CueListeners::Handle> second =
        listeners.Add([&] { heard.push_back("2 changed"); }, {});
    listeners.TellChanged();
    listeners.TellTold("cue 1 begun");
    second.reset();
    listeners.TellChanged();
    EXPECT_EQ(heard,
              (std::vector<std::string>{"1 changed", "2 changed", "1 cue 1 begun", "1 changed"}));
}

// A window that closes on a change gives its handle up in its own call,
// and may close another.
TEST(CueListeners, OneGivenUpDuringAChangeIsNotCalledAfter) {
    CueListeners listeners;
    std::vector<std::string> heard;
    std::optional<CueListeners::Handle> closing;
    std::optional<CueListeners::Handle> closed;
    auto staying = listeners.Add([&] { heard.push_back("staying"); }, {});
    closing = listeners.Add(
        [&] {
            heard.push_back("closing");
            closed.reset();
            closing.reset();
        },
        {});
    closed = listeners.Add([&] { heard.push_back("closed"); }, {});
    listeners.TellChanged();
    listeners.TellChanged();
    EXPECT_EQ(heard, (std::vector<std::string>{"staying", "closing", "staying"}));
}

TEST(CueListeners, AMovedHandleKeepsItsListenerAndAReplacedOneEndsIts) {
    CueListeners listeners;
    std::vector<std::string> heard;
    CueListeners::Handle kept;
    {
        auto moving = listeners.Add([&] { heard.push_back("moved"); }, {});
        kept = std::move(moving);
    }
    listeners.TellChanged();
    kept = listeners.Add([&] { heard.push_back("replacing"); }, {});
    listeners.TellChanged();
    EXPECT_EQ(heard, (std::vector<std::string>{"moved", "replacing"}));
}

}  // namespace
