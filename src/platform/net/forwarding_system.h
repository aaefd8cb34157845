// A System that hands every call to another one: a decorator derives from it
// and overrides only the calls it watches or changes.
#pragma once

#include "system.h"

namespace net {

// Each override makes one call on the wrapped System with the same arguments and returns its
// result unchanged, so decorators can be stacked. A derived override that still wants the
// underlying effect has to call it through inner().
class ForwardingSystem : public System {
  public:
    explicit ForwardingSystem(System& inner) : inner_(inner) {}

    bool Startup() override { return inner_.Startup(); }
    void Cleanup() override { inner_.Cleanup(); }
    SocketHandle OpenUdp() override { return inner_.OpenUdp(); }
    bool EnableBroadcast(SocketHandle socket) override { return inner_.EnableBroadcast(socket); }
    bool BindAnyAddress(SocketHandle socket, std::uint16_t port) override {
        return inner_.BindAnyAddress(socket, port);
    }
    bool SetNonBlocking(SocketHandle socket) override { return inner_.SetNonBlocking(socket); }
    int SendTo(SocketHandle socket, std::span<const std::uint8_t> bytes, Endpoint to) override {
        return inner_.SendTo(socket, bytes, to);
    }
    Received ReceiveFrom(SocketHandle socket, std::span<std::uint8_t> buffer) override {
        return inner_.ReceiveFrom(socket, buffer);
    }
    void WaitReadable(SocketHandle socket, std::uint32_t timeout_ms) override {
        inner_.WaitReadable(socket, timeout_ms);
    }
    // Forwarded separately from WaitReadable, so a decorator that watches waits overrides both. If
    // the inner system builds one on the other, as FakeSystem does, that inner call does not pass
    // through the decorator.
    void WaitAnyReadable(std::span<const SocketHandle> sockets, std::uint32_t timeout_ms) override {
        inner_.WaitAnyReadable(sockets, timeout_ms);
    }
    void Close(SocketHandle socket) override { inner_.Close(socket); }
    // System has its own LocalAddresses that asks the host; without this override a wrapped fake's
    // scripted addresses would be bypassed.
    std::vector<InterfaceAddress> LocalAddresses() override { return inner_.LocalAddresses(); }
    std::string LastErrorText() override { return inner_.LastErrorText(); }
    bool LastErrorWasAddressInUse() override { return inner_.LastErrorWasAddressInUse(); }
    std::uint32_t TickMs() override { return inner_.TickMs(); }
    void SleepMs(std::uint32_t ms) override { inner_.SleepMs(ms); }
    LocalDateTime Now() override { return inner_.Now(); }

  protected:
    System& inner() { return inner_; }

  private:
    // Not owned: the wrapped system must outlive this object.
    System& inner_;
};

}  // namespace net
