// The addresses a switcher may be moved to: the edges of every refused range.
#include "link/address_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(AddressRules, RefusesAddressesNobodyCanReach) {
    struct Case {
        std::array<std::uint8_t, 4> address;
        bool assignable;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, false},         {{255, 255, 255, 255}, false}, {{127, 0, 0, 0}, false},
        {{127, 0, 0, 1}, false},       {{127, 255, 255, 255}, false}, {{224, 0, 0, 0}, false},
        {{239, 255, 255, 250}, false}, {{240, 0, 0, 1}, false},       {{255, 255, 255, 254}, false},
        {{0, 0, 0, 1}, false},         {{0, 255, 255, 255}, false},   {{1, 0, 0, 0}, true},
        {{10, 77, 0, 30}, true},       {{126, 255, 255, 255}, true},  {{128, 0, 0, 0}, true},
        {{192, 168, 1, 255}, true},    {{223, 255, 255, 255}, true},
    };
    for (const Case& c : cases) {
        // The casts matter for the message: a std::uint8_t would be streamed as a character.
        EXPECT_EQ(devlink::IsAssignableDeviceAddress(c.address), c.assignable)
            << int(c.address[0]) << '.' << int(c.address[1]) << '.' << int(c.address[2]) << '.'
            << int(c.address[3]);
    }
}

}  // namespace
