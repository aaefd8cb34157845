/*
 * Works on its own copy of the state and hands that back with the one request folded in, so the
 * caller's record stays as it was. A code without a case returns the state unchanged.
 */
#include "expected_state.h"

#include <utility>

#include "link/command_catalogue.h"
#include "link/value_codes.h"

namespace session {

devlink::SwitcherAllData ExpectedAfter(devlink::SwitcherAllData state,
                                       const devlink::OperatorRequest& request) {
    using namespace devlink;
    // A request sent without an argument counts as 0 in the cases that use one.
    const std::uint8_t argument = request.argument.value_or(0);
    switch (request.code) {
        case CMD_PGM:
            state.pgmCh = argument;
            break;
        case CMD_PVW:
            state.pvwCh = argument;
            break;
        case CMD_CUT:
            // The result rests on what earlier requests left here: 1 and 2 become 2 and 1.
            std::swap(state.pgmCh, state.pvwCh);
            break;
        case CMD_FTB:
            state.FTB = FtbAfterToggle(state.FTB);
            break;
        case CMD_STILL:
            // Any value other than 0 turns to 0, not just 1.
            state.StillState = state.StillState == 0 ? 1 : 0;
            break;
        case CMD_PIP:
            state.PIP_State = argument;
            break;
        case CMD_TRANS_MIX:
            state.TransType = kTransTypeMix;
            break;
        case CMD_TRANS_FADE:
            state.TransType = kTransTypeFade;
            break;
        case CMD_TRANS_WIPE:
            state.TransType = kTransTypeWipe;
            // The argument carries the wipe type on top of the base: kWipePayloadBase + 3 stores
            // 3.
            state.WipeType = static_cast<std::uint8_t>(argument - kWipePayloadBase);
            break;
        case CMD_RATE:
            state.Rate = argument;
            break;
        case CMD_AUDIO_AFV:
            state.AudioType = kAudioTypeAfv;
            break;
        case CMD_AUDIO_MIX:
            state.AudioType = kAudioTypeMix;
            break;
        case CMD_AUDIO_VOL1:
            state.AudioVol1 = argument;
            break;
        case CMD_AUDIO_VOL2:
            state.AudioVol2 = argument;
            break;
        default:
            break;
    }
    return state;
}

}  // namespace session
