/*
 * Maps a method and a target to a Route without touching the server's state. The path's characters
 * are checked first, then the fixed paths, and what remains after /api/ is split into command
 * words. WebSocket messages go through the same splitting, so both ways in obey the same limits.
 */
#include "web_routes.h"

#include <algorithm>

namespace web {
namespace {

bool IsPathCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '/';
}

// The words of a command path, or nothing when it is not one: the first an
// offered word, each of bounded size.
std::vector<std::string> SplitCommand(std::string_view path, const CommandOffer& offered) {
    // "volume/1/50" gives three words. "pgm//3" fails on its empty word, "pgm/3/" on its trailing
    // slash, and a fourth word on the count, which is tested before the word is added.
    std::vector<std::string> words;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view word = path.substr(0, slash);
        if (word.empty() || word.size() > kMaxWordBytes || words.size() == kMaxCommandWords) {
            return {};
        }
        words.emplace_back(word);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        if (path.empty()) return {};  // a trailing slash
    }
    if (words.empty()) return {};
    // An empty offered would throw when called, so it is tested first.
    if (!offered || !offered(words.front())) return {};
    return words;
}

Route Only(std::string_view method, std::string_view wanted, Route::Kind kind,
           const Page* page = nullptr, std::vector<std::string> words = {}) {
    Route route;
    // The wrong method yields no page and no words, so a GET on a command's path carries no
    // command to run. allow only views wanted, which the callers pass as a literal.
    if (method != wanted) {
        route.kind = Route::Kind::kWrongMethod;
        route.allow = wanted;
        return route;
    }
    route.kind = kind;
    route.page = page;
    route.words = std::move(words);
    return route;
}

}  // namespace

Route RouteOf(std::string_view method, std::string_view target, const CommandOffer& offered) {
    // Without a '?', find gives npos and substr keeps the whole target.
    const std::string_view path = target.substr(0, target.find('?'));
    if (path.empty() || path.front() != '/' ||
        !std::all_of(path.begin(), path.end(), IsPathCharacter)) {
        return {};
    }
    if (const Page* page = FindPage(path)) {
        return Only(method, "GET", Route::Kind::kPage, page);
    }
    if (path == kWebSocketPath) return Only(method, "GET", Route::Kind::kWebSocket);
    if (!path.starts_with(kApiPrefix)) return {};
    const std::string_view rest = path.substr(kApiPrefix.size());
    if (rest == "state") return Only(method, "GET", Route::Kind::kState);
    if (rest == "cue") return Only(method, "GET", Route::Kind::kCue);
    if (rest == "login") return Only(method, "POST", Route::Kind::kLogin);
    // Reached only after the fixed names, so an offered command called "state", "cue" or "login"
    // could not be reached over HTTP.
    std::vector<std::string> words = SplitCommand(rest, offered);
    if (words.empty()) return {};
    return Only(method, "POST", Route::Kind::kCommand, nullptr, std::move(words));
}

std::vector<std::string> CommandWordsOf(std::string_view message, const CommandOffer& offered) {
    // The message has no /api/ prefix and no query: a '?' in it fails the character check.
    if (message.empty() || !std::all_of(message.begin(), message.end(), IsPathCharacter)) return {};
    return SplitCommand(message, offered);
}

}  // namespace web
