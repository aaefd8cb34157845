// Following the switcher: while on and a panel is open, a state read is asked
// of the session every period; it runs at the next quiet moment, and a record
// that changed is shown by the state mirror. Off by default: then nothing
// extra goes on the wire. A switcher that stops answering a read made at a
// quiet moment (following's or show control's) is shown as silent.
#pragma once

#include <QObject>
#include <QTimer>
#include <optional>

#include "session/switcher_session.h"

class FollowTarget {
  public:
    virtual ~FollowTarget() = default;
    // Whether a panel is open to follow into.
    virtual bool FollowsPanel() const = 0;
    // The switcher stopped answering at this time; nullopt: it answers.
    virtual void ShowSilentSince(const std::optional<net::LocalDateTime>& since) = 0;
};

class SwitcherFollower final : public QObject, private session::SessionObserver {
  public:
    static constexpr int kDefaultPeriodMs = 1000;
    static constexpr int kMinimumPeriodMs = 200;

    SwitcherFollower(session::SwitcherSession& session, FollowTarget& target);
    ~SwitcherFollower() override;

    void SetEnabled(bool enabled);
    bool enabled() const { return timer_.isActive(); }
    void SetPeriodMs(int period_ms);
    int period_ms() const { return timer_.interval(); }

    // One turn of the timer: a read asked for.
    void FollowOnce();

  private:
    void OnRequestSent(const devlink::OperatorRequest&, bool) override {}
    void OnRecordRead(const session::RecordRead& read) override;
    void NoteAnswer(bool answered);

    session::SwitcherSession& session_;
    FollowTarget& target_;
    QTimer timer_;
    std::optional<net::LocalDateTime> silent_since_;
};
