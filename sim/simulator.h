// The simulator's run: receives requests on its socket, hands each to the
// device it was sent to (every device for a broadcast), sends the answers
// with the faults asked for, and logs all of it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "fault_plan.h"
#include "pktinfo_socket.h"
#include "sim_log.h"
#include "sim_options.h"
#include "switcher_model.h"

namespace sim {

class Simulator {
  public:
    Simulator(const SimOptions& options, SimLog& log);

    // Serves until SIGINT or SIGTERM; SIGUSR1 swaps program and preview on
    // every device. Returns the process's exit status.
    int Run(PktinfoSocket& socket);

  private:
    struct Device {
        DeviceConfig config;
        SwitcherModel model;
    };
    struct Pending {
        std::uint64_t due_ms;
        std::string device;
        std::string kind;
        std::uint32_t from;
        net::Endpoint to;
        std::vector<std::uint8_t> bytes;
    };

    void LogStart();
    void Receive(const Datagram& datagram, std::uint64_t now_ms);
    void Serve(Device& device, const Request& request, const Datagram& datagram,
               std::uint64_t now_ms);
    std::vector<std::uint8_t> Answer(const Device& device, const Request& request,
                                     const Outcome& outcome);
    void SendDue(PktinfoSocket& socket, std::uint64_t now_ms);
    void EndDueTransitions(std::uint64_t now_ms);
    void SwapAllBuses();
    int PollTimeout(std::uint64_t now_ms) const;
    void LogChanges(const Device& device, const devlink::SwitcherAllData& before);

    std::vector<Device> devices_;
    FaultPlan faults_;
    SimLog& log_;
    std::deque<Pending> pending_;  // in due order: the delay is the same for all
};

}  // namespace sim
