/*
 * Reads the whole trace file afresh on each call, so counts and tails include what the program has
 * written since the last one.
 */
#include "trace_file.h"

#include <fstream>
#include <sstream>

namespace e2e {

std::string TraceFile::Text() const {
    std::ifstream file(path_, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::size_t TraceFile::Count(std::string_view text) const {
    const std::string all = Text();
    std::size_t count = 0;
    // Resumes after each match, so overlapping ones count once: "aa" occurs once in "aaa".
    for (std::size_t at = all.find(text); at != std::string::npos;
         at = all.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

std::string TraceFile::Tail(std::size_t lines) const {
    const std::string all = Text();
    std::size_t start = all.size();
    // Walks back over one line feed more than asked, since the last line normally ends in one. For
    // "a\nb\n" and one line the result is "\nb\n".
    for (std::size_t seen = 0; start > 0 && seen <= lines;) {
        --start;
        if (all[start] == '\n') ++seen;
    }
    return all.substr(start);
}

}  // namespace e2e
