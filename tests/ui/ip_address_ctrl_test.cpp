// The IP address control: four fields of 0-255, read back in order.
#include "ip_address_ctrl.h"

#include <gtest/gtest.h>

#include <QApplication>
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

// Typed straight through as a user types an address: each key goes to the
// field that has the focus, as the keyboard would send it.
TEST(IpAddressCtrl, AnAddressTypedStraightThroughLandsOneFieldPerNumber) {
    struct Case {
        const char* typed;
        bool old_digits;  // the fields hold an address already, the first one selected
        std::array<int, 4> fields;
    };
    const Case cases[] = {
        {"192.168.1.77", true, {192, 168, 1, 77}},
        {"192.168.1.77", false, {192, 168, 1, 77}},
        {"10.78.0.200", true, {10, 78, 0, 200}},
        {"10.78.0.200", false, {10, 78, 0, 200}},
        {"1.2.3.4", true, {1, 2, 3, 4}},
        {"1.2.3.4", false, {1, 2, 3, 4}},
        {"255.255.255.255", true, {255, 255, 255, 255}},
        {"255.255.255.255", false, {255, 255, 255, 255}},
        // A dot from an empty field stays there; two dots after a short
        // number skip nothing but the field they leave.
        {".7.8", false, {7, 8, 0, 0}},
        {"12..5", false, {12, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.old_digits ? " over 10.77.0.111" : ""));
        CIPAddressCtrl ctrl;
        if (c.old_digits) ctrl.SetAddress(10, 77, 0, 111);
        ctrl.show();
        ctrl.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ctrl));
        ctrl.Field(0)->setFocus();
        ctrl.Field(0)->selectAll();
        for (const char key : std::string(c.typed)) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            QTest::keyClick(focused, key);
        }
        EXPECT_EQ(ReadBack(ctrl).fields, c.fields);
    }
}

}  // namespace
