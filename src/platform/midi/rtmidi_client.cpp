#include "rtmidi_client.h"

#include <algorithm>
#include <exception>
#include <type_traits>
#include <utility>

#include "port_choice.h"

namespace midiport {

std::string Reports::Take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(first_, {});
}

void Reports::Collect(RtMidiError::Type, const std::string& text, void* reports) {
    // Called inside RtMidi, maybe on its thread: nothing may escape.
    try {
        auto& self = *static_cast<Reports*>(reports);
        const std::lock_guard lock(self.mutex_);
        if (self.first_.empty()) self.first_ = text.empty() ? "unknown error" : text;
    } catch (...) {
    }
}

std::string WhatOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (*e.what() != '\0') return e.what();
    } catch (...) {
    }
    return "unknown error";
}

namespace {

template <class Client>
std::variant<Connected<Client>, std::string> ConnectTo(RtMidi::Api api,
                                                       const std::string& client_name) {
    try {
        Connected<Client> connected{std::make_unique<Reports>(),
                                    std::make_unique<Client>(api, client_name)};
        // Without support for the API asked, RtMidi quietly takes another.
        if (connected.client->getCurrentApi() != api) return "not in this RtMidi";
        connected.reports->Attach(*connected.client);
        // JACK connects to its server at the first use, and reports when
        // none answers.
        connected.client->getPortCount();
        if (std::string problem = connected.reports->Take(); !problem.empty()) return problem;
        return connected;
    } catch (...) {
        return WhatOf(std::current_exception());
    }
}

// Why no JACK server answers, asked by an input client; empty when one
// does. RtMidi 5.0's JACK output client keeps 16 KiB for good when none
// answers it.
std::string WhyJackIsDown(const std::string& client_name) {
    auto probe = ConnectTo<RtMidiIn>(RtMidi::UNIX_JACK, client_name);
    auto* why = std::get_if<std::string>(&probe);
    return why != nullptr ? std::move(*why) : std::string();
}

template <class Client>
std::variant<Connected<Client>, std::string> OnJack(const std::string& client_name) {
    if constexpr (std::is_same_v<Client, RtMidiOut>) {
        if (std::string why = WhyJackIsDown(client_name); !why.empty()) return why;
    }
    return ConnectTo<Client>(RtMidi::UNIX_JACK, client_name);
}

}  // namespace

template <class Client>
std::variant<Connected<Client>, std::string> Connect(const std::string& client_name) {
    auto jack = OnJack<Client>(client_name);
    if (std::holds_alternative<Connected<Client>>(jack)) return jack;
    auto alsa = ConnectTo<Client>(RtMidi::LINUX_ALSA, client_name);
    if (std::holds_alternative<Connected<Client>>(alsa)) return alsa;
    return "no MIDI system answers (JACK: " + std::get<std::string>(jack) +
           "; ALSA: " + std::get<std::string>(alsa) + ")";
}

template std::variant<Connected<RtMidiIn>, std::string> Connect(const std::string&);
template std::variant<Connected<RtMidiOut>, std::string> Connect(const std::string&);

std::vector<std::string> PortNamesOf(RtMidi& client) {
    const std::size_t count = std::min<std::size_t>(client.getPortCount(), kMaxPorts);
    std::vector<std::string> names;
    names.reserve(count);
    for (unsigned int i = 0; i < count; ++i) names.push_back(client.getPortName(i));
    return names;
}

}  // namespace midiport
