// The program's command line: --follow[=MS] follows the switcher every MS
// milliseconds (1000 by default, 200 at the least) for this run; --osc-port P,
// --feedback A.B.C.D:PORT and --tsl A.B.C.D:PORT (each may repeat) run the
// show-control bridge for this run.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "bridge_options.h"

// Where following the switcher is remembered between runs.
inline constexpr const char* kFollowSetting = "follow/enabled";
inline constexpr const char* kFollowPeriodSetting = "follow/periodMs";

struct CommandLine {
    std::optional<int> follow_period_ms;            // set: --follow was given
    std::optional<bridge::BridgeOptions> bridging;  // set: a bridge option was given
};

struct CommandLineError {
    QString message;
};

// Arguments after the program's name; Qt's own options are taken out before.
std::variant<CommandLine, CommandLineError> ParseCommandLine(const QStringList& arguments);
