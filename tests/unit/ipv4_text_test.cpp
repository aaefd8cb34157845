/*
 * Pins down how dotted IPv4 text and 32-bit numbers convert into each other, including the near
 * misses the parser must turn down.
 */
#include "net/ipv4_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Ipv4Text, ParsesDottedQuads) {
    // The first octet lands in the highest byte: C0 A8 01 1E are 192, 168, 1 and 30.
    EXPECT_EQ(net::ParseIpv4("192.168.1.30"), 0xC0A8011Eu);
    EXPECT_EQ(net::ParseIpv4("0.0.0.0"), 0u);
    EXPECT_EQ(net::ParseIpv4("255.255.255.255"), 0xFFFFFFFFu);
}

TEST(Ipv4Text, RefusesAnythingElse) {
    for (const char* text : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", "a.b.c.d", "1..2.3",
                             "-1.2.3.4", "0001.2.3.4"}) {
        EXPECT_FALSE(net::ParseIpv4(text).has_value()) << text;
    }
}

TEST(Ipv4Text, FormatsWhatItParses) {
    for (const char* text : {"10.77.0.11", "0.0.0.0", "255.255.255.255", "192.168.1.20"}) {
        EXPECT_EQ(net::FormatIpv4(*net::ParseIpv4(text)), text);
    }
}

}  // namespace
