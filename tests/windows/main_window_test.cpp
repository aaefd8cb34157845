// The main window: where everything sits, its start values, its keys, the
// window menu and its about box, and dragging by the background.
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include "panel_fixture.h"
#include "resources.h"

namespace vaz::windows_test {
namespace {

// Each rectangle is given as left, top, width and height within the 1280 by 720 window, and the id
// printed on failure tells which key is misplaced.
TEST_F(HubFixture, SetUpPlacesTheWindowAndEveryKeyWithItsImage) {
    EXPECT_EQ(hub->geometry(), QRect(0, 0, 1280, 720));
    EXPECT_EQ(hub->windowTitle(), "KT_6284");
    struct Key {
        int id;
        QRect rect;
        int bitmap;
    };
    const Key keys[] = {
        {IDC_BTN_MIN, {1150, 0, 47, 35}, IDB_MINIMISE},
        {IDC_BTN_MAX, {1200, 0, 34, 35}, IDB_MAXIMISE},
        {IDC_BTN_CLOSE, {1236, 0, 42, 35}, IDB_CLOSE},
        {IDC_BTN_SET, {2, 690, 25, 30}, IDB_GEAR},
        {IDC_BTN_SCAN, {580, 55, 138, 50}, IDB_SCANNING},
    };
    for (const Key& key : keys) {
        EXPECT_EQ(hub->GetDlgItem(key.id)->geometry(), key.rect) << key.id;
        EXPECT_EQ(hub->button_image(key.id), key.bitmap) << key.id;
    }
    EXPECT_EQ(hub->device_list()->geometry().topLeft(), QPoint(90, 68));
    EXPECT_EQ(hub->device_list()->width(), 480);
    EXPECT_FALSE(hub->GetDlgItem(IDC_STATIC_PANEL_AREA)->isVisible());
    // These are edges, not sizes: the panel placed here is 1250 wide and 580 high, which gives 20
    // + 1250 = 1270 and 110 + 580 = 690.
    EXPECT_EQ(hub->panel_rect().left, 20);
    EXPECT_EQ(hub->panel_rect().top, 110);
    EXPECT_EQ(hub->panel_rect().right, 1270);
    EXPECT_EQ(hub->panel_rect().bottom, 690);
}

// A chosen index of -1 means that nothing is chosen, as 0 is already the first entry of the list.
// The network is started once by creating the window, yet nothing is sent.
TEST_F(HubFixture, SetUpGivesTheHubItsStartValuesAndStartsTheNetwork) {
    EXPECT_FALSE(Link().socket_open());
    EXPECT_EQ(Link().peer(), net::Endpoint{});
    EXPECT_EQ(Link().chosen_index(), -1);
    EXPECT_EQ(Link().device_count(), 0);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(hub->setip_window(), nullptr);
    EXPECT_EQ(hub->device_list()->count(), 0);
    EXPECT_EQ(fake.startup_count(), 1);
    EXPECT_TRUE(fake.sent().empty());  // nothing is searched before SCANNING
    EXPECT_TRUE(boxes.empty());
}

TEST_F(HubFixture, FailedNetworkStartIsReportedAndTheWindowStillOpens) {
    // The fixture's own window has already started the network with success. It is destroyed
    // first, and the flag is set before the new one is built, so that the new window meets the
    // failure.
    hub.reset();
    fake.fail_startup = true;
    hub = std::make_unique<CVA_ZERIDIVEDlg>(fake);
    ASSERT_TRUE(hub->Create(nullptr));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "WSAStartup failed with error\n");
    EXPECT_TRUE(hub->HasWindow());
}

// Does not read the text, only looks for its ink: of the 70 by 20 = 1400 pixels in this corner,
// more than 20 must be nearly black.
TEST_F(HubFixture, VersionTextIsDrawnOverTheBackground) {
    const QImage shot = hub->grab().toImage();
    int dark = 0;
    for (int x = 1160; x < 1230; ++x) {
        for (int y = 690; y < 710; ++y) dark += qGray(shot.pixel(x, y)) < 40;
    }
    EXPECT_GT(dark, 20);
}

// The window already fills its 1280 by 720 place, so the maximise key must leave the geometry as
// it was. Minimise comes last because it takes the window off the screen.
TEST_F(HubFixture, MinimiseAndMaximiseKeys) {
    QTest::mouseClick(hub->GetDlgItemAs<QPushButton>(IDC_BTN_MAX), Qt::LeftButton);
    EXPECT_EQ(hub->geometry(), QRect(0, 0, 1280, 720));
    EXPECT_FALSE(hub->isMinimized());
    QTest::mouseClick(hub->GetDlgItemAs<QPushButton>(IDC_BTN_MIN), Qt::LeftButton);
    EXPECT_TRUE(hub->isMinimized());
}

// Builds its own window instead of using the fixture, since DoModal() has to create and run it
// itself.
TEST(MainWindow, CloseKeyEndsTheModalRunWithOk) {
    net::FakeSystem fake;
    testing_support::TraceCapture trace;
    CVA_ZERIDIVEDlg hub(fake, EventLoopSystem::Waits::kPostedEvents);
    // Queued before DoModal(), which does not return until the window is closed. The click is
    // delivered by the event loop that runs inside it.
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(hub.GetDlgItemAs<QPushButton>(IDC_BTN_CLOSE), Qt::LeftButton);
    });
    EXPECT_EQ(hub.DoModal(), IDOK);
    EXPECT_TRUE(fake.sent().empty());  // nothing is sent at the end
}

