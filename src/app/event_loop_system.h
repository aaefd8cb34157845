// The link's waits on the event loop: while an exchange waits for the
// switcher (or pauses), the windows paint, hover and run their timers, and
// operator input is held until the handler has finished. Everything else goes
// to the system underneath.
#pragma once

#include "input_deferral.h"
#include "net/system.h"

class EventLoopSystem final : public net::System {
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

    bool Startup() override { return inner_.Startup(); }
    void Cleanup() override { inner_.Cleanup(); }
    net::SocketHandle OpenUdp() override { return inner_.OpenUdp(); }
    bool EnableBroadcast(net::SocketHandle socket) override {
        return inner_.EnableBroadcast(socket);
    }
    bool BindAnyAddress(net::SocketHandle socket, std::uint16_t port) override {
        return inner_.BindAnyAddress(socket, port);
    }
    bool SetNonBlocking(net::SocketHandle socket) override { return inner_.SetNonBlocking(socket); }
    int SendTo(net::SocketHandle socket, std::span<const std::uint8_t> bytes,
               net::Endpoint to) override {
        return inner_.SendTo(socket, bytes, to);
    }
    net::Received ReceiveFrom(net::SocketHandle socket, std::span<std::uint8_t> buffer) override {
        return inner_.ReceiveFrom(socket, buffer);
    }
    void WaitReadable(net::SocketHandle socket, std::uint32_t timeout_ms) override;
    void Close(net::SocketHandle socket) override { inner_.Close(socket); }
    std::uint32_t TickMs() override { return inner_.TickMs(); }
    void SleepMs(std::uint32_t ms) override;
    net::LocalDateTime Now() override { return inner_.Now(); }

  private:
    void Wait(net::SocketHandle socket, std::uint32_t timeout_ms);

    net::System& inner_;
    Waits waits_;
    InputDeferral input_;
    bool abandonable_ = false;
    bool abandoned_ = false;
};
