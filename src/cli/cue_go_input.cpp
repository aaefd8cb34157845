/*
 * Turns the line ends read by a thread of its own into counted GO presses, which the caller
 * collects with a time limit through a mutex-guarded state that both share.
 */
#include "cue_go_input.h"

#include <chrono>
#include <limits>

namespace cli {

CueGoInput::CueGoInput(std::istream& in)
    : reader_([&in, presses = presses_] {
          for (;;) {
              // Only the line's end counts, not what was typed: nothing of
              // it is kept, however long it is.
              in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
              // Text cut off by the end of input is no GO: two full lines and an unfinished one
              // give two GOs, then the end.
              const bool ended = in.eof() || !in;
              const std::lock_guard lock(presses->mutex);
              if (ended) {
                  presses->ended = true;
              } else {
                  ++presses->gos;
              }
              presses->pressed.notify_one();
              if (ended) return;
          }
      }) {}

CueGoInput::~CueGoInput() {
    bool ended = false;
    {
        const std::lock_guard lock(presses_->mutex);
        ended = presses_->ended;
    }
    if (ended) {
        // Setting ended is the reader's last act before it returns, so this join is brief.
        reader_.join();
    } else {
        reader_.detach();
    }
}

std::optional<CueGoInput::Press> CueGoInput::Wait(std::uint32_t ms) {
    std::unique_lock lock(presses_->mutex);
    presses_->pressed.wait_for(lock, std::chrono::milliseconds(ms),
                               [this] { return presses_->gos > 0 || presses_->ended; });
    // GOs typed before the end are handed out before kEnded.
    if (presses_->gos > 0) {
        --presses_->gos;
        return Press::kGo;
    }
    if (presses_->ended) return Press::kEnded;
    return std::nullopt;
}

}  // namespace cli
