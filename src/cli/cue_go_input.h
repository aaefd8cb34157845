// The operator's GO for vaz-ctl cue run: each line typed on standard input
// (Enter) is one GO, its end is Stop. The lines are read on a thread of
// their own, so that the session keeps turning while nobody types.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace cli {

class CueGoInput {
  public:
    enum class Press { kGo, kEnded };

    // in is read until it ends; a reader still waiting for a line when this
    // goes is left to the program's end, so in must live as long (std::cin).
    explicit CueGoInput(std::istream& in);
    ~CueGoInput();
    CueGoInput(const CueGoInput&) = delete;
    CueGoInput& operator=(const CueGoInput&) = delete;

    // The next press, waiting at most ms for it; nothing when none came.
    std::optional<Press> Wait(std::uint32_t ms);

  private:
    struct Presses {
        std::mutex mutex;
        std::condition_variable pressed;
        int gos = 0;
        bool ended = false;
    };

    // Shared with the reader, which may outlive this.
    std::shared_ptr<Presses> presses_ = std::make_shared<Presses>();
    std::thread reader_;
};

}  // namespace cli
