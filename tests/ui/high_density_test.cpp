// At two device pixels per logical pixel a key keeps its logical size and
// place, shows its bitmap's twin pixel for pixel, and the parent's background
// behind it is taken at the screen's density.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPushButton>

#include "button_st.h"
#include "dialog.h"
#include "resource.h"
#include "ui_test_support.h"

namespace {

using vaz::ui_test::At;
using vaz::ui_test::Pixel;

const QColor kBackground(10, 200, 30);
const QColor kStripe(230, 20, 230);
// Across the CUT key (650, 425, 68 x 65 in the template), half a logical
// pixel high: one device row at ratio 2, which a background taken at ratio 1
// and enlarged would double.
const QRectF kStripeRect(0, 440.0, 1250, 0.5);

// The panel template, painted flat with a thin stripe across the CUT key,
// whose key object is held outside the dialog (as the hub holds it).
class StripedKeyHost : public CDialog {
  public:
    explicit StripedKeyHost(CShadeButtonST& cut) : CDialog(IDD_SWITCHER_PANEL), m_cut(cut) {}

  protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_BTN_CUT, m_cut); }
    bool OnEraseBkgnd(QPainter& dc) override {
        dc.fillRect(rect(), kBackground);
        dc.fillRect(kStripeRect, kStripe);
        return true;
    }

  private:
    CShadeButtonST& m_cut;
};

TEST(HighDensity, KeyShowsTheTwinOfItsBitmapOverTheBackgroundAtScreenDensity) {
    CShadeButtonST cut;
    StripedKeyHost host(cut);
    ASSERT_TRUE(host.Create(nullptr));
    auto* button = host.GetDlgItemAs<QPushButton>(IDC_BTN_CUT);
    ASSERT_EQ(button->devicePixelRatioF(), 2);
    ASSERT_EQ(button->size(), QSize(68, 65));  // logical, as the template gives it
    const int stripeRow = 2 * (qRound(kStripeRect.top()) - button->y());
    ASSERT_GT(stripeRow, 0);
    ASSERT_LT(stripeRow, 2 * button->height() - 1);

    // A red source key, 68 x 65 like the button: drawn 3 px in, it leaves
    // the background showing in the first columns only.
    cut.SetBitmaps(IDB_PGM1_RED, QColor(0, 0, 0));
    cut.DrawTransparent();
    cut.DrawBorder(false);
    const QImage twin = LoadResourceBitmap(IDB_PGM1_RED).ImageFor(2);
    ASSERT_EQ(twin.size(), QSize(136, 130));

    for (const bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed" : "released");
        button->setDown(pressed);
        const QPixmap grabbed = button->grab();
        EXPECT_EQ(grabbed.devicePixelRatio(), 2);
        const QImage shot = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), QSize(136, 130));
        const int shift = pressed ? 1 : 0;
        const QPoint imageAt(2 * (CButtonST::kImageLeft + shift), 2 * shift);
        int wrong = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QPoint inTwin = QPoint(x, y) - imageAt;
                const QRgb expected = twin.rect().contains(inTwin) ? twin.pixel(inTwin)
                                      : y == stripeRow             ? kStripe.rgb()
                                                                   : kBackground.rgb();
                if (!(At(shot, x, y) == Pixel{expected})) {
                    if (++wrong <= 5) ADD_FAILURE() << "at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
