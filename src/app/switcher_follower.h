// Following the switcher: while on, the session reads the switcher every
// period while a panel is open to show it, at its next quiet moment, and a
// record that changed is shown by the state mirror. Off by default: then
// nothing extra goes on the wire. A switcher that stops answering a read made
// at a quiet moment (following's or show control's) is shown as silent.
#pragma once

#include <optional>

#include "session/switcher_session.h"

class FollowTarget {
  public:
    virtual ~FollowTarget() = default;
    // The switcher stopped answering at this time; nullopt: it answers.
    virtual void ShowSilentSince(const std::optional<net::LocalDateTime>& since) = 0;
};

class SwitcherFollower final : private session::SessionObserver {
  public:
    static constexpr int kDefaultPeriodMs = 1000;
    static constexpr int kMinimumPeriodMs = 200;

    SwitcherFollower(session::SwitcherSession& session, FollowTarget& target);
    ~SwitcherFollower() override;
    SwitcherFollower(const SwitcherFollower&) = delete;
    SwitcherFollower& operator=(const SwitcherFollower&) = delete;

    void SetEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    void SetPeriodMs(int period_ms);
    int period_ms() const { return period_ms_; }

    // A follow read now, as when one is due.
    void FollowOnce() { session_.FollowNow(); }

  private:
    void OnRequestSent(const devlink::OperatorRequest&, bool) override {}
    void OnRecordRead(const session::RecordRead& read) override;
    void NoteAnswer(bool answered);
    // Tells the session the period this asks for, none while off.
    void AskSession();

    session::SwitcherSession& session_;
    FollowTarget& target_;
    bool enabled_ = false;
    int period_ms_ = kDefaultPeriodMs;
    std::optional<net::LocalDateTime> silent_since_;
};
