// The bitmap keys: which bitmap a key shows, black as transparent over the
// parent's background, placement 3 px from the left and centred vertically,
// the 1 px press shift, binding the same object to the next dialog, and a
// press that repaints the key without the window behind it.
#include "button_st.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "dialog.h"
#include "resource.h"
#include "ui_test_support.h"

namespace {

using vaz::ui_test::At;
using vaz::ui_test::Pixel;
using vaz::ui_test::Rgb;

const QColor kBackground(10, 200, 30);
const QColor kInk(200, 40, 40);
const QColor kCorner(40, 40, 220);
// The dialog's top left corner, in kCorner.
const QRect kCornerRect(0, 0, 100, 100);

// The panel template, painted in one flat colour, whose CUT and AUTO keys are
// bound to button objects held outside the dialog (as the hub holds them).
class KeyHost : public CDialog {
  public:
    KeyHost(CShadeButtonST& cut, CShadeButtonST& autoKey)
        : CDialog(IDD_SWITCHER_PANEL), m_cut(cut), m_auto(autoKey) {}
    int clicks = 0;
    int backgrounds_painted = 0;

  protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_BTN_CUT, m_cut);
        DDX_Control(pDX, IDC_BTN_AUTO, m_auto);
    }
    std::span<const MessageMapEntry> GetMessageMap() const override {
        static constexpr MessageMapEntry map[] = {OnClicked<&KeyHost::OnCut>(IDC_BTN_CUT)};
        return map;
    }
    bool OnEraseBkgnd(QPainter& dc) override {
        ++backgrounds_painted;
        dc.fillRect(rect(), kBackground);
        dc.fillRect(kCornerRect, kCorner);
        return true;
    }

  private:
    void OnCut() { ++clicks; }
    CShadeButtonST& m_cut;
    CShadeButtonST& m_auto;
};

// 20 x 10: a black first column, the rest ink.
ResourceBitmap MarkedBitmap() {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(kInk);
    for (int y = 0; y < image.height(); ++y) image.setPixel(0, y, qRgb(0, 0, 0));
    return {4242, image};
}

class ButtonKitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host = std::make_unique<KeyHost>(cut, autoKey);
        ASSERT_TRUE(host->Create(nullptr));
        cut.SetBitmaps(MarkedBitmap(), QColor(0, 0, 0));
        cut.DrawTransparent();
        cut.DrawBorder(false);
        cut.SetFlat(true);
    }
    QPushButton* CutButton() const { return host->GetDlgItemAs<QPushButton>(IDC_BTN_CUT); }

    CShadeButtonST cut;
    CShadeButtonST autoKey;
    std::unique_ptr<KeyHost> host;
};

TEST_F(ButtonKitTest, ReportsTheResourceNumberOfTheBitmapItShows) {
    struct Case {
        int loadId;
        int expected;
    };
    const Case cases[] = {
        {IDB_AUTO, IDB_AUTO},
        {IDB_AUTO_RED, IDB_AUTO_RED},
        {9999, 0},  // no such bitmap: the key is left without an image
    };
    for (const Case& c : cases) {
        autoKey.SetBitmaps(c.loadId, QColor(0, 0, 0));
        EXPECT_EQ(autoKey.GetBitmapId(), c.expected) << "loading " << c.loadId;
    }
}

TEST_F(ButtonKitTest, DrawsTheImageAt3PxCentredAndShiftsItWhilePressed) {
    // CUT is 68 x 65, the image 20 x 10: top at (65 - 10) / 2 = 27.
    struct Case {
        bool pressed;
        int shift;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        CutButton()->setDown(c.pressed);
        const QImage shot = vaz::ui_test::Snapshot(CutButton());
        const int left = 3 + c.shift;
        const int top = 27 + c.shift;
        SCOPED_TRACE(c.pressed ? "pressed" : "released");
        // The black column is transparent: the parent's background shows.
        EXPECT_EQ(At(shot, left, top + 5), Pixel{kBackground.rgb()});
        EXPECT_EQ(At(shot, left + 1, top), Pixel{kInk.rgb()});
        EXPECT_EQ(At(shot, left + 19, top + 9), Pixel{kInk.rgb()});
        // Just outside the image on every side: background, no border.
        EXPECT_EQ(At(shot, left + 1, top - 1), Pixel{kBackground.rgb()});
        EXPECT_EQ(At(shot, left + 1, top + 10), Pixel{kBackground.rgb()});
        EXPECT_EQ(At(shot, left + 20, top + 5), Pixel{kBackground.rgb()});
        EXPECT_EQ(At(shot, 0, 0), Pixel{kBackground.rgb()});
    }
}

TEST_F(ButtonKitTest, MousePressShiftsTheImageAndTheClickReachesTheDialog) {
    QTest::mousePress(CutButton(), Qt::LeftButton, {}, QPoint(40, 30));
    const QImage pressed = vaz::ui_test::Snapshot(CutButton());
    QTest::mouseRelease(CutButton(), Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(At(pressed, 4, 33), Pixel{kBackground.rgb()});  // shifted black column
    EXPECT_EQ(At(pressed, 5, 28), Pixel{kInk.rgb()});         // shifted top row
    EXPECT_EQ(At(pressed, 5, 27), Pixel{kBackground.rgb()});
    EXPECT_EQ(host->clicks, 1);
}

TEST_F(ButtonKitTest, APressRepaintsTheKeyAloneNotTheWindowBehindIt) {
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    // The first press activates the window, which repaints it all.
    QTest::mouseClick(CutButton(), Qt::LeftButton, {}, QPoint(40, 30));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const int before = host->backgrounds_painted;
    QTest::mousePress(CutButton(), Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_TRUE(CutButton()->isDown());
    EXPECT_EQ(host->backgrounds_painted, before);
    QTest::mouseRelease(CutButton(), Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(host->clicks, 2);
}

TEST_F(ButtonKitTest, AMovedKeyShowsTheBackgroundOfItsNewPlace) {
    EXPECT_EQ(At(vaz::ui_test::Snapshot(CutButton()), 0, 0), Pixel{kBackground.rgb()});
    CutButton()->move(kCornerRect.topLeft());
    EXPECT_EQ(At(vaz::ui_test::Snapshot(CutButton()), 0, 0), Pixel{kCorner.rgb()});
}

TEST_F(ButtonKitTest, SurvivesItsDialogAndBindsToTheNextOne) {
    cut.SetBitmaps(IDB_PGM1_RED, QColor(0, 0, 0));
    host.reset();
    EXPECT_EQ(cut.GetSafeHwnd(), nullptr);

    KeyHost second(cut, autoKey);
    ASSERT_TRUE(second.Create(nullptr));
    EXPECT_EQ(cut.GetSafeHwnd(), second.GetDlgItem(IDC_BTN_CUT));
    EXPECT_EQ(cut.GetBitmapId(), IDB_PGM1_RED);
    // The new control shows the image: red face where the image lies.
    const QImage shot = vaz::ui_test::Snapshot(second.GetDlgItem(IDC_BTN_CUT));
    const QColor face = shot.pixelColor(10, 32);
    EXPECT_GT(face.red(), 120);
    EXPECT_LT(face.green(), 40);
    QTest::mouseClick(second.GetDlgItemAs<QPushButton>(IDC_BTN_CUT), Qt::LeftButton);
    EXPECT_EQ(second.clicks, 1);
}

TEST_F(ButtonKitTest, ADestroyedWindowLeavesTheObjectUnboundOnceItsControlsAreGone) {
    host->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cut.GetSafeHwnd(), nullptr);
    EXPECT_EQ(cut.GetBitmapId(), 4242);
}

}  // namespace
