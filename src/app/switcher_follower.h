// Following the switcher: while on and a panel is open, the state is read
// every period whenever no exchange runs, and a record that changed is shown
// through the state mirror. Off by default: then nothing extra goes on the
// wire. A read never holds the operator back: a key pressed while it waits
// abandons it at once.
#pragma once

#include <QObject>
#include <QTimer>
#include <optional>

#include "event_loop_system.h"
#include "link/device_link.h"
#include "panel.h"

class FollowTarget {
  public:
    virtual ~FollowTarget() = default;
    // The panel to mirror into; null while none is open.
    virtual VA_ZERIDIVE_6284* FollowedPanel() = 0;
    // The switcher stopped answering at this time; nullopt: it answers.
    virtual void ShowSilentSince(const std::optional<net::LocalDateTime>& since) = 0;
};

class SwitcherFollower final : public QObject {
  public:
    static constexpr int kDefaultPeriodMs = 1000;
    static constexpr int kMinimumPeriodMs = 200;

    SwitcherFollower(devlink::DeviceLink& link, EventLoopSystem& system, FollowTarget& target);

    void SetEnabled(bool enabled);
    bool enabled() const { return timer_.isActive(); }
    void SetPeriodMs(int period_ms);
    int period_ms() const { return timer_.interval(); }

    // One turn of the timer: a read, when nothing stands in its way.
    void FollowOnce();

  private:
    void NoteAnswer(bool answered);

    devlink::DeviceLink& link_;
    EventLoopSystem& system_;
    FollowTarget& target_;
    QTimer timer_;
    std::optional<net::LocalDateTime> silent_since_;
};
