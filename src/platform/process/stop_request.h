// The operator's request to stop a program that runs until told: Ctrl-C and
// SIGTERM on Linux; Ctrl-C, Ctrl-Break and closing the console on Windows.
// While a StopRequest lives these are noted instead of ending the process, so
// the program can close its sockets and say so; the former handling comes
// back when it goes. One at a time.
#pragma once

namespace platform {

class StopRequest {
  public:
    StopRequest();
    ~StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    // True once a stop was asked for since this object was made.
    bool Requested() const;
};

}  // namespace platform
