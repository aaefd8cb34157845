// What an HTTP request asks for, from its method and target alone: one of
// the built-in pages, the state, the cue show, a command for the switcher,
// the PIN, or the WebSocket. Nothing else is served.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "web_pages.h"

namespace web {

// A command's words at most (/api/volume/1/50) and the bytes of one word.
inline constexpr std::size_t kMaxCommandWords = 3;
inline constexpr std::size_t kMaxWordBytes = 16;
inline constexpr std::string_view kApiPrefix = "/api/";
inline constexpr std::string_view kWebSocketPath = "/ws";

struct Route {
    enum class Kind {
        kPage,         // GET a built-in page
        kState,        // GET /api/state
        kCue,          // GET /api/cue
        kCommand,      // POST /api/WORD[/ARG...]: words
        kLogin,        // POST /api/login with the PIN as its body
        kWebSocket,    // GET /ws, upgraded
        kNotFound,     // 404
        kWrongMethod,  // 405: allow says which method the path takes
    };
    Kind kind = Kind::kNotFound;
    const Page* page = nullptr;
    std::vector<std::string> words;
    std::string_view allow;
};

// Whether a command's first word ("pgm") is one the API offers. The server
// knows no commands of its own: its user says which; none offers nothing.
using CommandOffer = std::function<bool(std::string_view first_word)>;

// The route of a request. The query is ignored; a path with anything but
// letters, digits, '-', '_' and '/' in it is none of ours, and so is a
// command whose first word is not offered.
Route RouteOf(std::string_view method, std::string_view target, const CommandOffer& offered);

// A WebSocket message is a command's path after /api/ ("pgm/3"): its words,
// or nothing when it is not an offered command.
std::vector<std::string> CommandWordsOf(std::string_view message, const CommandOffer& offered);

}  // namespace web
