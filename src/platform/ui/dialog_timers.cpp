/*
 * Keeps one QTimer for each id and turns the timeouts into calls of one shared callback. Set
 * creates the timer on first use and afterwards only restarts it. A killed timer keeps its entry,
 * so Period still gives its last period while IsRunning gives false.
 */
#include "dialog_timers.h"

#include <QTimer>

namespace vaz::ui {

DialogTimers::DialogTimers(std::function<void(int id)> onTick) : m_onTick(std::move(onTick)) {}

DialogTimers::~DialogTimers() = default;

void DialogTimers::Set(int id, int periodMs) {
    std::unique_ptr<QTimer>& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        // The 5 ms timers of the panel must keep their period.
        timer->setTimerType(Qt::PreciseTimer);
        // Connected once, at creation; connecting on every Set would deliver several ticks for one
        // timeout.
        QObject::connect(timer.get(), &QTimer::timeout, [this, id] { m_onTick(id); });
    }
    timer->start(periodMs);
}

void DialogTimers::Kill(int id) {
    // Stopped, not erased: a tick handler may kill its own timer, and erasing would delete the
    // QTimer while it is emitting.
    if (auto found = m_timers.find(id); found != m_timers.end()) found->second->stop();
}

void DialogTimers::KillAll() {
    for (auto& [id, timer] : m_timers) timer->stop();
}

bool DialogTimers::IsRunning(int id) const {
    auto found = m_timers.find(id);
    return found != m_timers.end() && found->second->isActive();
}

int DialogTimers::Period(int id) const {
    auto found = m_timers.find(id);
    return found == m_timers.end() ? 0 : found->second->interval();
}

bool DialogTimers::DeliverTick(int id) {
    if (!IsRunning(id)) return false;
    m_onTick(id);
    return true;
}

}  // namespace vaz::ui
