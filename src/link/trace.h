// Diagnostic trace lines on standard output: printf-style, no time stamp, each
// flushed as it is written. Tests replace the sink to read what was written.
#pragma once

#include <functional>
#include <string_view>

namespace devlink {

using TraceSink = std::function<void(std::string_view line)>;

// Installs a sink; an empty one restores standard output. Returns the old one.
TraceSink SetTraceSink(TraceSink sink);

// The compiler checks the arguments against the format where it can: GCC and
// Clang (on MinGW in GNU printf's dialect, which the trace's C library
// speaks, %zu included); others take the format unchecked.
#if defined(__MINGW32__)
#define VAZ_PRINTF_LIKE(format_index, first_argument) \
    __attribute__((format(gnu_printf, format_index, first_argument)))
#elif defined(__GNUC__)
#define VAZ_PRINTF_LIKE(format_index, first_argument) \
    __attribute__((format(printf, format_index, first_argument)))
#else
#define VAZ_PRINTF_LIKE(format_index, first_argument)
#endif

void Trace(const char* format, ...) VAZ_PRINTF_LIKE(1, 2);

}  // namespace devlink
