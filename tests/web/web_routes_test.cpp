// What a request asks for, from its method and target alone, and which
// hosts and origins a browser's request may come from.
#include "web/web_routes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/web_origin.h"

namespace {

using web::Route;

// One request and what RouteOf must make of it. Only the kCommand rows expect words.
struct RouteCase {
    std::string method;
    std::string target;
    Route::Kind kind;
    std::vector<std::string> words;
};

// Near misses stand beside the paths that are served: /tally/4 is a page and /tally/5 is not, and
// a query after the ? leaves the route as it was. A command is not found when a slash leaves an
// empty word, when a fourth word follows volume/1/50, or when a word is one byte over
// kMaxWordBytes. A known path asked with another method is kWrongMethod instead.
TEST(WebRoutes, EachPathHasOneRouteAndNothingElseIsServed) {
    const std::vector<RouteCase> cases = {
        {"GET", "/", Route::Kind::kPage, {}},
        {"GET", "/tally", Route::Kind::kPage, {}},
        {"GET", "/tally/4", Route::Kind::kPage, {}},
        {"GET", "/tally/bar?screen=1", Route::Kind::kPage, {}},
        {"GET", "/tally/5", Route::Kind::kNotFound, {}},
        {"GET", "/ws", Route::Kind::kWebSocket, {}},
        {"GET", "/api/state", Route::Kind::kState, {}},
        {"POST", "/api/login", Route::Kind::kLogin, {}},
        {"POST", "/api/pgm/3", Route::Kind::kCommand, {"pgm", "3"}},
        {"POST", "/api/volume/1/50", Route::Kind::kCommand, {"volume", "1", "50"}},
        {"POST", "/api/sync", Route::Kind::kCommand, {"sync"}},
        {"POST", "/api/volume/1/50/9", Route::Kind::kNotFound, {}},
        {"POST", "/api/pgm/", Route::Kind::kNotFound, {}},
        {"POST", "/api/pgm//3", Route::Kind::kNotFound, {}},
        {"POST", "/api/subscribe", Route::Kind::kNotFound, {}},
        {"POST",
         "/api/pgm/" + std::string(web::kMaxWordBytes + 1, '1'),
         Route::Kind::kNotFound,
         {}},
        {"GET", "/api/../state", Route::Kind::kNotFound, {}},
        {"GET", "/%2e%2e/etc", Route::Kind::kNotFound, {}},
        {"GET", "http://other/", Route::Kind::kNotFound, {}},
        {"GET", "", Route::Kind::kNotFound, {}},
        {"DELETE", "/", Route::Kind::kWrongMethod, {}},
        {"GET", "/api/cut", Route::Kind::kWrongMethod, {}},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.method + " " + c.target);
        const Route route = web::RouteOf(c.method, c.target);
        EXPECT_EQ(route.kind, c.kind);
        EXPECT_EQ(route.words, c.words);
        // The page pointer is set for kPage and null for the other kinds.
        EXPECT_EQ(route.page != nullptr, c.kind == Route::Kind::kPage);
    }
    // A wrong method also tells which one the path takes, here POST for a command asked with GET.
    EXPECT_EQ(web::RouteOf("GET", "/api/cut").allow, "POST");
    EXPECT_EQ(web::RouteOf("GET", "/tally/2").page, web::RouteOf("GET", "/tally/bar").page);
}

// The message is what would follow /api/ in a POST, and a refusal is an empty list. A slash at
// either end would make an empty word, a space or newline does not belong in a word, and state and
// login are paths of the panel but no commands.
TEST(WebRoutes, AWebSocketMessageIsACommandsPath) {
    EXPECT_EQ(web::CommandWordsOf("pvw/bar"), (std::vector<std::string>{"pvw", "bar"}));
    EXPECT_EQ(web::CommandWordsOf("cut"), (std::vector<std::string>{"cut"}));
    for (const char* refused : {"", "/cut", "cut/", "state", "pgm 3", "pgm/3\n", "login"}) {
        EXPECT_TRUE(web::CommandWordsOf(refused).empty()) << refused;
    }
}

struct OriginCase {
    const char* origin;
    const char* host;
    bool allowed;
};

// Two rules meet here. An Origin, when sent, must match the Host down to the port, so 8081 against
// 8080 is refused. The Host must itself be local, with or without an Origin: an IPv4 address,
// localhost, a .local name or a name without dots passes, while rebound.example.com fails even
// when both agree, as in DNS rebinding. Port 99999 and octet 256 are out of range.
TEST(WebOrigin, OnlyThePanelsOwnPagesOnALocalNameMayUseIt) {
    const std::vector<OriginCase> cases = {
        {"", "10.77.0.5:8080", true},
        {"http://10.77.0.5:8080", "10.77.0.5:8080", true},
        {"https://10.77.0.5:8080", "10.77.0.5:8080", true},
        {"http://localhost:8080", "localhost:8080", true},
        {"http://studio-pc.local:8080", "studio-pc.local:8080", true},
        {"http://studio-pc:8080", "studio-pc:8080", true},
        {"http://example.com", "10.77.0.5:8080", false},
        {"http://10.77.0.5:8081", "10.77.0.5:8080", false},
        {"null", "10.77.0.5:8080", false},
        {"http://rebound.example.com:8080", "rebound.example.com:8080", false},
        {"", "rebound.example.com", false},
        {"", "", false},
        {"", "10.77.0.5:99999", false},
        {"", "10.77.0.256", false},
        {"", "host name", false},
    };
    for (const OriginCase& c : cases) {
        EXPECT_EQ(web::OriginAllowed(c.origin, c.host), c.allowed)
            << "Origin " << c.origin << ", Host " << c.host;
    }
}

}  // namespace
