/*
 * Turns the switcher's state and the cue show's progress into /vaz/ messages, without sending
 * them. State goes out as a full list in a fixed order, and two such lists are compared place by
 * place to leave what differs. Cue news is worked out against a small record of what was last
 * told, which the same call brings up to date. Cue names and stop reasons are cut to length before
 * they are compared or sent.
 */
#include "osc_feedback.h"

#include <algorithm>
#include <cctype>

#include "link/value_codes.h"

namespace bridge {
namespace {

OscMessage Integers(const char* address, std::initializer_list<std::int64_t> values) {
    OscMessage message{address, {}};
    for (const std::int64_t value : values) message.arguments.emplace_back(value);
    return message;
}

// The panel's name in lower case, or the number for a code it has no name for.
OscMessage Named(const char* address, std::span<const devlink::CodedValue> names,
                 std::uint8_t code) {
    // The digits stay when the code has no name, so the argument is a string either way.
    std::string text = std::to_string(code);
    if (const auto name = devlink::TextOf(names, code)) {
        text.clear();
        for (const char c : *name) {
            // tolower is undefined for a negative char, hence the step through unsigned char.
            text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return {address, {text}};
}

}  // namespace

std::vector<OscMessage> FeedbackMessages(const std::optional<devlink::SwitcherAllData>& state,
                                         bool online) {
    std::vector<OscMessage> messages = {Integers("/vaz/online", {online ? 1 : 0})};
    // A list of one message: its size differs from the full one, so ChangedFeedback sends
    // everything when the first state arrives.
    if (!state) return messages;
    const devlink::SwitcherAllData& s = *state;
    messages.push_back(Integers("/vaz/pgm", {s.pgmCh}));
    messages.push_back(Integers("/vaz/pvw", {s.pvwCh}));
    messages.push_back(Integers("/vaz/ftb", {s.FTB}));
    messages.push_back(Integers("/vaz/still", {s.StillState}));
    messages.push_back(Integers("/vaz/pip", {s.PIP_State}));
    // The state counts rates from 0, the message from 1: a stored 0 goes out as 1.
    messages.push_back(Integers("/vaz/rate", {s.Rate + 1}));
    messages.push_back(Named("/vaz/transition", devlink::kTransitionTypes, s.TransType));
    messages.push_back(Named("/vaz/wipe", devlink::kWipeDirections, s.WipeType));
    messages.push_back(Named("/vaz/audio", devlink::kAudioModes, s.AudioType));
    // Both channels share one address and differ in the first argument, so messages are matched by
    // place, not by address.
    messages.push_back(Integers("/vaz/volume", {1, s.AudioVol1}));
    messages.push_back(Integers("/vaz/volume", {2, s.AudioVol2}));
    return messages;
}

std::vector<OscMessage> ChangedFeedback(const std::vector<OscMessage>& before,
                                        const std::vector<OscMessage>& now) {
    // Lists of different lengths can't be paired by index.
    if (before.size() != now.size()) return now;
    std::vector<OscMessage> changed;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (!(before[i] == now[i])) changed.push_back(now[i]);
    }
    return changed;
}

std::string OscText(std::string_view text) {
    std::size_t kept = std::min(text.size(), kMaxOscTextBytes);
    // A continuation byte (10xxxxxx) at the cut belongs to the character before it.
    while (kept < text.size() && kept > 0 &&
           (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) {
        // For a two-byte character at bytes 254 and 255, kept starts at 255, finds the second byte
        // there and steps back to 254, so the whole character is left out. A text that fits never
        // enters the loop.
        --kept;
    }
    return std::string(text.substr(0, kept));
}

std::vector<OscMessage> CueFeedback(CueFeedbackTold& told, const cue::ShowState& state,
                                    std::string_view current, std::string_view next) {
    using Phase = cue::ShowState::Phase;
    std::vector<OscMessage> news;
    const std::string current_now = OscText(current);
    const std::string next_now = OscText(next);
    if (current_now != told.current) news.push_back({"/vaz/cue/current", {current_now}});
    if (next_now != told.next) news.push_back({"/vaz/cue/next", {next_now}});
    // Only the move into a phase is news: a new reason while the show stays stopped sends nothing.
    if (state.phase != told.phase) {
        if (state.phase == Phase::kStopped) {
            news.push_back({"/vaz/cue/stopped", {OscText(state.reason)}});
        }
        if (state.phase == Phase::kDone) news.push_back({"/vaz/cue/done", {}});
    }
    // The cut texts are kept, so names that differ only past the cut count as the same next time.
    told = {current_now, next_now, state.phase};
    return news;
}

}  // namespace bridge
