// Diagnostic trace lines on standard output: printf-style, no time stamp, each
// flushed as it is written. Tests replace the sink to read what was written.
#pragma once

#include <functional>
#include <string_view>

namespace devlink {

using TraceSink = std::function<void(std::string_view line)>;

// Installs a sink; an empty one restores standard output. Returns the old one.
TraceSink SetTraceSink(TraceSink sink);

void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace devlink
