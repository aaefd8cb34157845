// A show prepared as cues: each cue a few steps in vaz-ctl's words, run in
// order, each step proven by a read before the next. Plain data, as the cue
// file gives it (cue_file.h); nothing here sends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/operator_commands.h"
#include "scene/scene.h"

namespace cue {

inline constexpr int kCueFileVersion = 1;
inline constexpr std::uint32_t kMaxWaitMs = 600000;

struct CueStep {
    enum class Kind {
        kKey,      // an operator key with its values: pgm 3, cut, rate 2, volume 1 80
        kState,    // FTB or STILL wanted on or off: its key only when the switcher is not there
        kSetting,  // a setting the switcher acknowledges: pip-size large, format 1080p50
        kScene,    // a scene of the scenes folder recalled
        kWait,     // wait_ms, sending nothing
    };
    Kind kind = Kind::kWait;
    // The file's key ("pgm", "ftb", "pip-size", "scene", "wait") and its
    // arguments as the command table's words ("3", "bar", "on"; "1", "80").
    std::string word;
    std::vector<std::string> arguments;
    // kKey: the frame the word sends.
    devlink::OperatorRequest request;
    // kState: the toggle's key (request) and the state wanted.
    bool on = false;
    // kSetting: the setting and its value in the record's coding; kKey steps
    // that set a value name theirs too (pgm, pvw, pip, rate, ...), so a read
    // can show them.
    const scene::SceneSetting* setting = nullptr;
    std::uint16_t value = 0;
    // kScene: its plain name and the recall's options.
    std::string scene;
    bool keep_air = false;
    bool with_format = false;
    // kWait.
    std::uint32_t wait_ms = 0;
    // How the step is shown: "PGM 3", "CUT", "FTB on", "PIP size large",
    // "scene sermon (keep air)", "wait 2000 ms".
    std::string shown;
};

struct Cue {
    std::string name;  // UTF-8, as the file gives it
    // Starts by itself once the cue before it has ended; otherwise waits for GO.
    bool follow = false;
    std::vector<CueStep> steps;
};

struct CueList {
    std::string name;
    std::vector<Cue> cues;
};

}  // namespace cue
