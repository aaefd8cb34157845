/*
 * Builds a ShowRequest from a web command's words and names the asker under which a request's
 * frame is recorded. Numbers are told from text here, so the command table receives typed
 * arguments.
 */
#include "show_request.h"

#include <algorithm>
#include <charconv>

namespace bridge {

std::string AskerOf(const ShowRequest& request) {
    switch (request.origin) {
        case Origin::kOsc:
            return "osc";
        case Origin::kWeb:
            return "web";
        // A cue's from already names its step, while the other origins give one fixed word and
        // leave the sender's address out.
        case Origin::kCue:
            return request.from;
        case Origin::kMidi:
            return "midi";
    }
    return {};
}

ShowRequest RequestOfWords(const std::vector<std::string>& words, std::string peer) {
    ShowRequest request;
    request.origin = Origin::kWeb;
    request.from = std::move(peer);
    // No words leave an empty word and no arguments, with origin and sender already set for the
    // log.
    if (words.empty()) return request;
    request.word = words.front();
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        std::int64_t number = 0;
        // from_chars alone would accept "-5" for a signed type, so the digits are checked first:
        // "007" becomes 7, while "-5" and "1.5" stay text. A digit string too large for 64 bits
        // also stays text.
        const bool digits = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        if (digits && error == std::errc{} && end == word.data() + word.size()) {
            request.arguments.emplace_back(number);
        } else {
            request.arguments.emplace_back(word);
        }
    }
    return request;
}

}  // namespace bridge
