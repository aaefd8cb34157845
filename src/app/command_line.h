// The program's command line: --follow[=MS] follows the switcher every MS
// milliseconds (1000 by default, 200 at the least) for this run.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

// Where following the switcher is remembered between runs.
inline constexpr const char* kFollowSetting = "follow/enabled";
inline constexpr const char* kFollowPeriodSetting = "follow/periodMs";

struct CommandLine {
    std::optional<int> follow_period_ms;  // set: --follow was given
};

struct CommandLineError {
    QString message;
};

// Arguments after the program's name; Qt's own options are taken out before.
std::variant<CommandLine, CommandLineError> ParseCommandLine(const QStringList& arguments);
