// What wakes vaz-ctl serve's loop when MIDI messages wait: a loopback
// datagram socket that its wait watches beside the OSC socket, written from
// the MIDI thread, as the web server's own wake is.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "net/system.h"

namespace bridge {

class MidiWake {
  public:
    MidiWake();
    ~MidiWake();
    MidiWake(const MidiWake&) = delete;
    MidiWake& operator=(const MidiWake&) = delete;

    // Why the sockets could not be had, or nothing.
    std::optional<std::string> Open();
    // From any thread.
    void Wake();
    // Readable once woken, until Empty.
    net::SocketHandle Socket() const;
    void Empty();

  private:
    struct Sockets;
    std::unique_ptr<Sockets> sockets_;
};

}  // namespace bridge
