/*
 * Draws a captioned frame in two stages: a pure layout step turns the box and caption sizes into
 * rectangles, and the paint step strokes the frame, covers part of its top line with captured
 * background, then writes the caption. That order matters, since each layer overlaps the one
 * before. The captured pixmap is kept between paints and dropped when the control is attached.
 */
#include "my_group_box.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "dialog.h"
#include "program_look.h"

namespace vaz::skin {

QFont DefaultDeviceFont() {
    QFont font(QString::fromLatin1(vaz::ui::kProgramFontFamily));
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

GroupBoxGeometry LayoutGroupBox(QSize clientSize, QSize captionSize) {
    constexpr int kLeft = 2;
    constexpr int kTop = 8;
    constexpr int kRightInset = 8;
    constexpr int kBottomInset = 8;
    constexpr int kCaptionX = 10;
    // The strip is 35 px shorter than the caption measures.
    constexpr int kStripShortfall = 35;
    GroupBoxGeometry g;
    // The two-point QRect includes both corners, hence the extra -1. A 200 by 100 box gives
    // corners (2, 8) and (191, 91), a frame of 190 by 84.
    g.frame = QRect(QPoint(kLeft, kTop), QPoint(clientSize.width() - kRightInset - 1,
                                                clientSize.height() - kBottomInset - 1));
    // A caption measuring 95 px gets a 60 px strip; at 35 px or less the strip stays empty and the
    // frame line runs on behind the text.
    const int stripWidth = captionSize.width() - kStripShortfall;
    if (stripWidth > 0 && captionSize.height() > 0) {
        g.captionStrip = QRect(kCaptionX, 0, stripWidth, captionSize.height());
    }
    g.captionOrigin = QPoint(kCaptionX, 0);
    return g;
}

}  // namespace vaz::skin

void CMyGroupBox::CaptureBackground() {
    if (!m_captured_bk.isNull() || !GetSafeHwnd()) return;
    m_captured_bk = BackgroundUnder(GetSafeHwnd());
}

void CMyGroupBox::OnAttached() {
    // A null pixmap is what lets CaptureBackground run again, so pixels taken for an earlier
    // widget are not reused.
    m_captured_bk = QPixmap();
}

bool CMyGroupBox::OnControlEvent(QEvent* event) {
    if (event->type() != QEvent::Paint) return false;
    Paint();
    return true;
}

void CMyGroupBox::Paint() {
    QWidget* box = GetSafeHwnd();
    const QString caption = GetWindowText();
    QPainter painter(box);
    CaptureBackground();
    const QFont measureFont = vaz::skin::DefaultDeviceFont();
    // An empty caption passes the default QSize, -1 by -1, which fails both size tests in
    // LayoutGroupBox.
    const QSize captionSize = caption.isEmpty()
                                  ? QSize()
                                  : QSize(QFontMetrics(measureFont).horizontalAdvance(caption),
                                          QFontMetrics(measureFont).height());
    const vaz::skin::GroupBoxGeometry g = vaz::skin::LayoutGroupBox(box->size(), captionSize);

    painter.setPen(QPen(vaz::skin::kGroupFrame, 1));
    painter.setBrush(Qt::NoBrush);
    // A stroked rectangle covers one pixel more than its size.
    painter.drawRoundedRect(g.frame.adjusted(0, 0, -1, -1), 6, 6);
    if (caption.isEmpty()) return;
    if (!g.captionStrip.isEmpty()) {
        // The source rectangle counts the pixmap's own pixels.
        const qreal ratio = m_captured_bk.devicePixelRatio();
        // At a ratio of 2, a 60 by 20 strip at (10, 0) reads 120 by 40 pixels from (20, 0).
        const QRectF source(QPointF(g.captionStrip.topLeft()) * ratio,
                            QSizeF(g.captionStrip.size()) * ratio);
        painter.drawPixmap(QRectF(g.captionStrip), m_captured_bk, source);
    }
    painter.setFont(box->font());
    painter.setPen(vaz::skin::kGroupCaption);
    painter.drawText(QRect(g.captionOrigin, box->size()), Qt::AlignLeft | Qt::AlignTop, caption);
}
