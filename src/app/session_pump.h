// Runs the session from the event loop: one exchange a turn, so that the loop
// runs between two of them and input held meanwhile goes first. One timer: at
// once after an exchange or a wake-up, a little later while the moment is
// wrong, and when the session next has something due (a follow read, show
// control's tally and answers): the session is the panel's only clock.
#pragma once

#include <QObject>
#include <QTimer>

#include "session/switcher_session.h"

class SessionPump final : public QObject {
  public:
    static constexpr int kRetryMs = 5;

    explicit SessionPump(session::SwitcherSession& session);

    // Something was queued: look at the queue on the next turn of the loop.
    void Wake();

  private:
    void Run();
    void Schedule(bool ran);

    session::SwitcherSession& session_;
    QTimer timer_;
    bool running_ = false;
};
