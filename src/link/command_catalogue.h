// Every request the program sends, by code: its frame length, how it is
// exchanged and what the switcher's acknowledgement stores.
#pragma once

#include <array>
#include <cstdint>

namespace devlink {

enum CommandCode : std::uint8_t {
    CMD_SET_IP = 0x05,
    CMD_F3 = 0x22,
    CMD_READ_STATE = 0x49,
    CMD_PGM = 0x80,
    CMD_PVW = 0x81,
    CMD_CUT = 0x83,
    CMD_AUTO = 0x84,
    CMD_FTB = 0x85,
    CMD_PIP = 0x86,
    CMD_TRANS_MIX = 0x8D,
    CMD_TRANS_FADE = 0x8E,
    CMD_TRANS_WIPE = 0x92,
    CMD_PIP_BOR_EN = 0x9D,
    CMD_PIP_BOR_COLOR = 0x9E,
    CMD_PIP_BOR_WIDTH = 0x9F,
    CMD_PIP_X = 0xA0,
    CMD_PIP_Y = 0xA1,
    CMD_PIP_SIZE = 0xA2,
    CMD_OUTPUT_RESO = 0xA3,
    CMD_RATE = 0xB1,
    CMD_AUDIO_CH1 = 0xB9,
    CMD_AUDIO_CH2 = 0xBA,
    CMD_AUDIO_MIX = 0xCB,
    CMD_AUDIO_AFV = 0xCC,
    CMD_STILL = 0xCD,
    CMD_AUDIO_VOL1 = 0xCE,
    CMD_AUDIO_VOL2 = 0xCF,
    CMD_F2 = 0xD0,
    CMD_SEARCH = 0xFF,
};

enum class Exchange : std::uint8_t {
    kSendOnly,   // send, pause 10 ms, close
    kAcked,      // wait up to 500 ms for the acknowledgement
    kStateRead,  // wait up to 300 ms for the state reply
    kSearch,     // broadcast, collect answers for 2000 ms
};

// What an acknowledgement stores in the state record, and how it is logged.
enum class AckStore : std::uint8_t {
    kNothing,
    kByteField,   // byte 18 into one field, logged "%d \n"
    kResolution,  // byte 18 into outputReso, logged "RESO = %d \n"
    kPipX,        // bytes 18-19 into the horizontal position
    kPipY,        // bytes 18-19 into the vertical position
};

struct SwitcherAllData;

struct CommandInfo {
    const char* name;
    std::uint8_t code;
    std::uint8_t length;  // whole frame, checksum and end byte included
    Exchange exchange;
    AckStore store;
    std::uint8_t SwitcherAllData::*field;  // for kByteField and kResolution
};

inline constexpr std::size_t kCommandCount = 29;
extern const std::array<CommandInfo, kCommandCount> kCommandCatalogue;

// The catalogue entry of a code, or null for a code the program never sends.
const CommandInfo* FindCommand(std::uint8_t code);

}  // namespace devlink
