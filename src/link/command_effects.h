// What each command does to the switcher's state record: the fields it sets,
// whether it sets a value or toggles, the record after it, and its name as
// the operator knows it. One entry a catalogue code; the queue's coalescing,
// take confirmation, show control's feedback and the panel's lamps all read
// it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "operator_commands.h"
#include "switcher_state.h"
#include "value_codes.h"

namespace devlink {

using RecordField = std::uint8_t SwitcherAllData::*;

enum class EffectKind : std::uint8_t {
    kNone,       // no field changes: F2, F3, reads, the search, a new address
    kSetsValue,  // its fields take the value it carries: sending it twice is sending it once
    kToggles,    // its field flips: FTB, STILL
    kSwaps,      // program and preview change places: CUT, AUTO
};

struct CommandEffect {
    std::uint8_t code;
    const char* name;  // "PGM", "CUT", "RATE"
    EffectKind kind;
    // Requests of one setting replace each other while they wait (MIX, FADE
    // and WIPE are one: the transition); 0 for all but kSetsValue.
    std::uint8_t setting;
    std::array<RecordField, 2> fields;  // unused places are null
    // The values it takes: the codes of value_words, each plus value_base
    // (a wipe's direction is sent as 0x23 + its code), or else low to high.
    // A value is named by its word, or else as its number plus shown_offset
    // (a rate's 0 is RATE 1).
    std::span<const CodedValue> value_words;
    std::uint8_t value_base;
    std::uint16_t low;
    std::uint16_t high;
    std::uint8_t shown_offset;
    // The record after it, given the value it carries (its payload byte, or
    // the PIP position's two bytes).
    void (*apply)(SwitcherAllData&, std::uint16_t value);
    // AUTO: its swap comes once its rate has run, not as it is sent.
    bool settles_later;
};

inline constexpr std::size_t kEffectCount = 29;
extern const std::array<CommandEffect, kEffectCount> kCommandEffects;

// The effect of a code, or null for a code with no catalogue entry.
const CommandEffect* FindEffect(std::uint8_t code);

// The record's fields a code sets; empty for one that changes none.
std::span<const RecordField> FieldsOf(const CommandEffect& effect);

// What the record should be once the request has done all it does.
SwitcherAllData Apply(SwitcherAllData record, std::uint8_t code, std::uint16_t value);
SwitcherAllData Apply(const SwitcherAllData& record, const OperatorRequest& request);
// What it is as the request leaves: as Apply, but an AUTO has not swapped yet.
SwitcherAllData AppliedAsSent(const SwitcherAllData& record, const OperatorRequest& request);

// The request as the operator knows it: "PGM 3", "PVW BAR", "CUT", "RATE 2".
std::string NameOf(const OperatorRequest& request);

}  // namespace devlink
