// The gear key's "Configure" window: created once where the main window
// says, only hidden when closed, and the address change it sends.
#include "setip_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "hex.h"
#include "window_fixture.h"

namespace vaz::windows_test {
namespace {

// The tests work the address window through mouse clicks and key strokes, from the gear key to the
// change button. PressGear() hands out the hub's window, the other helpers fill it, read it or
// press its button, and the outcome is read from the frames on the fake network, the message boxes
// and the pending payload in the hub's panel state. Frames and boxes pile up during a test, so a
// repeated press needs a new Mark() or a cleared box list before it. Tests without a switcher run
// on HubFixture, the others on DeviceFixture.
const QString kSuccess = QString::fromUtf8("IP修改成功");

// What a press of the gear key does, as the user does it.
class_switcher_setip* PressGear(CVA_ZERIDIVEDlg& hub) {
    QTest::mouseClick(hub.GetDlgItem(IDC_BTN_SET), Qt::LeftButton);
    return hub.setip_window();
}

CIPAddressCtrl* AddressField(const class_switcher_setip* window) {
    return dynamic_cast<CIPAddressCtrl*>(window->GetDlgItem(IDC_IPADDRESS_DEVICE));
}

QString ShownAddress(const class_switcher_setip* window) {
    QStringList fields;
    for (int i = 0; i < 4; ++i) fields << AddressField(window)->Field(i)->text();
    return fields.join('.');
}

// Each field gets its keys directly, so the result does not depend on the focus. The old digits
// must be cleared first, or the new ones would be added to them.
void TypeAddress(const class_switcher_setip* window, const QStringList& fields) {
    for (int i = 0; i < 4; ++i) {
        QLineEdit* field = AddressField(window)->Field(i);
        field->clear();
        QTest::keyClicks(field, fields[i]);
    }
}

// Typed as a user types it: the first field's old digits selected, then every
// key to whichever field has the focus.
void TypeStraightThrough(const class_switcher_setip* window, const std::string& typed) {
    CIPAddressCtrl* address = AddressField(window);
    address->window()->activateWindow();
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // whatever the fields then hold. Without an active window no widget would have the focus to
    // take the keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(address->window()));
    address->Field(0)->setFocus();
    address->Field(0)->selectAll();
    for (const char key : typed) {
        // The focus is asked for again at each key, because the control may have moved it to the
        // next field since the last one. The helper itself sets it only once, on the first field.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key);
    }
}

void PressChange(const class_switcher_setip* window) {
    QTest::mouseClick(window->GetDlgItem(IDC_BTN_CHANGE), Qt::LeftButton);
}

using SetIpWithoutDeviceTest = HubFixture;
using SetIpTest = DeviceFixture;

TEST_F(SetIpWithoutDeviceTest, OpensBesideTheMainWindowOnceAndIsReusedWhereItWasLeft) {
    // The position expected below, 340 by 100, holds for a main window in the corner of the
    // screen.
    ASSERT_EQ(hub->frameGeometry().topLeft(), QPoint(0, 0));

    class_switcher_setip* window = PressGear(*hub);

    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), "Configure");
    EXPECT_EQ(window->geometry(), QRect(340, 100, 480, 400));
    EXPECT_EQ(window->GetDlgItem(IDC_BTN_CHANGE)->geometry(), QRect(180, 150, 70, 30));

    window->move(500, 300);
    // The main window moves as well, so a second press that placed the window beside it again
    // would not leave it at 500, 300.
    hub->move(60, 40);
    EXPECT_EQ(PressGear(*hub), window);
    EXPECT_EQ(window->pos(), QPoint(500, 300));
    EXPECT_EQ(trace.Count("set ip \n"), 1);
}

TEST_F(SetIpWithoutDeviceTest, ClosingOnlyHidesTheWindow) {
    struct Case {
        const char* name;
        void (*close)(class_switcher_setip* window);
    };
    const Case cases[] = {
        {"close box", [](class_switcher_setip* w) { w->close(); }},
        {"Esc",
         [](class_switcher_setip* w) {
             // The key goes to a field inside the address control, where the user's focus would
             // be, and has to take effect on the window around it.
             QTest::keyClick(AddressField(w)->Field(1), Qt::Key_Escape);
         }},
        {"Enter",
         [](class_switcher_setip* w) {
             QTest::keyClick(AddressField(w)->Field(2), Qt::Key_Return);
         }},
    };
    class_switcher_setip* window = PressGear(*hub);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeAddress(window, {"10", "1", "2", "3"});
        ASSERT_TRUE(window->isVisible());

        c.close(window);

        EXPECT_FALSE(window->isVisible());
        // Hidden is not enough: the window must still exist, since the next press has to bring
        // back the same one with the typed address in it.
        EXPECT_TRUE(window->HasWindow());
        EXPECT_EQ(PressGear(*hub), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(ShownAddress(window), "10.1.2.3");
    }
    EXPECT_TRUE(hub->isVisible());
    EXPECT_EQ(trace.Count("set ip \n"), 1);
}

