#include <windows.h>

#include <atomic>

#include "stop_request.h"

namespace platform {
namespace {

std::atomic<bool> stop_requested = false;

// Set once the program has finished stopping; never closed, as a handler may
// still wait on it.
HANDLE Finished() {
    static const HANDLE finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return finished;
}

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            stop_requested = true;
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            // The process ends as soon as this returns, and after 5 s at the
            // latest: let the program close its sockets first.
            stop_requested = true;
            ::WaitForSingleObject(Finished(), 4000);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

StopRequest::StopRequest() {
    stop_requested = false;
    ::ResetEvent(Finished());
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

StopRequest::~StopRequest() {
    ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    ::SetEvent(Finished());
}

bool StopRequest::Requested() const {
    return stop_requested;
}

}  // namespace platform
