/*
 * Paints push-button images that carry a caption or an arrow. Both drawing functions take a
 * canvas, let PaintKeyBody lay down background, rim, bevel and face, then draw on the face
 * rectangle it returns. The body has to come first because it fills the whole key. Coordinates
 * stay logical; scale goes only to NewCanvas.
 */
#include "key_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "canvas.h"
#include "palette.h"

namespace vaz::artwork {
namespace {

constexpr int kBevel = 3;

// Rim, bevel lit from the top left, and a gently curved face.
QRectF PaintKeyBody(QPainter& p, QSize size, const QColor& face, const QColor& background) {
    p.fillRect(QRect(QPoint(0, 0), size), background);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF outer = QRectF(0, 0, size.width(), size.height()).adjusted(1, 1, -1, -1);
    p.setBrush(kKeyRim);
    p.drawRoundedRect(outer, 6, 6);

    QLinearGradient bevel(outer.topLeft(), outer.bottomRight());
    bevel.setColorAt(0.0, face.lighter(135));
    bevel.setColorAt(0.5, face);
    bevel.setColorAt(1.0, face.darker(190));
    p.setBrush(bevel);
    const QRectF ring = outer.adjusted(1, 1, -1, -1);
    p.drawRoundedRect(ring, 5, 5);

    // The insets of 1, 1 and kBevel add up to 5 on each side, so a 40 x 30 key gets a 30 x 20
    // face.
    const QRectF top = ring.adjusted(kBevel, kBevel, -kBevel, -kBevel);
    QLinearGradient curve(top.topLeft(), top.bottomLeft());
    curve.setColorAt(0.0, face.lighter(108));
    curve.setColorAt(0.55, face);
    curve.setColorAt(1.0, face.darker(112));
    p.setBrush(curve);
    p.drawRoundedRect(top, 3, 3);
    // Highlight band along the top of the face.
    QColor shine(255, 255, 255, 46);
    p.setBrush(shine);
    p.drawRoundedRect(QRectF(top.left() + 2, top.top() + 1, top.width() - 4, top.height() * 0.28),
                      2, 2);
    return top;
}

QFont CaptionFont(const QString& caption, int maxPx, qreal width) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Keeps the first size, going down from maxPx, whose advance fits width; height is not
    // measured. If none fits, the font stays at 7, the last size tried, and the caption is wider
    // than width. maxPx must exceed 6, or no pixel size is set.
    for (int px = maxPx; px > 6; --px) {
        font.setPixelSize(px);
        if (QFontMetricsF(font).horizontalAdvance(caption) <= width) break;
    }
    return font;
}

}  // namespace

QImage DrawCaptionKey(QSize size, int scale, const KeyLook& look, const QString& caption,
                      int maxFontPx) {
    QImage image = NewCanvas(size, scale);
    QPainter p(&image);
    const QRectF face = PaintKeyBody(p, size, look.face, look.background);
    p.setFont(CaptionFont(caption, maxFontPx, face.width() - 4));
    p.setPen(look.lettering);
    p.drawText(face, Qt::AlignCenter, caption);
    return image;
}

QImage DrawArrowKey(QSize size, int scale, Arrow arrow, bool lit) {
    QImage image = NewCanvas(size, scale);
    QPainter p(&image);
    const QRectF face = PaintKeyBody(p, size, kTileGrey, kPanelGrey);
    const QPointF c = face.center();
    // Follows the width alone: a face 30 wide gives r = 10.2 and an arrow 20.4 long, which the
    // face height must hold.
    const qreal r = face.width() * 0.34;
    // An arrow pointing up, turned to its direction.
    QPolygonF shape({{0, -r},
                     {r * 0.85, -r * 0.05},
                     {r * 0.3, -r * 0.05},
                     {r * 0.3, r},
                     {-r * 0.3, r},
                     {-r * 0.3, -r * 0.05},
                     {-r * 0.85, -r * 0.05}});
    const qreal angle = arrow == Arrow::Up      ? 0
                        : arrow == Arrow::Right ? 90
                        : arrow == Arrow::Down  ? 180
                                                : 270;
    // Moving the origin to the face centre before rotating turns the arrow in place. With y
    // running down, positive angles go clockwise, so 90 swings the tip from up to right.
    p.translate(c);
    p.rotate(angle);
    p.setPen(QPen(QColor(70, 70, 70), 1.0));
    p.setBrush(lit ? kGreenFace : QColor(236, 236, 236));
    p.drawPolygon(shape);
    return image;
}

}  // namespace vaz::artwork
