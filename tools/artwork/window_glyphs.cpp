/*
 * Draws the window's title and gear keys on opaque bar colours, and the program icon on a
 * transparent ground. The functions share no state, and each fills its canvas before painting.
 * Glyph measures are fixed logical pixels, so a larger key gains margin, not a larger glyph.
 */
#include "window_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "canvas.h"
#include "palette.h"

namespace vaz::artwork {

QImage DrawTitleKey(QSize size, int scale, TitleGlyph glyph) {
    QImage image = NewCanvas(size, scale);
    image.fill(kTitleBar);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    p.setPen(QPen(QColor(214, 214, 214), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
        case TitleGlyph::Minimise:
            p.drawLine(QPointF(c.x() - 8, c.y() + 5), QPointF(c.x() + 8, c.y() + 5));
            break;
        case TitleGlyph::Maximise:
            p.drawRect(QRectF(c.x() - 7, c.y() - 7, 14, 14));
            break;
        case TitleGlyph::Close:
            p.setPen(QPen(QColor(255, 92, 80), 2.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(c.x() - 7, c.y() - 7), QPointF(c.x() + 7, c.y() + 7));
            p.drawLine(QPointF(c.x() + 7, c.y() - 7), QPointF(c.x() - 7, c.y() + 7));
            break;
    }
    return image;
}

QImage DrawGearKey(QSize size, int scale) {
    QImage image = NewCanvas(size, scale);
    image.fill(kStatusBar);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Centred 2 below the middle, so with the outer radius of 10.5 the key must be at least 25
    // high to hold the whole gear.
    const QPointF c(size.width() / 2.0, size.height() / 2.0 + 2);
    const qreal outer = 10.5;
    const qreal inner = 7.5;
    QPainterPath gear;
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth * 2; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        for (int k = 0; k < 2; ++k) {
            // Each i spans 22.5 degrees at one radius: i = 0 gives 10.5 at 0 and 22.5 degrees, i =
            // 1 gives 7.5 at 22.5 and 45. The repeated angle makes the straight flank between
            // tooth and gap.
            const qreal a = (i + k) * M_PI / kTeeth;
            const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
            if (i == 0 && k == 0) {
                gear.moveTo(pt);
            } else {
                gear.lineTo(pt);
            }
        }
    }
    gear.closeSubpath();
    gear.addEllipse(c, 3.5, 3.5);
    // Points inside the circle are enclosed twice, so this rule leaves them unpainted and the
    // status bar colour shows as the hub.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 44, 44));
    p.drawPath(gear);
    return image;
}

QImage DrawProgramIcon(int scale) {
    QImage image = NewCanvas({64, 64}, scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kSkinBlue, 2));
    p.setBrush(kTitleBar);
    p.drawRoundedRect(QRectF(3, 3, 58, 58), 10, 10);
    const QColor cells[] = {kRedFace, kGreenFace, kUnlitFace, kUnlitFace};
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(cells[i]);
        // Remainder picks the column, quotient the row: i = 3 lands at 34, 34 and ends at 52,
        // leaving the same 12 margin as at the top left.
        p.drawRoundedRect(QRectF(12 + (i % 2) * 22, 12 + (i / 2) * 22, 18, 18), 3, 3);
    }
    return image;
}

}  // namespace vaz::artwork
