// What the command line asks for, checked in full before anything is sent.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "as_run_command.h"
#include "bridge/bridge_options.h"
#include "cue_command.h"
#include "device_choice.h"
#include "device_commands.h"
#include "scene_command.h"

namespace cli {

struct Invocation {
    enum class Kind { kSearch, kState, kRequest, kServe, kScene, kCue, kDoctor, kAsRun };
    Kind kind = Kind::kSearch;
    bool json = false;
    bool verbose = false;  // trace lines on standard error
    bool verify = false;   // a request is confirmed by a state read, mended or told
    DeviceChoice device;
    DeviceRequest request;         // for kRequest
    bridge::BridgeOptions bridge;  // for kServe
    SceneCommand scene;            // for kScene
    CueCommand cue;                // for kCue
    AsRunCommand as_run;           // for kAsRun
};

// Text to print on standard output and end with success: --help, --version.
struct Printout {
    std::string text;
};

struct UsageError {
    std::string message;
};

using ParsedCommandLine = std::variant<Invocation, Printout, UsageError>;

// arguments are the command line without the program's name.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments);

}  // namespace cli
