// The link's waits on the event loop: while an exchange waits for the
// switcher (or pauses), the windows paint, hover and run their timers, and
// operator input is held until the handler has finished. Everything else goes
// to the system underneath.
#pragma once

#include "input_deferral.h"
#include "net/forwarding_system.h"

class EventLoopSystem final : public net::ForwardingSystem {
  public:
    enum class Waits {
        kEventLoop,    // real sockets: wait in a nested event loop until data or time
        kPostedEvents  // a scripted system: deliver posted events, then its own wait
    };

    EventLoopSystem(net::System& inner, Waits waits);

    InputDeferral& input() { return input_; }
    // Whether its sockets are the operating system's, to be watched by the
    // event loop; a scripted system's are not.
    bool real_sockets() const { return waits_ == Waits::kEventLoop; }

    // While on, a key or button pressed during a wait ends the wait at once,
    // abandoned() turns true and later waits return at once, until
    // EndAbandonable.
    void BeginAbandonable();
    void EndAbandonable();
    bool abandoned() const { return abandoned_; }

    void WaitReadable(net::SocketHandle socket, std::uint32_t timeout_ms) override;
    void SleepMs(std::uint32_t ms) override;

  private:
    void Wait(net::SocketHandle socket, std::uint32_t timeout_ms);

    Waits waits_;
    InputDeferral input_;
    bool abandonable_ = false;
    bool abandoned_ = false;
};
