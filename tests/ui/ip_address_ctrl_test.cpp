// The IP address control: four fields of 0-255, read back in order.
#include "ip_address_ctrl.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <array>

namespace {

struct Read {
    std::array<int, 4> fields;
    int filled;
};

Read ReadBack(const CIPAddressCtrl& ctrl) {
    std::uint8_t a = 9, b = 9, c = 9, d = 9;
    const int filled = ctrl.GetAddress(a, b, c, d);
    return {{a, b, c, d}, filled};
}

TEST(IpAddressCtrl, SetAddressReadsBackFieldByField) {
    const std::array<std::array<std::uint8_t, 4>, 3> cases = {{
        {192, 168, 1, 77},
        {0, 0, 0, 0},
        {255, 255, 255, 255},
    }};
    for (const auto& address : cases) {
        CIPAddressCtrl ctrl;
        ctrl.SetAddress(address[0], address[1], address[2], address[3]);
        const Read read = ReadBack(ctrl);
        EXPECT_EQ(read.fields,
                  (std::array<int, 4>{address[0], address[1], address[2], address[3]}));
        EXPECT_EQ(read.filled, 4);
    }
}

TEST(IpAddressCtrl, TypedFieldsAreLimitedTo255AndEmptyOnesReadAsZero) {
    struct Case {
        std::array<const char*, 4> typed;
        std::array<int, 4> fields;
        int filled;
    };
    const Case cases[] = {
        {{"10", "0", "300", "7"}, {10, 0, 255, 7}, 4},
        {{"", "1", "", "2"}, {0, 1, 0, 2}, 2},
        {{"1a2", "", "", ""}, {12, 0, 0, 0}, 1},  // letters are refused
    };
    for (const Case& c : cases) {
        CIPAddressCtrl ctrl;
        for (int i = 0; i < 4; ++i)
            QTest::keyClicks(ctrl.Field(i), QString::fromLatin1(c.typed[i]));
        const Read read = ReadBack(ctrl);
        EXPECT_EQ(read.fields, c.fields);
        EXPECT_EQ(read.filled, c.filled);
    }
}

}  // namespace
