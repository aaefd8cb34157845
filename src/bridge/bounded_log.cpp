/*
 * Caps each line on its way to the wrapped log: up to 256 bytes pass unchanged, a longer line
 * keeps at most 253 before the dots.
 */
#include "bounded_log.h"

#include "shown_text.h"

namespace bridge {
namespace {

constexpr std::string_view kCut = "...";

}  // namespace

std::string BoundedLogLine(std::string_view line) {
    if (line.size() <= kMaxLogLineBytes) return std::string(line);
    const std::size_t kept = WholeCharactersWithin(line, kMaxLogLineBytes - kCut.size());
    return std::string(line.substr(0, kept)) + std::string(kCut);
}

BridgeLog BoundedLog(BridgeLog log) {
    return [log = std::move(log)](std::string_view line) { log(BoundedLogLine(line)); };
}

}  // namespace bridge