// The menu and the about box each hold up the code that opens them, so the steps are nested
// timers, each queued before the call that blocks. The result leaves the lambdas through
// about_shown, which stays false if a step is not reached.
TEST_F(HubFixture, AboutBoxOpensFromTheWindowMenu) {
    bool about_shown = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* about = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == LoadResourceString(IDS_ABOUTBOX)) about = action;
        }
        ASSERT_NE(about, nullptr);
        // Has to be queued before trigger(): the box is modal, and ending it from here is what
        // lets the test go on.
        QTimer::singleShot(0, [&] {
            auto* box = dynamic_cast<CDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            about_shown = box->windowTitle() == QString::fromUtf8("关于 VA_ZERIDIVE");
            box->EndDialog(IDOK);
        });
        about->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(640, 20),
                            hub->mapToGlobal(QPoint(640, 20)));
    QApplication::sendEvent(hub.get(), &event);
    EXPECT_TRUE(about_shown);
    EXPECT_TRUE(hub->HasWindow());
}

// The entries and the position are copied while the menu is open, because sending the key returns
// only after the menu has closed. Separators are left out of the count of 11.
TEST_F(HubFixture, AltSpaceOpensTheWindowMenuAtTheTopLeft) {
    hub->show();
    hub->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(hub.get()));
    QStringList entries;
    QPoint at;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        at = menu->pos();
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) entries << action->text();
        }
        menu->close();
    });
    QTest::keyClick(hub.get(), Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(entries.size(), 11) << entries.join(", ").toStdString();
    EXPECT_TRUE(entries.contains(LoadResourceString(IDS_ABOUTBOX)));
    // (where the style puts a menu opened at the corner: a few pixels in)
    EXPECT_LE((at - hub->mapToGlobal(QPoint(0, 0))).manhattanLength(), 4);
}

// The panel is tried first, with a drag that would shift the window by 50 and 40 if it were taken
// for the background.
TEST_F(HubFixture, DraggingTheBackgroundMovesTheWindowButNotFromThePanel) {
    SearchDeviceA();
    const QPoint start = hub->pos();
    QTest::mousePress(Panel(), Qt::LeftButton, {}, QPoint(600, 20));
    QTest::mouseMove(Panel(), QPoint(650, 60));
    QTest::mouseRelease(Panel(), Qt::LeftButton, {}, QPoint(650, 60));
    EXPECT_EQ(hub->pos(), start);

    // This point is bare background: it lies above the panel, which starts at 110, and to the
    // right of the SCANNING key, which ends at 580 + 138 = 718. The window follows the pointer by
    // 950 - 900 = 50 and 100 - 80 = 20.
    QTest::mousePress(hub.get(), Qt::LeftButton, {}, QPoint(900, 80));
    QTest::mouseMove(hub.get(), QPoint(950, 100));
    QTest::mouseRelease(hub.get(), Qt::LeftButton, {}, QPoint(950, 100));
    EXPECT_EQ(hub->pos(), start + QPoint(50, 20));
}

}  // namespace
}  // namespace vaz::windows_test
