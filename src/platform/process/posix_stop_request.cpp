/*
 * Catches SIGINT and SIGTERM with a handler that only stores the signal number for Requested to
 * poll, and restores the saved handlers on destruction.
 */
#include <csignal>

#include "stop_request.h"

namespace platform {
namespace {

volatile std::sig_atomic_t stop_signal = 0;
struct sigaction old_interrupt {};
struct sigaction old_terminate {};

void NoteStop(int signal) {
    stop_signal = signal;
}

}  // namespace

StopRequest::StopRequest() {
    // Cleared before the handlers go in, so a signal arriving straight after is kept.
    stop_signal = 0;
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &old_interrupt);
    ::sigaction(SIGTERM, &action, &old_terminate);
}

StopRequest::~StopRequest() {
    ::sigaction(SIGINT, &old_interrupt, nullptr);
    ::sigaction(SIGTERM, &old_terminate, nullptr);
}

bool StopRequest::Requested() const {
    return stop_signal != 0;
}

}  // namespace platform
