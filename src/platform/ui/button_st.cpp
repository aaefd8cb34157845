#include "button_st.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

#include "dialog.h"

void CButtonST::SetBitmaps(const ResourceBitmap& bitmap, QColor transparent) {
    m_bitmap = bitmap;
    m_maskColour = transparent;
    m_image = QPixmap();
    m_imageSource = 0;
    Repaint(true);
}

// Made when first drawn, so that the image matches the screen the button is
// on, and again when the button moves to a screen of another density.
const QPixmap& CButtonST::MaskedImage(qreal devicePixelRatio) {
    const QImage source = m_bitmap.ImageFor(devicePixelRatio);
    if (source.isNull() || source.cacheKey() == m_imageSource) return m_image;
    m_image = QPixmap::fromImage(source);
    m_image.setMask(
        QBitmap::fromImage(source.createMaskFromColor(m_maskColour.rgb(), Qt::MaskInColor)));
    m_imageSource = source.cacheKey();
    return m_image;
}

void CButtonST::SetBitmaps(int bitmapId, QColor transparent) {
    SetBitmaps(LoadResourceBitmap(bitmapId), transparent);
}

void CButtonST::DrawTransparent(bool repaint) {
    m_transparent = true;
    m_background = QPixmap();
    Repaint(repaint);
}

void CButtonST::DrawBorder(bool enable, bool repaint) {
    m_border = enable;
    Repaint(repaint);
}

void CButtonST::SetFlat(bool flat, bool repaint) {
    m_flat = flat;
    Repaint(repaint);
}

void CButtonST::Repaint(bool repaint) {
    if (repaint) Invalidate();
}

// A new control has a new parent: its background is taken again. The key
// covers every pixel of its rectangle (its face, or the background taken
// from under it), so nothing beneath it is painted first: a press repaints
// the key alone, not the windows behind it.
void CButtonST::OnAttached() {
    m_background = QPixmap();
    if (auto* button = qobject_cast<QAbstractButton*>(GetSafeHwnd())) {
        button->setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

bool CButtonST::OnControlEvent(QEvent* event) {
    if (event->type() != QEvent::Paint) return false;
    Paint();
    return true;
}

void CButtonST::Paint() {
    auto* button = qobject_cast<QAbstractButton*>(GetSafeHwnd());
    if (!button) return;
    QPainter painter(button);
    const QRect rect = button->rect();
    const qreal ratio = button->devicePixelRatioF();
    if (m_transparent) {
        if (m_background.isNull() || m_background.devicePixelRatio() != ratio ||
            m_backgroundFrom != button->geometry()) {
            m_background = BackgroundUnder(button);
            m_backgroundFrom = button->geometry();
        }
        painter.drawPixmap(0, 0, m_background);
    } else {
        DrawFace(painter, rect);
    }
    const bool pressed = button->isDown();
    if (!m_flat) {
        const QPalette& pal = button->palette();
        painter.setPen(pressed ? pal.color(QPalette::Dark) : pal.color(QPalette::Light));
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(pressed ? pal.color(QPalette::Light) : pal.color(QPalette::Dark));
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
    }
    if (const QPixmap& image = MaskedImage(ratio); !image.isNull()) {
        const int shift = pressed ? 1 : 0;
        // Placed by its logical size: a twin covers the same area.
        const int y = (rect.height() - m_bitmap.image.height()) / 2;
        painter.drawPixmap(kImageLeft + shift, y + shift, image);
    }
    if (m_border && (pressed || button->underMouse())) {
        painter.setPen(button->palette().color(QPalette::Shadow));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

void CButtonST::DrawFace(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, GetSafeHwnd()->palette().button());
}

void CShadeButtonST::DrawFace(QPainter& painter, const QRect& rect) {
    const QColor face = GetSafeHwnd()->palette().color(QPalette::Button);
    QLinearGradient shade(rect.topLeft(), rect.bottomLeft());
    shade.setColorAt(0.0, face.lighter(125));
    shade.setColorAt(1.0, face.darker(125));
    painter.fillRect(rect, shade);
}
