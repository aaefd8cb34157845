// The connection doctor in the main window: an empty search says why, with
// a search again at hand; a switcher outside this PC's networks gets the
// device IP window with an address in this PC's network suggested.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ip_address_ctrl.h"
#include "setip_page.h"
#include "window_fixture.h"

namespace vaz::windows_test {
namespace {

const net::InterfaceAddress kLoopback{0x7F000001, 0xFF000000, "lo", false};

class DoctorNoteTest : public HubFixture {
  protected:
    void PressScanning() { hub->GetDlgItemAs<QAbstractButton>(IDC_BTN_SCAN)->click(); }
    QPushButton* FixButton() const { return hub->doctor_note()->findChild<QPushButton*>(); }
    // Adds 1 for each datagram after the mark whose code is CMD_SEARCH, so other traffic of the
    // same click, such as the new panel's state read, does not count.
    std::size_t SearchesSince(std::size_t mark) const {
        std::size_t searches = 0;
        for (const auto& sent : SentSince(mark)) {
            searches += sent.bytes[devlink::kCodeOffset] == devlink::CMD_SEARCH;
        }
        return searches;
    }
};

TEST_F(DoctorNoteTest, AnEmptySearchSaysWhyAndOffersAnotherSearch) {
    fake.local_addresses = {kLoopback, {0x0A4D0001, 0xFFFFFF00, "eth0", true}};
    DeviceA().answers_search = false;
    PressScanning();
    EXPECT_TRUE(hub->doctor_note()->text().contains(
        "the search reached eth0 10.77.0.1/255.255.255.0, broadcast 10.77.0.255, and no switcher "
        "answered"))
        << hub->doctor_note()->text().toStdString();
    ASSERT_EQ(hub->doctor_note()->fix_caption(), "Search again");

    DeviceA().answers_search = true;
    // Taken after the empty search, so the one search counted below comes from the button.
    const std::size_t mark = Mark();
    QTest::mouseClick(FixButton(), Qt::LeftButton);
    EXPECT_EQ(SearchesSince(mark), 1u);
    EXPECT_TRUE(hub->doctor_note()->text().isEmpty()) << "found: nothing to tell";
    EXPECT_NE(Panel(), nullptr);
}

TEST_F(DoctorNoteTest, ASwitcherOnAnotherNetworkGetsAnAddressInThisOne) {
    fake.local_addresses = {kLoopback, {0xC0A8010A, 0xFFFFFF00, "eth0", true}};  // 192.168.1.10/24
    PressScanning();
    EXPECT_TRUE(
        hub->doctor_note()->text().contains("answered from 10.77.0.11, outside every network"))
        << hub->doctor_note()->text().toStdString();
    ASSERT_EQ(hub->doctor_note()->fix_caption(), "Set IP...");
    const std::size_t mark = Mark();
    QTest::mouseClick(FixButton(), Qt::LeftButton);
    ASSERT_NE(hub->setip_window(), nullptr);
    EXPECT_TRUE(hub->setip_window()->isVisible());
    auto* field =
        dynamic_cast<CIPAddressCtrl*>(hub->setip_window()->GetDlgItem(IDC_IPADDRESS_DEVICE));
    ASSERT_NE(field, nullptr);
    std::uint8_t a = 0, b = 0, c = 0, d = 0;
    field->GetAddress(a, b, c, d);
    // Held as ints so that a failure prints numbers, where uint8_t would print characters.
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{192, 168, 1}));
    EXPECT_NE(d, 10) << "not this PC's own";
    // The mark was set before the click, so this covers opening the window and filling in the
    // suggestion.
    EXPECT_TRUE(SentSince(mark).empty()) << "nothing changes by itself";
}

TEST_F(DoctorNoteTest, AFindingTooLongForTheNoteEndsInAnEllipsisAndIsWholeInItsTip) {
    std::vector<net::InterfaceAddress> many{kLoopback};
    for (std::uint32_t i = 0; i < 8; ++i) {
        many.push_back({0x0A4D0001 + (i << 8), 0xFFFFFF00, "enp0s" + std::to_string(i), false});
    }
    fake.local_addresses = many;
    DeviceA().answers_search = false;
    PressScanning();
    const QString whole = hub->doctor_note()->text();
    ASSERT_TRUE(whole.startsWith("no network interface with an IPv4 broadcast address is up"))
        << whole.toStdString();
    EXPECT_TRUE(whole.contains("enp0s7 10.77.7.1/255.255.255.0")) << whole.toStdString();
    const auto* label = hub->doctor_note()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    const QString shown = label->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Without its last character, the ellipsis, the shown text must be an unchanged beginning of
    // the whole.
    EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
    // Wraps the shown text again at the label's own width. The height of 1000 only gives room, so
    // the result is the height the text really needs.
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1000),
                                                           Qt::TextWordWrap, shown);
    EXPECT_LE(needed.height(), label->height()) << "the shown part fits";
}

}  // namespace
}  // namespace vaz::windows_test
