// One step of a cue file: its key and value, as the file gives them, made
// into the step it runs. The cue file's reader (cue_file.cpp) walks the file
// and hands each step's key and value here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cue_list.h"

namespace cue {

// A value as the file gives it.
struct StepValue {
    enum class Kind { kText, kInteger, kBoolean, kOther } kind = Kind::kOther;
    std::string text;  // kText; kOther: its JSON ("null", "2.5")
    std::int64_t integer = 0;
    bool boolean = false;
};

// A key a step may have: a word of the operator table, a setting the
// switcher acknowledges, "scene" or "wait".
bool IsStepKey(std::string_view key);
// Its value is a list: volume [CHANNEL, LEVEL].
bool TakesList(std::string_view key);

// The step of a key with its value (a list's items for volume), or why not:
// "pgm takes 1, 2, 3, 4 or bar (9)".
std::variant<CueStep, std::string> ReadStep(std::string_view key, const StepValue& value);
std::variant<CueStep, std::string> ReadListStep(std::string_view key,
                                                std::span<const StepValue> items);

// What a key takes, for a value of a shape it never takes (a list, an object).
std::string WhatStepTakes(std::string_view key);

// "scene sermon (keep air, with format)".
std::string ShownScene(const CueStep& step);

}  // namespace cue
