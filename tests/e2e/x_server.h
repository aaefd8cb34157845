// A private X server (Xvfb) for the scenarios: a display number no server
// holds, no TCP listener, a screen as large as the main window.
#pragma once

#include <string>

#include "child_process.h"

namespace e2e {

class XServer {
  public:
    // Starts Xvfb and waits until it accepts clients; false if it did not.
    bool Start();
    void Stop() { process_.Stop(); }
    // ":N", valid after Start.
    const std::string& Display() const { return display_; }

  private:
    bool StartOn(int number);

    ChildProcess process_;
    std::string display_;
};

}  // namespace e2e
