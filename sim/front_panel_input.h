// Where the front panel's commands come from: a FIFO (made when missing and
// removed again at the end) or, for "-", standard input.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "front_panel_lines.h"

namespace sim {

// Bytes taken in one turn of the simulator's loop at most, so a writer that
// never stops cannot keep the simulator from answering.
inline constexpr std::size_t kMaxPanelReadBytes = 4096;

class FrontPanelInput {
  public:
    static std::optional<FrontPanelInput> Open(const std::string& path, std::string& error);

    FrontPanelInput(FrontPanelInput&& other) noexcept;
    FrontPanelInput& operator=(FrontPanelInput&&) = delete;
    FrontPanelInput(const FrontPanelInput&) = delete;
    FrontPanelInput& operator=(const FrontPanelInput&) = delete;
    ~FrontPanelInput();

    int fd() const { return fd_; }

    struct Batch {
        std::vector<PanelLine> lines;
        bool ended = false;  // the input is closed for good (standard input at its end)
    };
    // What is waiting, up to kMaxPanelReadBytes. Standard input is read only
    // once poll() has reported it, since it may block.
    Batch Read();

  private:
    FrontPanelInput(int fd, std::string made_fifo) : fd_(fd), made_fifo_(std::move(made_fifo)) {}

    int fd_ = -1;
    std::string made_fifo_;  // removed at the end; empty when the FIFO was there before
    FrontPanelLines lines_;
};

}  // namespace sim
