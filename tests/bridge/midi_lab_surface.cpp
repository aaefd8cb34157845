// A control surface for the MIDI lab test, on RtMidi through JACK: an
// output port (vaz-lab-pads:out) that sends each line of standard input
// ("90 2E 7F", hex bytes), and an input port (vaz-lab-lamps:in) that prints
// each message heard ("heard 90 27 7F"). It says "surface: ports open" once
// both are there and ends at the end of input.
#include <RtMidi.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Two clients, as JACK renames a second one of the same name.
constexpr const char* kPadsClient = "vaz-lab-pads";
constexpr const char* kLampsClient = "vaz-lab-lamps";
std::mutex printing;

void Print(const std::string& line) {
    const std::lock_guard lock(printing);
    std::cout << line << std::endl;
}

void Hear(double, std::vector<unsigned char>* message, void*) {
    std::string line = "heard";
    for (const unsigned char byte : *message) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", byte);
        line += hex;
    }
    Print(line);
}

int Run() {
    RtMidiIn lamps(RtMidi::UNIX_JACK, kLampsClient);
    lamps.setCallback(Hear);
    lamps.openVirtualPort("in");
    RtMidiOut pads(RtMidi::UNIX_JACK, kPadsClient);
    pads.openVirtualPort("out");
    Print("surface: ports open");
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::vector<unsigned char> message;
        unsigned int byte = 0;
        while (words >> std::hex >> byte) message.push_back(static_cast<unsigned char>(byte));
        if (message.empty()) continue;
        pads.sendMessage(&message);
        Print("sent " + line);
    }
    return 0;
}

}  // namespace

int main() {
    try {
        return Run();
    } catch (const std::exception& error) {
        std::cerr << "surface: " << error.what() << '\n';
        return 1;
    }
}
