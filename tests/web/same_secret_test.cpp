// The comparison of a PIN or digest a peer sends with the one kept.
#include "web/same_secret.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(SameSecret, MatchesOnlyTheSecretItself) {
    struct Case {
        std::string_view given;
        std::string_view secret;
        bool same;
    };
    const Case cases[] = {
        {"4711", "4711", true},
        {"4712", "4711", false},
        {"5711", "4711", false},
        {"471", "4711", false},       // a prefix
        {"47114", "4711", false},     // one more
        {"47114711", "4711", false},  // the secret twice: the comparison wraps round it
        {"", "4711", false},
        {"", "", false},  // no secret matches nothing, not even nothing
        {"4711", "", false},
        {std::string_view("47\0001", 4), "4711", false},  // a NUL in place of a digit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(web::SameSecret(c.given, c.secret), c.same) << c.given << " / " << c.secret;
    }
}

}  // namespace