TEST_F(SetIpWithoutDeviceTest, ChangeDoesNothingBeforeASearchFoundADevice) {
    class_switcher_setip* window = PressGear(*hub);
    EXPECT_EQ(ShownAddress(window), "0.0.0.0");
    // The address is one that a found device would be sent, so only the lack of a device can stop
    // the press.
    TypeAddress(window, {"192", "168", "1", "77"});

    PressChange(window);

    EXPECT_TRUE(fake.sent().empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SetIpTest, SendsTheTypedAddressToTheSelectedDeviceOnce) {
    class_switcher_setip* window = PressGear(*hub);
    EXPECT_EQ(ShownAddress(window), "10.77.0.11");
    TypeAddress(window, {"192", "168", "1", "77"});
    const std::size_t mark = Mark();

    PressChange(window);

    const auto sent = SentSince(mark);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, kDeviceA);
    EXPECT_EQ(testing_support::ToHex(sent[0].bytes),
              "A5 6C 20 00 42 07 00 00 00 00 00 00 00 00 00 00 05 C0 A8 01 4D "
              "00 00 00 00 00 00 00 00 35 03 AE");
    EXPECT_EQ(testing_support::ToHex(hub->panel_state().m_new_ip_payload),
              "C0 A8 01 4D 00 00 00 00 00 00 00 00");
    // The switcher keeps its old address in the program until the next search.
    EXPECT_EQ(Link().peer(), kDeviceA);
    EXPECT_STREQ(Link().SelectedDevice().ipText, "10.77.0.11");
}

TEST_F(SetIpTest, ConfirmsOnlyWhenTheFrameWentOut) {
    struct Case {
        const char* name;
        bool failSend;
        QString caption;  // empty: the application's own box
        bool success;
    };
    const Case cases[] = {
        {"sent", false, QString(), true},
        {"send failed", true, "Err", false},
    };
    class_switcher_setip* window = PressGear(*hub);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Set on each round, so that one case's setting does not carry over to the next.
        fake.fail_send = c.failSend;

        PressChange(window);

        ASSERT_EQ(boxes.size(), 1u);
        // Comparing with the flag checks both ways: the success text must appear when the frame
        // went out and must not when sending failed.
        EXPECT_EQ(boxes[0].text == kSuccess, c.success) << boxes[0].text.toStdString();
        EXPECT_FALSE(boxes[0].text.isEmpty());
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(boxes[0].caption, c.caption);
        }
        EXPECT_EQ(boxes[0].type, MB_OK);
    }
}

// The address control's own example, typed straight over the switcher's
// address, goes out as typed; the broadcast address is refused by name.
TEST_F(SetIpTest, AnAddressTypedStraightThroughIsTheOneSentOrRefused) {
    class_switcher_setip* window = PressGear(*hub);
    TypeStraightThrough(window, "192.168.1.77");
    EXPECT_EQ(ShownAddress(window), "192.168.1.77");
    std::size_t mark = Mark();
    PressChange(window);
    ASSERT_EQ(SentSince(mark).size(), 1u);
    EXPECT_EQ(testing_support::ToHex(hub->panel_state().m_new_ip_payload),
              "C0 A8 01 4D 00 00 00 00 00 00 00 00");

    // The accepted change has already put up a box, which would spoil the count of one for the
    // refusal.
    boxes.clear();
    TypeStraightThrough(window, "255.255.255.255");
    mark = Mark();
    PressChange(window);
    EXPECT_TRUE(SentSince(mark).empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("255.255.255.255 ")) << boxes[0].text.toStdString();
}

// An address nobody could reach the switcher at is refused with an "Err"
// box and nothing is sent; the pending address stays what it was.
TEST_F(SetIpTest, RefusesAddressesNobodyCouldReach) {
    class_switcher_setip* window = PressGear(*hub);
    const QStringList refused[] = {
        {"0", "0", "0", "0"},   {"255", "255", "255", "255"}, {"127", "0", "0", "1"},
        {"127", "9", "9", "9"}, {"224", "0", "0", "1"},       {"239", "1", "2", "3"},
        {"240", "0", "0", "7"}, {"0", "1", "2", "3"},
    };
    for (const QStringList& address : refused) {
        SCOPED_TRACE(address.join('.').toStdString());
        boxes.clear();
        TypeAddress(window, address);
        const std::size_t mark = Mark();

        PressChange(window);

        EXPECT_TRUE(SentSince(mark).empty());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Err");
        EXPECT_TRUE(boxes[0].text.startsWith(address.join('.'))) << boxes[0].text.toStdString();
        // No press before this one was accepted, so the payload still holds its initial zeros.
        // That is why the refused addresses come before the accepted ones in this test.
        EXPECT_EQ(testing_support::ToHex(hub->panel_state().m_new_ip_payload),
                  "00 00 00 00 00 00 00 00 00 00 00 00");
    }
    // The edges next to them are ordinary addresses.
    for (const QStringList& address :
         {QStringList{"1", "0", "0", "0"}, QStringList{"126", "255", "255", "254"},
          QStringList{"223", "255", "255", "254"}}) {
        TypeAddress(window, address);
        const std::size_t mark = Mark();
        PressChange(window);
        EXPECT_EQ(SentSince(mark).size(), 1u) << address.join('.').toStdString();
    }
}

}  // namespace
}  // namespace vaz::windows_test
