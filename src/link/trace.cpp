/*
 * Formats a printf-style message into a string of exactly its length and hands it to the one sink
 * the process holds, or to standard output while that sink is empty.
 */
#include "trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace devlink {
namespace {

TraceSink& CurrentSink() {
    static TraceSink sink;
    return sink;
}

}  // namespace

TraceSink SetTraceSink(TraceSink sink) {
    TraceSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Trace(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list measure;
    // The measuring pass uses up its argument list, so it gets a copy and the writing pass still
    // has the original.
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);

    if (const TraceSink& sink = CurrentSink()) {
        sink(text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
}

}  // namespace devlink
