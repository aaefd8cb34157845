// The settings pages' group box: a grey rounded frame 2, 8 to right - 8,
// bottom - 8, and a caption strip 35 px shorter than the caption measures.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>

#include "my_group_box.h"
#include "placeholder_pages.h"
#include "resource.h"
#include "ui_test_support.h"

namespace {

using vaz::ui_test::At;
using vaz::ui_test::Pixel;
using vaz::ui_test::Rgb;

// The group box is checked at two levels: first the rectangles LayoutGroupBox computes from a box
// size and a caption size, then the pixels a page really paints. The page tests create the dialog
// in the fixture, take a snapshot and compare single pixels with the grey of the page and the
// lighter grey of the frame. The numbers of the layout table come back in the pixel tests, shifted
// by the box's place when the whole page is shot.
TEST(GroupBoxLayout, FrameAndCaptionStrip) {
    struct Case {
        QSize box;
        QSize caption;
        QRect frame;
        QRect strip;
    };
    // QRect built from two points includes both corners, and right() is width - 1. A box 310 wide
    // therefore has right 309 and its frame ends at 301; 350 high gives 349 - 8 = 341. A caption
    // 100 wide leaves a strip of 65, one of 36 leaves a single column, and one of 35 or less
    // leaves the null rectangle.
    const Case cases[] = {
        {{310, 350}, {}, QRect(QPoint(2, 8), QPoint(301, 341)), QRect()},
        {{310, 350}, {100, 16}, QRect(QPoint(2, 8), QPoint(301, 341)), QRect(10, 0, 65, 16)},
        {{310, 350}, {35, 16}, QRect(QPoint(2, 8), QPoint(301, 341)), QRect()},
        {{310, 350}, {36, 16}, QRect(QPoint(2, 8), QPoint(301, 341)), QRect(10, 0, 1, 16)},
        {{100, 40}, {20, 13}, QRect(QPoint(2, 8), QPoint(91, 31)), QRect()},
    };
    for (const Case& c : cases) {
        const vaz::skin::GroupBoxGeometry g = vaz::skin::LayoutGroupBox(c.box, c.caption);
        EXPECT_EQ(g.frame, c.frame);
        EXPECT_EQ(g.captionStrip, c.strip);
        // The caption's origin stays the same even in the cases without a strip.
        EXPECT_EQ(g.captionOrigin, QPoint(10, 0));
    }
}

class PlaceholderPageTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(page.Create(nullptr)); }
    Class_switcher_init page;
};

TEST_F(PlaceholderPageTest, PageIsDarkGreyWithOnlyTheRoundedFrame) {
    const QImage shot = vaz::ui_test::Snapshot(&page);
    ASSERT_EQ(shot.size(), QSize(320, 360));
    const Pixel grey{Rgb(58, 58, 58)};
    const Pixel frame{Rgb(168, 168, 168)};
    // The box sits at 5, 5: its frame runs from 7, 13 to 306, 346.
    for (QPoint p : {QPoint(160, 13), QPoint(160, 346), QPoint(7, 180), QPoint(306, 180)}) {
        EXPECT_EQ(At(shot, p.x(), p.y()), frame) << p.x() << "," << p.y();
    }
    // The first four points lie one pixel outside the frame lines, which pins the lines' position.
    // The frame rectangle's own corners, 7, 13 and 306, 346, are grey too because the rounding
    // leaves them out.
    for (QPoint p : {QPoint(160, 12), QPoint(160, 347), QPoint(6, 180), QPoint(307, 180),
                     QPoint(7, 13), QPoint(306, 346), QPoint(0, 0), QPoint(319, 359)}) {
        EXPECT_EQ(At(shot, p.x(), p.y()), grey) << p.x() << "," << p.y();
    }
    // Apart from the frame (its lines and rounded corners) and the text
    // label, all of the page is that grey.
    const QRect frameRect(QPoint(7, 13), QPoint(306, 346));
    const QRect label = page.findChild<QLabel*>()->geometry();
    // A pixel counts as a corner when it lies within 6 px of both a vertical and a horizontal
    // edge: x from 7 to 12 or 301 to 306, together with y from 13 to 18 or 341 to 346.
    auto inCorner = [&](int x, int y) {
        const bool nearX = x - frameRect.left() < 6 || frameRect.right() - x < 6;
        const bool nearY = y - frameRect.top() < 6 || frameRect.bottom() - y < 6;
        return frameRect.contains(x, y) && nearX && nearY;
    };
    int other = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (label.contains(x, y) || At(shot, x, y) == grey) continue;
            const bool onLine = x == 7 || x == 306 || y == 13 || y == 346;
            // Frame colour alone is not enough: it must also lie on a line or in a corner, so a
            // stray pixel of that colour inside the box is counted.
            if (!(At(shot, x, y) == frame && (onLine || inCorner(x, y)))) ++other;
        }
    }
    EXPECT_EQ(other, 0);
}

TEST_F(PlaceholderPageTest, CaptionStripErasesTheFrameLineOverWidthLess35) {
    // Blank captions leave the strip visible without glyphs over it.
    QGroupBox* box = page.GetDlgItemAs<QGroupBox>(IDC_GROUP_INIT);
    const QString caption(12, QLatin1Char(' '));
    box->setTitle(caption);
    const int measured = QFontMetrics(vaz::skin::DefaultDeviceFont()).horizontalAdvance(caption);
    // More than 40 leaves a strip at least 6 columns wide, so its first and last columns are
    // different pixels.
    ASSERT_GT(measured, 40);
    const QImage shot = vaz::ui_test::Snapshot(box);
    // A caption measuring 48, for example, gives 10 + 48 - 35 = 23: columns 10 to 22 are erased
    // and the line resumes at 23.
    const int stripEnd = 10 + measured - 35;  // first column after the strip
    EXPECT_EQ(At(shot, 10, 8), (Pixel{Rgb(58, 58, 58)}));
    EXPECT_EQ(At(shot, stripEnd - 1, 8), (Pixel{Rgb(58, 58, 58)}));
    EXPECT_EQ(At(shot, stripEnd, 8), (Pixel{Rgb(168, 168, 168)}));
    EXPECT_EQ(At(shot, 9, 8), (Pixel{Rgb(168, 168, 168)}));
}

}  // namespace
