// The show-control options of both command lines (the panel's and vaz-ctl
// serve's), declared once: each one's name, value and help, how its value is
// taken, and the check of the whole once all are taken. Each command line
// keeps its own syntax, its --follow and the prefix of its complaints.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bridge_options.h"

namespace bridge {

struct ShowControlOption {
    std::string_view name;        // "--osc-port"
    std::string_view value_name;  // "P"
    std::string_view help;
    bool repeats;     // each value is one more target; the others are given once
    bool web_detail;  // goes with --web-port, turns nothing on by itself
    // What is wrong with the value, or nothing once it is in the options. The
    // complaint never holds the value: it may be a PIN, or anything at all.
    std::optional<std::string> (*take)(std::string_view value, BridgeOptions& options);
};

std::span<const ShowControlOption> ShowControlOptions();

// The show-control options of one command line, as they are taken.
struct ShowControlChoice {
    BridgeOptions options;
    bool asked = false;             // one of them was given: the bridge is wanted
    bool web_detail_given = false;  // --web-bind or --web-pin

    std::optional<std::string> Take(const ShowControlOption& option, std::string_view value);
};

// What is wrong with the options once all were taken (and the follow
// interval set), or nothing.
std::optional<std::string> CheckShowControl(const ShowControlChoice& choice);

}  // namespace bridge
