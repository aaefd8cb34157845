/*
 * Holds the fixed table of requests and the lookup by code. A row ties a request's frame length
 * and kind of exchange to the place where its answer's value goes. StoreAcknowledgement acts on
 * the store rule and the field together, so those two columns have to agree.
 */
#include "command_catalogue.h"

#include <algorithm>

#include "switcher_state.h"

namespace devlink {
namespace {

using enum Exchange;
using enum AckStore;
using S = SwitcherAllData;

}  // namespace

// A kByteField or kResolution row needs a member pointer, because storing dereferences it; the
// position rows write two bytes by name and leave it null. Lengths grow with the payload: CMD_CUT
// carries nothing and has 20, CMD_PGM one byte and 21, CMD_PIP_X two bytes and 22. Too few rows
// would still compile and leave zeroed entries at the end.
const std::array<CommandInfo, kCommandCount> kCommandCatalogue = {{
    {"CMD_SET_IP", CMD_SET_IP, 32, kSendOnly, kNothing, nullptr},
    {"CMD_F3", CMD_F3, 20, kSendOnly, kNothing, nullptr},
    {"CMD_READ_STATE", CMD_READ_STATE, 20, kStateRead, kNothing, nullptr},
    {"CMD_PGM", CMD_PGM, 21, kSendOnly, kNothing, nullptr},
    {"CMD_PVW", CMD_PVW, 21, kSendOnly, kNothing, nullptr},
    {"CMD_CUT", CMD_CUT, 20, kSendOnly, kNothing, nullptr},
    {"CMD_AUTO", CMD_AUTO, 20, kSendOnly, kNothing, nullptr},
    {"CMD_FTB", CMD_FTB, 20, kSendOnly, kNothing, nullptr},
    {"CMD_PIP", CMD_PIP, 21, kSendOnly, kNothing, nullptr},
    {"CMD_TRANS_MIX", CMD_TRANS_MIX, 20, kSendOnly, kNothing, nullptr},
    {"CMD_TRANS_FADE", CMD_TRANS_FADE, 20, kSendOnly, kNothing, nullptr},
    {"CMD_TRANS_WIPE", CMD_TRANS_WIPE, 21, kSendOnly, kNothing, nullptr},
    {"CMD_PIP_BOR_EN", CMD_PIP_BOR_EN, 21, kAcked, kByteField, &S::PIP_Bor_En},
    {"CMD_PIP_BOR_COLOR", CMD_PIP_BOR_COLOR, 21, kAcked, kByteField, &S::PIP_Bor_Color},
    {"CMD_PIP_BOR_WIDTH", CMD_PIP_BOR_WIDTH, 21, kAcked, kByteField, &S::PIP_Bor_Width},
    {"CMD_PIP_X", CMD_PIP_X, 22, kAcked, kPipX, nullptr},
    {"CMD_PIP_Y", CMD_PIP_Y, 22, kAcked, kPipY, nullptr},
    {"CMD_PIP_SIZE", CMD_PIP_SIZE, 21, kAcked, kByteField, &S::PIP_Size},
    {"CMD_OUTPUT_RESO", CMD_OUTPUT_RESO, 21, kAcked, kResolution, &S::outputReso},
    {"CMD_RATE", CMD_RATE, 21, kSendOnly, kNothing, nullptr},
    {"CMD_AUDIO_CH1", CMD_AUDIO_CH1, 21, kSendOnly, kNothing, nullptr},
    {"CMD_AUDIO_CH2", CMD_AUDIO_CH2, 21, kSendOnly, kNothing, nullptr},
    {"CMD_AUDIO_MIX", CMD_AUDIO_MIX, 20, kSendOnly, kNothing, nullptr},
    {"CMD_AUDIO_AFV", CMD_AUDIO_AFV, 20, kSendOnly, kNothing, nullptr},
    {"CMD_STILL", CMD_STILL, 20, kSendOnly, kNothing, nullptr},
    {"CMD_AUDIO_VOL1", CMD_AUDIO_VOL1, 21, kSendOnly, kNothing, nullptr},
    {"CMD_AUDIO_VOL2", CMD_AUDIO_VOL2, 21, kSendOnly, kNothing, nullptr},
    {"CMD_F2", CMD_F2, 20, kSendOnly, kNothing, nullptr},
    {"CMD_SEARCH", CMD_SEARCH, 27, kSearch, kNothing, nullptr},
}};

// Returns the first match, so codes must stay unique. The pointer refers to the constant table and
// stays valid while the program runs.
const CommandInfo* FindCommand(std::uint8_t code) {
    const auto found = std::find_if(kCommandCatalogue.begin(), kCommandCatalogue.end(),
                                    [code](const CommandInfo& info) { return info.code == code; });
    return found == kCommandCatalogue.end() ? nullptr : &*found;
}

}  // namespace devlink
