#include "command_line.h"

#include <algorithm>

#include "switcher_follower.h"

std::variant<CommandLine, CommandLineError> ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    for (const QString& argument : arguments) {
        if (argument == "--follow") {
            line.follow_period_ms = SwitcherFollower::kDefaultPeriodMs;
        } else if (argument.startsWith("--follow=")) {
            bool number = false;
            const int period = argument.mid(9).toInt(&number);
            if (!number || period <= 0) {
                return CommandLineError{"--follow=MS needs a period in milliseconds"};
            }
            line.follow_period_ms = std::max(period, SwitcherFollower::kMinimumPeriodMs);
        } else {
            return CommandLineError{"unknown argument (only --follow[=MS] is known)"};
        }
    }
    return line;
}
