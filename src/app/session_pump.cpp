#include "session_pump.h"

SessionPump::SessionPump(session::SwitcherSession& session) : session_(session) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Run(); });
}

void SessionPump::Wake() {
    if (!timer_.isActive() || timer_.remainingTime() > 0) timer_.start(0);
}

void SessionPump::Run() {
    // An exchange waits on the event loop, where this timer may come round
    // again; the moment is wrong then anyway, and the turn that runs the
    // exchange looks again once it has ended.
    if (running_) return;
    running_ = true;
    const bool ran = session_.RunDue();
    running_ = false;
    Schedule(ran);
}

void SessionPump::Schedule(bool ran) {
    if (!session_.queue().empty() || session_.task_running()) {
        timer_.start(ran ? 0 : kRetryMs);
    } else if (const std::optional<std::uint32_t> due = session_.MsUntilDue()) {
        // Work still due after a turn that ran nothing waits for an exchange
        // under way to end: no spinning meanwhile.
        timer_.start(*due == 0 && !ran ? kRetryMs : static_cast<int>(*due));
    }
}
