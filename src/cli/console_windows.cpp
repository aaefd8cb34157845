/*
 * Writes the link's messages to the error stream behind the program's prefix, cutting trailing
 * line ends from the text so that each message ends in exactly one.
 */
#include "console_windows.h"

namespace cli {
namespace {

std::string_view WithoutLineEnd(std::string_view text) {
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    return text;
}

}  // namespace

void ConsoleWindows::ShowAppMessage(std::string_view text) {
    errors_ << "vaz-ctl: " << WithoutLineEnd(text) << '\n';
}

void ConsoleWindows::ShowErrorMessage(std::string_view text, std::string_view caption) {
    errors_ << "vaz-ctl: " << caption << ": " << WithoutLineEnd(text) << '\n';
}

}  // namespace cli
