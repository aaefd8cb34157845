/*
 * Changes a switcher's state record as requests arrive and gives back an Outcome that tells the
 * caller what to answer. Apply takes every request and passes those that get an acknowledgement to
 * ApplyAcked, which reports the value now in force. AUTO works in two steps: Apply only notes a
 * due time, and the buses swap when Advance is called at or after it, so the caller has to keep
 * calling Advance. Payload values are checked or clamped before they are stored, while Set and the
 * initial state go in as they are.
 */
#include "switcher_model.h"

#include <algorithm>

#include "link/command_catalogue.h"

namespace sim {
namespace {

using namespace devlink;

// A list rather than a range, since the accepted codes have gaps: 4 and 9 are taken, 5 to 8 are
// refused.
constexpr std::array<std::uint8_t, 5> kSources = {1, 2, 3, 4, 9};
constexpr std::array<std::uint8_t, 7> kAudioSources = {0, 3, 4, 5, 6, 7, 8};
constexpr std::array<std::uint8_t, 7> kOutputFormats = {7, 11, 9, 1, 3, 13, 5};
constexpr std::uint8_t kWipeBase = 0x23;  // the wipe payload is 0x23 + WipeType
constexpr std::array<std::uint8_t, 4> kWipeTypes = {0, 2, 4, 6};
constexpr std::uint8_t kTransMix = 1;
constexpr std::uint8_t kTransFade = 2;
constexpr std::uint8_t kTransWipe = 4;
constexpr std::uint8_t kAudioFollowsVideo = 0;
constexpr std::uint8_t kAudioMixer = 1;
constexpr std::uint8_t kMaxVolume = 100;
constexpr std::uint8_t kMaxRate = 2;
constexpr std::uint8_t kMaxBorderColor = 3;
constexpr std::uint8_t kMinBorderWidth = 2;
constexpr std::uint8_t kMaxBorderWidth = 7;
constexpr std::uint8_t kMaxPipSize = 2;
// The PIP window must stay inside the 1920 x 1080 picture.
constexpr std::uint16_t kPictureWidth = 1920;
constexpr std::uint16_t kPictureHeight = 1080;
// Indexed by PIP_Size together with kPipHeights: size 2 is 960 x 540. kMaxPipSize has to stay the
// last index of both arrays.
constexpr std::array<std::uint16_t, 3> kPipWidths = {480, 640, 960};
constexpr std::array<std::uint16_t, 3> kPipHeights = {270, 360, 540};

template <std::size_t N>
bool OneOf(const std::array<std::uint8_t, N>& values, std::uint8_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// A missing byte reads as 0, so a short request acts as if padded with zeros. CMD_PGM without a
// payload is then refused, as 0 is no source, but CMD_AUDIO_CH1 selects audio source 0.
std::uint8_t PayloadByte(const Request& request, std::size_t index) {
    return index < request.payload.size() ? request.payload[index] : 0;
}

// The low byte comes first in the payload: 0x80, 0x02 gives 0x0280, which is 640.
std::uint16_t PayloadWord(const Request& request) {
    return static_cast<std::uint16_t>(PayloadByte(request, 0) | (PayloadByte(request, 1) << 8));
}

// Any non-zero flag counts as on, so a 5 put in through Set becomes 0, and 1 the time after.
std::uint8_t Toggled(std::uint8_t flag) {
    return flag == 0 ? 1 : 0;
}

std::uint16_t Position(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>(high << 8 | low);
}

void SetPosition(std::uint8_t& high, std::uint8_t& low, std::uint16_t position) {
    high = static_cast<std::uint8_t>(position >> 8);
    low = static_cast<std::uint8_t>(position & 0xFF);
}

// An out-of-range size held from start-up is treated as the small window.
std::size_t SizeIndex(std::uint8_t size) {
    return size <= kMaxPipSize ? size : 0;
}

// The furthest left edge that keeps the window in the picture: 1920 - 480 = 1440 for size 0, 960
// for size 2.
std::uint16_t MaxX(std::uint8_t size) {
    return static_cast<std::uint16_t>(kPictureWidth - kPipWidths[SizeIndex(size)]);
}

// Likewise for the top edge: 1080 - 270 = 810 for size 0, 540 for size 2.
std::uint16_t MaxY(std::uint8_t size) {
    return static_cast<std::uint16_t>(kPictureHeight - kPipHeights[SizeIndex(size)]);
}

// The reply stays kNone, so a request refused this way gets a note but no acknowledgement.
Outcome Refused(std::string note) {
    Outcome outcome;
    outcome.note = std::move(note);
    return outcome;
}

std::string Hex(std::uint8_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[value >> 4] + kDigits[value & 0x0F];
}

}  // namespace

devlink::SwitcherAllData DefaultSwitcherState() {
    SwitcherAllData state;
    state.pgmCh = 1;
    state.pvwCh = 2;
    state.AudioType = kAudioFollowsVideo;
    state.AudioCh1 = 7;  // RCA
    state.AudioVol1 = 80;
    state.AudioCh2 = 8;  // MIC1
    state.AudioVol2 = 60;
    state.TransType = kTransMix;
    state.PIP_Bor_En = 1;
    state.PIP_Bor_Width = 2;
    SetPosition(state.PIP_Rect_X_H, state.PIP_Rect_X_L, 640);
    SetPosition(state.PIP_Rect_Y_H, state.PIP_Rect_Y_L, 360);
    state.outputReso = 7;  // 1080p60
    return state;
}

// The initial state is not checked, which is why Rate and PIP_Size are capped again where they
// serve as an index.
SwitcherModel::SwitcherModel(const devlink::SwitcherAllData& initial,
                             const AutoDurations& auto_durations)
    : state_(initial), auto_durations_(auto_durations) {}

void SwitcherModel::SwapBuses() {
    std::swap(state_.pgmCh, state_.pvwCh);
}

// Expects the same clock as Apply: an AUTO of 2000 ms started at 5000 ends with the first call at
// 7000 or later. Clearing the due time keeps the swap from happening twice and lets the next AUTO
// start.
bool SwitcherModel::Advance(std::uint64_t now_ms) {
    if (!auto_due_ || now_ms < *auto_due_) return false;
    auto_due_.reset();
    SwapBuses();
    return true;
}

// Only ever lowers a coordinate. A window at x = 1440 that grows from size 0 to size 2 moves to
// 960, and stays there when it shrinks again.
void SwitcherModel::ClampPipPosition() {
    const std::uint16_t x =
        std::min(Position(state_.PIP_Rect_X_H, state_.PIP_Rect_X_L), MaxX(state_.PIP_Size));
    const std::uint16_t y =
        std::min(Position(state_.PIP_Rect_Y_H, state_.PIP_Rect_Y_L), MaxY(state_.PIP_Size));
    SetPosition(state_.PIP_Rect_X_H, state_.PIP_Rect_X_L, x);
    SetPosition(state_.PIP_Rect_Y_H, state_.PIP_Rect_Y_L, y);
}

Outcome SwitcherModel::Apply(const Request& request, std::uint64_t now_ms) {
    const std::uint8_t arg = PayloadByte(request, 0);
    switch (request.code) {
        case CMD_SEARCH: {
            Outcome outcome;
            outcome.reply = ReplyKind::kSearchAnswer;
            return outcome;
        }
        case CMD_READ_STATE: {
            Outcome outcome;
            outcome.reply = ReplyKind::kStateReply;
            return outcome;
        }
        case CMD_SET_IP: {
            // The first payload byte is the highest: 1, 2, 3, 4 gives 0x01020304. The bytes are
            // widened before the shift so that the top one cannot run into the sign bit of an int.
            const std::uint32_t address =
                std::uint32_t{arg} << 24 | std::uint32_t{PayloadByte(request, 1)} << 16 |
                std::uint32_t{PayloadByte(request, 2)} << 8 | PayloadByte(request, 3);
            // All zeros and all ones cannot be a host's address. The model keeps no address
            // itself: the new one only goes back to the caller.
            if (address == 0 || address == 0xFFFFFFFF) return Refused("unusable new address");
            Outcome outcome;
            outcome.new_address = address;
            return outcome;
        }
        case CMD_PGM:
        case CMD_PVW:
            if (!OneOf(kSources, arg)) return Refused("no source " + Hex(arg));
            (request.code == CMD_PGM ? state_.pgmCh : state_.pvwCh) = arg;
            return {};
        case CMD_CUT:
            // A CUT during AUTO finishes the transition at once.
            auto_due_.reset();
            // Had the due time been left set, Advance would swap the buses again later and undo
            // the cut.
            SwapBuses();
            return {};
        case CMD_AUTO:
            if (auto_due_) return Refused("AUTO already running");
            // The cap keeps the index inside the three durations even when Set has stored a Rate
            // of 7, which then counts as 2. The due time is fixed here, so a later CMD_RATE does
            // not alter a running AUTO.
            auto_due_ = now_ms + auto_durations_[std::min(state_.Rate, kMaxRate)];
            return {};
        case CMD_FTB:
            state_.FTB = Toggled(state_.FTB);
            return {};
        // PIP follows its payload, unlike FTB and STILL, which flip whatever the payload says.
        case CMD_PIP:
            state_.PIP_State = arg == 0 ? 0 : 1;
            return {};
        case CMD_STILL:
            state_.StillState = Toggled(state_.StillState);
            return {};
        case CMD_TRANS_MIX:
            state_.TransType = kTransMix;
            return {};
        case CMD_TRANS_FADE:
            state_.TransType = kTransFade;
            return {};
        case CMD_TRANS_WIPE:
            // Payload 0x27 is type 4 and is taken; 0x24 is type 1, which is not in the list. A
            // refusal leaves both TransType and WipeType as they were.
            if (arg < kWipeBase || !OneOf(kWipeTypes, static_cast<std::uint8_t>(arg - kWipeBase))) {
                return Refused("no wipe direction " + Hex(arg));
            }
            state_.TransType = kTransWipe;
            state_.WipeType = static_cast<std::uint8_t>(arg - kWipeBase);
            return {};
        case CMD_RATE:
            if (arg > kMaxRate) return Refused("no rate " + Hex(arg));
            state_.Rate = arg;
            return {};
        case CMD_AUDIO_AFV:
            state_.AudioType = kAudioFollowsVideo;
            return {};
        case CMD_AUDIO_MIX:
            state_.AudioType = kAudioMixer;
            return {};
        case CMD_AUDIO_CH1:
        case CMD_AUDIO_CH2:
            if (!OneOf(kAudioSources, arg)) return Refused("no audio source " + Hex(arg));
            (request.code == CMD_AUDIO_CH1 ? state_.AudioCh1 : state_.AudioCh2) = arg;
            return {};
        // Too high a volume is lowered without a note: 150 is stored as 100.
        case CMD_AUDIO_VOL1:
        case CMD_AUDIO_VOL2:
            (request.code == CMD_AUDIO_VOL1 ? state_.AudioVol1 : state_.AudioVol2) =
                std::min(arg, kMaxVolume);
            return {};
        case CMD_F2:
        case CMD_F3:
            return Refused("function key has no effect on the state");
        // This list has to match the cases of ApplyAcked. A code added only here would reach the
        // default there and be acknowledged with status 0 and value 0.
        case CMD_PIP_BOR_EN:
        case CMD_PIP_BOR_COLOR:
        case CMD_PIP_BOR_WIDTH:
        case CMD_PIP_SIZE:
        case CMD_PIP_X:
        case CMD_PIP_Y:
        case CMD_OUTPUT_RESO:
            return ApplyAcked(request);
        default:
            return Refused("unknown command " + Hex(request.code));
    }
}

// The value is read back from the state after the store, so the sender learns what a clamp made of
// it: a border width of 9 is answered with 7, a width of 0 with 2.
Outcome SwitcherModel::ApplyAcked(const Request& request) {
    const std::uint8_t arg = PayloadByte(request, 0);
    Outcome outcome;
    outcome.reply = ReplyKind::kAcknowledgement;
    switch (request.code) {
        case CMD_PIP_BOR_EN:
            state_.PIP_Bor_En = arg == 0 ? 0 : 1;
            outcome.value = state_.PIP_Bor_En;
            break;
        case CMD_PIP_BOR_COLOR:
            state_.PIP_Bor_Color = std::min(arg, kMaxBorderColor);
            outcome.value = state_.PIP_Bor_Color;
            break;
        case CMD_PIP_BOR_WIDTH:
            state_.PIP_Bor_Width = std::clamp(arg, kMinBorderWidth, kMaxBorderWidth);
            outcome.value = state_.PIP_Bor_Width;
            break;
        case CMD_PIP_SIZE:
            // A larger window pushes the position back inside the picture.
            state_.PIP_Size = std::min(arg, kMaxPipSize);
            // Needs the new size already stored, as the limits are taken from it.
            ClampPipPosition();
            outcome.value = state_.PIP_Size;
            break;
        case CMD_PIP_X:
            // The limit is that of the size in force: at size 1, x stops at 1920 - 640 = 1280.
            SetPosition(state_.PIP_Rect_X_H, state_.PIP_Rect_X_L,
                        std::min(PayloadWord(request), MaxX(state_.PIP_Size)));
            outcome.value = Position(state_.PIP_Rect_X_H, state_.PIP_Rect_X_L);
            outcome.two_byte_value = true;
            break;
        case CMD_PIP_Y:
            SetPosition(state_.PIP_Rect_Y_H, state_.PIP_Rect_Y_L,
                        std::min(PayloadWord(request), MaxY(state_.PIP_Size)));
            outcome.value = Position(state_.PIP_Rect_Y_H, state_.PIP_Rect_Y_L);
            outcome.two_byte_value = true;
            break;
        case CMD_OUTPUT_RESO:
            if (OneOf(kOutputFormats, arg)) {
                state_.outputReso = arg;
            } else {
                // Format codes have no order to clamp by, so an unknown one is refused. It is
                // still acknowledged, with the old format as the value.
                outcome.status = 1;
                outcome.note = "no output format " + Hex(arg);
            }
            outcome.value = state_.outputReso;
            break;
        default:
            break;
    }
    return outcome;
}

std::vector<std::string> DescribeChanges(const devlink::SwitcherAllData& before,
                                         const devlink::SwitcherAllData& after) {
    std::vector<std::string> changes;
    // Only fields listed in this table are compared; a change to another one would go unreported.
    for (const SwitcherField& field : kSwitcherFields) {
        const int old_value = before.*field.member;
        const int new_value = after.*field.member;
        if (old_value != new_value) {
            changes.push_back(std::string(field.name) + " " + std::to_string(old_value) + " -> " +
                              std::to_string(new_value));
        }
    }
    return changes;
}

}  // namespace sim
