// One RtMidi client (an RtMidiIn or RtMidiOut) on JACK or ALSA, with what
// RtMidi reports about it. RtMidi reports through its error callback when
// one is set, instead of printing to the terminal and throwing; the
// exceptions it still throws (ALSA's at construction) are caught here too.
#pragma once

#include <RtMidi.h>

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace midiport {

// What RtMidi reported through a client's error callback, errors and
// warnings alike: a step that reported anything did not do all it should.
class Reports {
  public:
    void Attach(RtMidi& client) { client.setErrorCallback(&Reports::Collect, this); }
    // The first report since the last Take; empty when none.
    std::string Take();

  private:
    static void Collect(RtMidiError::Type type, const std::string& text, void* reports);

    // RtMidi may report from its own thread as well as the caller's.
    std::mutex mutex_;
    std::string first_;
};

template <class Client>
struct Connected {
    // Before the client, which reports into it until it is gone.
    std::unique_ptr<Reports> reports;
    std::unique_ptr<Client> client;
};

// A client on JACK when its server answers, else on ALSA; or why neither.
template <class Client>
std::variant<Connected<Client>, std::string> Connect(const std::string& client_name);

extern template std::variant<Connected<RtMidiIn>, std::string> Connect(const std::string&);
extern template std::variant<Connected<RtMidiOut>, std::string> Connect(const std::string&);

// The names of the client's ports, at most kMaxPorts; a port gone while
// they are read has an empty name, so that the others keep their index.
std::vector<std::string> PortNamesOf(RtMidi& client);

// An exception's words; "unknown error" for one that has none.
std::string WhatOf(const std::exception_ptr& error);

}  // namespace midiport
