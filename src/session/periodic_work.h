// Work a session's owner wants done from time to time (the bridge's tally
// repeat, its log lines, the web's answers): registered with the session,
// which is the only clock its hosts run, and done between its turns.
#pragma once

#include <cstdint>
#include <optional>

namespace session {

class SwitcherSession;

class PeriodicWork {
  public:
    virtual ~PeriodicWork() = default;
    // How long until RunDue has something to do: 0 when it has now, nothing
    // while only something from outside can bring work.
    virtual std::optional<std::uint32_t> MsUntilDue() = 0;
    // Does what is due. Never inside an exchange: the link's socket is
    // closed and the session's turn has ended.
    virtual void RunDue() = 0;
};

// Keeps work registered with a session for as long as it lives.
class PeriodicRegistration {
  public:
    PeriodicRegistration(SwitcherSession& session, PeriodicWork& work);
    ~PeriodicRegistration();
    PeriodicRegistration(const PeriodicRegistration&) = delete;
    PeriodicRegistration& operator=(const PeriodicRegistration&) = delete;

    // The work became due sooner than it last said (an answer to carry
    // now): the session's host looks again.
    void DueSooner();

  private:
    SwitcherSession& session_;
    PeriodicWork& work_;
};

}  // namespace session
