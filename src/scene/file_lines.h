// Lines of a JSON file as its strict readers name them in a refusal: the
// parser reads through an iterator that counts the lines it has passed, so a
// reader knows the line of the key it is given. The line is that of the
// last character read, but for a line's end: the parser reads one past a
// number, and a number that ends its line is still on that line.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace scene {

class LineCountingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    LineCountingIterator(const char* begin, const char* at, int* line)
        : begin_(begin), at_(at), line_(line) {}
    reference operator*() const { return *at_; }
    LineCountingIterator& operator++() {
        if (at_ != begin_ && at_[-1] == '\n') ++*line_;
        ++at_;
        return *this;
    }
    LineCountingIterator operator++(int) {
        LineCountingIterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const LineCountingIterator& a, const LineCountingIterator& b) {
        return a.at_ == b.at_;
    }

  private:
    const char* begin_;
    const char* at_;
    int* line_;
};

// The line, from 1, of the byte at position (the last line past the end).
int LineAt(std::string_view text, std::size_t position);

// A key of the file as a refusal shows it: its first bytes, terminal-safe.
std::string ShownKey(std::string_view key);

// Whether UTF-8 text holds a control character: C0, DEL or C1 (U+0080 to
// U+009F). The parser has refused text that is not valid UTF-8 already.
bool HoldsControl(std::string_view utf8);

// The parser's message less its own heading ("[json.exception...] parse
// error at line 3, column 5: "), cut short and made terminal-safe.
std::string ParserReason(std::string_view what);

}  // namespace scene
