/*
 * Turns the link's message boxes into prefixed lines on the error stream, or drops them when not
 * shown; trailing line ends are cut before TerminalSafe gets the text.
 */
#include "console_messages.h"

#include "link/terminal_text.h"

namespace cli {
namespace {

std::string OneLine(std::string_view text) {
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    return devlink::TerminalSafe(text);
}

}  // namespace

void ConsoleMessages::ShowAppMessage(std::string_view text) {
    if (shown_) errors_ << "vaz-ctl: " << OneLine(text) << '\n';
}

void ConsoleMessages::ShowErrorMessage(std::string_view text, std::string_view caption) {
    if (shown_) errors_ << "vaz-ctl: " << OneLine(caption) << ": " << OneLine(text) << '\n';
}

}  // namespace cli
