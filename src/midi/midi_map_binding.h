// One binding of a MIDI map file, read key by key: each key's value checked
// as it comes, then the binding as a whole once its object has closed. The
// map file's reader (midi_map_file.cpp) walks the JSON and hands each key and
// value here; a reason returned refuses the file at the key's line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "midi_map.h"

namespace midi {

// A value as the file gives it.
struct FileValue {
    enum class Kind { kText, kInteger, kBoolean, kOther } kind = Kind::kOther;
    std::string text;  // kText
    std::int64_t integer = 0;
    bool boolean = false;
};

// A binding as it is read, with the line of each key a refusal may name.
struct BindingDraft {
    int line = 0;             // where its object begins
    std::string message_key;  // note, cc, program or pitch-bend
    int message_line = 0;
    ControlAddress address;
    bool channel_given = false;
    std::string request_key;  // a word of the operator table, or cue
    int request_line = 0;
    std::optional<BoundRequest> request;
    int lamp_line = 0;
    std::optional<LampRule> lamp;
    std::string lamp_value_key;  // the first of off, on and blink
    int lamp_value_line = 0;
    std::optional<std::uint8_t> off, on, blink;
    int blink_line = 0;
};

// A key as it comes: unknown, or a second message or request, is refused.
std::optional<std::string> TakeKey(BindingDraft& draft, std::string_view key, int line);
// Its value is a list: volume [CHANNEL, LEVEL].
bool TakesList(std::string_view key);
std::optional<std::string> TakeValue(BindingDraft& draft, std::string_view key,
                                     const FileValue& value);
std::optional<std::string> TakeList(BindingDraft& draft, std::string_view key,
                                    std::span<const FileValue> items);
// What a key takes, for a value of a shape it never takes (a list, an object).
std::string WhatKeyTakes(std::string_view key);

struct BindingFault {
    int line = 0;
    std::string reason;
};

// The binding its keys make together, or why not.
std::variant<Binding, BindingFault> FinishBinding(const BindingDraft& draft);

}  // namespace midi
