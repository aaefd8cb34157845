// What the JACK round trip sends, shared by the test peer (which sends it to
// our input and checks what our output sends back) and the ports test
// (which echoes every message its input receives).
#pragma once

#include <cstdint>
#include <vector>

namespace midipeer {

// The peer's two clients and their ports, on the test's own JACK server.
inline constexpr const char* kSenderClient = "vaz-peer-sender";
inline constexpr const char* kSenderPort = "vaz-peer-sender:notes";
inline constexpr const char* kReaderClient = "vaz-peer-reader";
inline constexpr const char* kReaderPort = "vaz-peer-reader:lamps";

using Bytes = std::vector<std::uint8_t>;

// Our side sends kReady once both its ports are open; the peer ends its
// script with kStop, which our side echoes last. (CC 119 on channel 16:
// in no script line.)
inline const Bytes kReady{0xBF, 0x77, 0x01};
inline const Bytes kStop{0xBF, 0x77, 0x00};

struct Line {
    Bytes bytes;
    bool passes;  // whether our input delivers it
};

inline const std::vector<Line>& Script() {
    static const std::vector<Line> script{
        {{0x90, 0x3C, 0x64}, true},                     // note on, channel 1
        {{0x80, 0x3C, 0x00}, true},                     // note off
        {{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, false},  // SysEx: ignored
        {{0xB0, 0x07, 0x7F}, true},                     // CC 7, channel 1
        {{0xF8}, false},                                // timing clock: ignored
        {{0xB1, 0x00, 0x00}, true},                     // CC 0, channel 2
        {{0xC2, 0x05}, true},                           // program change: 2 bytes
        {{0xFE}, false},                                // active sensing: ignored
        {{0xD3, 0x40}, true},                           // channel pressure
        {{0xE4, 0x00, 0x40}, true},                     // pitch bend, centre
        {{0xF1, 0x21}, false},                          // MTC quarter frame: ignored
        {{0x90, 0x01, 0x02, 0x03}, false},              // 4 bytes: longer than a message
        {{0xAF, 0x7F, 0x01}, true},                     // key pressure, channel 16
        {{0x9F, 0x00, 0x00}, true},                     // note on, velocity 0
        {{0xFA}, true},                                 // start: 1 byte, passes
        {kStop, true},
    };
    return script;
}

// What our input delivers, in order: the lines that pass.
inline std::vector<Bytes> Passing() {
    std::vector<Bytes> passing;
    for (const Line& line : Script()) {
        if (line.passes) passing.push_back(line.bytes);
    }
    return passing;
}

}  // namespace midipeer
