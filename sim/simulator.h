// The simulator's run: receives requests on its socket, hands each to the
// device it was sent to (every device for a broadcast), sends the answers
// with the faults asked for, and logs all of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fault_plan.h"
#include "front_panel.h"
#include "front_panel_input.h"
#include "pktinfo_socket.h"
#include "reply_queue.h"
#include "sim_log.h"
#include "sim_options.h"
#include "switcher_model.h"

namespace sim {

// Datagrams read in one turn of the loop at most: under a flood, timers and
// due answers still get their turn in between.
inline constexpr std::size_t kMaxReadsPerTurn = 64;
// Front-panel commands carried out in one turn at most, and the log lines
// they may write (the rest are counted in one line): a writer that never
// stops, with many devices, must not keep the simulator from answering.
inline constexpr std::size_t kMaxPanelCommandsPerTurn = 16;
inline constexpr std::size_t kMaxPanelLogLinesPerTurn = 64;

class Simulator {
  public:
    Simulator(const SimOptions& options, SimLog& log);

    // Serves until SIGINT or SIGTERM; SIGUSR1 swaps program and preview on
    // every device. Returns the process's exit status.
    int Run(PktinfoSocket& socket);

    // Takes up to kMaxReadsPerTurn datagrams from next, which gives nothing
    // once none is waiting.
    void ReceiveSome(const std::function<std::optional<Datagram>()>& next, std::uint64_t now_ms);
    std::size_t pending_replies() const { return pending_.size(); }

    // Front-panel commands, read while the simulator runs (sim/front_panel.h).
    void AttachFrontPanel(FrontPanelInput input) { front_panel_.emplace(std::move(input)); }
    // Lines read from the front panel wait here; each turn of the loop
    // carries out up to kMaxPanelCommandsPerTurn of them.
    void QueueFrontPanelLines(std::vector<PanelLine> lines);
    void FrontPanelTurn(std::uint64_t now_ms);
    std::size_t front_panel_backlog() const { return panel_backlog_.size(); }

  private:
    struct Device {
        DeviceConfig config;
        SwitcherModel model;
        bool silent = false;  // the front panel's "silent on": takes and answers nothing
    };
    void LogStart();
    void Receive(const Datagram& datagram, std::uint64_t now_ms);
    void Serve(Device& device, const Request& request, const Datagram& datagram,
               std::uint64_t now_ms);
    std::vector<std::uint8_t> Answer(const Device& device, const Request& request,
                                     const Outcome& outcome);
    void Queue(PendingReply reply);
    void SendDue(PktinfoSocket& socket, std::uint64_t now_ms);
    void EndDueTransitions(std::uint64_t now_ms);
    void SwapAllBuses();
    int PollTimeout(std::uint64_t now_ms) const;
    void LogChanges(const Device& device, const devlink::SwitcherAllData& before);
    int FrontPanelFd() const { return front_panel_ ? front_panel_->fd() : -1; }
    void ReadFrontPanel();
    void OnFrontPanelLine(const PanelLine& line, std::uint64_t now_ms);
    void ApplyFrontPanel(Device& device, const FrontPanelCommand& command, std::uint64_t now_ms);
    void PanelLog(std::string_view event, const std::string& text);

    std::vector<Device> devices_;
    FaultPlan faults_;
    SimLog& log_;
    ReplyQueue pending_;
    std::optional<FrontPanelInput> front_panel_;
    bool front_panel_ended_ = false;  // its input closed; the backlog still runs
    std::string front_panel_device_;  // the device the front panel changes; empty: all
    std::deque<PanelLine> panel_backlog_;
    std::size_t panel_lines_logged_ = 0;  // in this turn
    std::size_t panel_lines_held_ = 0;    // in this turn, not logged
};

}  // namespace sim
