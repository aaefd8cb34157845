// A real device link on the lab's network, with the windows and trace
// capture of the unit tests and a reader of the simulator's log.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "lab_environment.h"
#include "link/device_link.h"
#include "link_harness.h"
#include "net/posix_system.h"
#include "sim_log_reader.h"

namespace lab {

class LabTest : public testing::Test {
  protected:
    LabTest() : link_(system_, windows_), sim_log_(Lab().sim_log) {}

    std::size_t DeviceCount() const { return Lab().device_names.size(); }
    const std::string& Name(std::size_t device) const { return Lab().device_names.at(device); }
    const std::string& Ip(std::size_t device) const { return Lab().device_ips.at(device); }

    // Points the link at a device as a search would have, without spending
    // the search's two seconds: identity bytes from the simulator's log.
    void SelectDevice(std::size_t device) { SelectDeviceAt(link_, device, Ip(device)); }
    void SelectDeviceAt(std::size_t device, const std::string& ip) {
        SelectDeviceAt(link_, device, ip);
    }
    // The same for another link (a session's).
    void SelectDeviceAt(devlink::DeviceLink& link, std::size_t device, const std::string& ip);

    // The device's state as the simulator holds it.
    devlink::SwitcherAllData SimState(std::size_t device) const;

    // Writes lines to the simulator's front panel and waits until its log
    // holds one more line with the fragment (the last command's PANEL line).
    void UseFrontPanel(const std::string& lines, const std::string& fragment);

    net::PosixSystem system_;
    testing_support::RecordingWindows windows_;
    devlink::DeviceLink link_;
    testing_support::TraceCapture trace_;
    SimLogReader sim_log_;
};

}  // namespace lab
