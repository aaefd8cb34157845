// What a request asks for, from its method and target alone, and which
// hosts and origins a browser's request may come from.
#include "web/web_routes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "offered_commands.h"
#include "web/web_origin.h"

namespace {

using web::Route;

// Feeds fixed methods, targets, origins and hosts to web::RouteOf, CommandWordsOf and
// OriginAllowed and compares the results, with no server started. OperatorRouteOf passes the
// operator's offer of commands for the route table, while the test of offers brings its own
// predicates. The table rows do not depend on one another, so a case can be added or moved without
// touching the rest.
const web::CommandOffer kOperatorCommands = testing_support::OperatorCommandOrSync;

Route OperatorRouteOf(std::string_view method, std::string_view target) {
    return web::RouteOf(method, target, kOperatorCommands);
}

// What one request must become. The words are the path's parts after "/api/" and are filled only
// for a command; whether a page is expected follows from the kind, so it has no field.
struct RouteCase {
    std::string method;
    std::string target;
    Route::Kind kind;
    std::vector<std::string> words;
};

TEST(WebRoutes, EachPathHasOneRouteAndNothingElseIsServed) {
    // A known path asked with the wrong method gives kWrongMethod, an unknown one kNotFound. A
    // query does not change the route, as "/tally/bar?screen=1" shows. Empty words, a fourth word
    // after "/api/", a word one byte over kMaxWordBytes and escaped or relative paths all end in
    // kNotFound.
    const std::vector<RouteCase> cases = {
        {"GET", "/", Route::Kind::kPage, {}},
        {"GET", "/tally", Route::Kind::kPage, {}},
        {"GET", "/tally/4", Route::Kind::kPage, {}},
        {"GET", "/tally/bar?screen=1", Route::Kind::kPage, {}},
        {"GET", "/tally/5", Route::Kind::kNotFound, {}},
        {"GET", "/ws", Route::Kind::kWebSocket, {}},
        {"GET", "/api/state", Route::Kind::kState, {}},
        {"GET", "/api/cue", Route::Kind::kCue, {}},
        {"POST", "/api/cue", Route::Kind::kWrongMethod, {}},
        {"POST", "/api/cue/go", Route::Kind::kCommand, {"cue", "go"}},
        {"GET", "/api/cue/go", Route::Kind::kWrongMethod, {}},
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
        const Route route = OperatorRouteOf(c.method, c.target);
        EXPECT_EQ(route.kind, c.kind);
        EXPECT_EQ(route.words, c.words);
        EXPECT_EQ(route.page != nullptr, c.kind == Route::Kind::kPage);
    }
    EXPECT_EQ(OperatorRouteOf("GET", "/api/cut").allow, "POST");
    // Both targets lead to the same page object, so the number or "bar" has to be read from the
    // address by the page itself.
    EXPECT_EQ(OperatorRouteOf("GET", "/tally/2").page, OperatorRouteOf("GET", "/tally/bar").page);
}

TEST(WebRoutes, ACommandIsOneOnlyWhenItsFirstWordIsOffered) {
    // True for "pgm" alone, so "/api/pgm/3" passes only if the offer is asked about the first word
    // and not about "3" or the whole path.
    const web::CommandOffer pgm_only = [](std::string_view word) { return word == "pgm"; };
    EXPECT_EQ(web::RouteOf("POST", "/api/pgm/3", pgm_only).words,
              (std::vector<std::string>{"pgm", "3"}));
    EXPECT_EQ(web::RouteOf("POST", "/api/cut", pgm_only).kind, Route::Kind::kNotFound);
    EXPECT_EQ(web::CommandWordsOf("pgm/3", pgm_only), (std::vector<std::string>{"pgm", "3"}));
    EXPECT_TRUE(web::CommandWordsOf("cut", pgm_only).empty());

    // A default-made offer has no command in it. The command paths vanish, while state, cue and
    // login keep their routes because they do not depend on the offer.
    const web::CommandOffer none;
    EXPECT_EQ(web::RouteOf("POST", "/api/pgm/3", none).kind, Route::Kind::kNotFound);
    EXPECT_EQ(web::RouteOf("GET", "/api/pgm/3", none).kind, Route::Kind::kNotFound)
        << "no method to suggest for what is not offered";
    EXPECT_TRUE(web::CommandWordsOf("pgm/3", none).empty());
    EXPECT_EQ(web::RouteOf("GET", "/api/state", none).kind, Route::Kind::kState);
    EXPECT_EQ(web::RouteOf("GET", "/api/cue", none).kind, Route::Kind::kCue);
    EXPECT_EQ(web::RouteOf("POST", "/api/login", none).kind, Route::Kind::kLogin);
}

TEST(WebRoutes, AWebSocketMessageIsACommandsPath) {
    EXPECT_EQ(web::CommandWordsOf("pvw/bar", kOperatorCommands),
              (std::vector<std::string>{"pvw", "bar"}));
    EXPECT_EQ(web::CommandWordsOf("cut", kOperatorCommands), (std::vector<std::string>{"cut"}));
    // An empty list of words means refused. A slash at either end would leave an empty word, a
    // space or line end may not stand inside one, and "state" and "login" are HTTP paths but no
    // commands.
    for (const char* refused : {"", "/cut", "cut/", "state", "pgm 3", "pgm/3\n", "login"}) {
        EXPECT_TRUE(web::CommandWordsOf(refused, kOperatorCommands).empty()) << refused;
    }
}

struct OriginCase {
    const char* origin;
    const char* host;
    bool allowed;
};

TEST(WebOrigin, OnlyThePanelsOwnPagesOnALocalNameMayUseIt) {
    // The host must be local and well formed: an IPv4 address, localhost, a .local name or a name
    // without dots. An origin that is not empty must also name the same host and port, so 8081
    // against 8080 fails. "rebound.example.com" fails even where both agree, because the name is
    // not local. Port 99999 and the address part 256 are out of range.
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
