// The program's command line: --follow[=MS] (or --follow MS) follows the
// switcher every MS milliseconds (1000 by default, 200 at the least) for this
// run; --osc-port P, --feedback A.B.C.D:PORT and --tsl A.B.C.D:PORT (each may
// repeat) run the show-control bridge for this run, --web-port P with it the
// web panel (--web-bind A.B.C.D, --web-pin PIN); --help and --version are
// answered on standard output.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "bridge/bridge_options.h"

// Where following the switcher is remembered between runs.
inline constexpr const char* kFollowSetting = "follow/enabled";
inline constexpr const char* kFollowPeriodSetting = "follow/periodMs";

struct CommandLine {
    std::optional<int> follow_period_ms;            // set: --follow was given
    std::optional<bridge::BridgeOptions> bridging;  // set: a bridge option was given
};

// --help or --version: the text to print, and the run ends with success.
struct CommandLineAnswer {
    QString text;
};

struct CommandLineError {
    QString message;
};

// Arguments after the program's name. --help and --version anywhere are
// answered before anything else is looked at, so main asks before Qt takes
// out its own options (and before a display is needed); the window's start
// asks again with Qt's options taken out.
std::variant<CommandLine, CommandLineAnswer, CommandLineError> ParseCommandLine(
    const QStringList& arguments);
