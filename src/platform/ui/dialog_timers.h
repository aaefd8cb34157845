// Window timers by id: starting one that runs restarts its period; ticks
// are delivered as calls with the timer's id between other events.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace vaz::ui {

class DialogTimers {
  public:
    explicit DialogTimers(std::function<void(int id)> onTick);
    ~DialogTimers();
    DialogTimers(const DialogTimers&) = delete;
    DialogTimers& operator=(const DialogTimers&) = delete;

    void Set(int id, int periodMs);
    void Kill(int id);
    void KillAll();
    bool IsRunning(int id) const;
    int Period(int id) const;  // 0 when the timer was never set
    // Delivers one tick of a running timer now; false when it is not running.
    bool DeliverTick(int id);

  private:
    std::function<void(int)> m_onTick;
    std::map<int, std::unique_ptr<QTimer>> m_timers;
};

}  // namespace vaz::ui
