#include "backgrounds.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

#include "canvas.h"
#include "palette.h"

namespace vaz::artwork {
namespace {

QFont LatinFont(int px, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

QFont ChineseFont(int px) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(px);
    return font;
}

// An engraved rounded frame with its caption set into the top line.
void DrawGroupFrame(QPainter& p, const QRect& r, const QString& caption) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kFrameShadow, 1));
    p.drawRoundedRect(r.translated(1, 1), 7, 7);
    p.setPen(QPen(kFrameLine, 1));
    p.drawRoundedRect(r, 7, 7);
    if (caption.isEmpty()) return;
    const QFont font = LatinFont(13, true);
    const int width = QFontMetrics(font).horizontalAdvance(caption);
    const QRect label(r.left() + 12, r.top() - 8, width + 12, 16);
    p.fillRect(label, kPanelGrey);
    p.setFont(font);
    p.setPen(kCaptionGrey);
    p.drawText(label, Qt::AlignCenter, caption);
}

}  // namespace

QImage DrawMainBackground(int scale) {
    QImage image = NewCanvas({1280, 720}, scale);
    image.fill(kPanelGrey);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Title bar behind the window keys, and the title artwork.
    p.fillRect(0, 0, 1280, 42, kTitleBar);
    p.fillRect(0, 42, 1280, 2, kSkinBlue);
    QLinearGradient badge(14, 6, 14, 36);
    badge.setColorAt(0, kSkinBlue.lighter(120));
    badge.setColorAt(1, kSkinBlue.darker(150));
    p.setPen(Qt::NoPen);
    p.setBrush(badge);
    p.drawRoundedRect(QRectF(14, 8, 26, 26), 5, 5);
    p.setBrush(kTitleBar);
    p.drawRect(QRectF(21, 15, 12, 12));
    p.setFont(LatinFont(22, true));
    p.setPen(QColor(236, 236, 236));
    p.drawText(QRect(50, 4, 300, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("VA_ZERIDIVE"));
    p.setFont(LatinFont(12, false));
    p.setPen(kSkinBlue);
    p.drawText(QRect(230, 4, 400, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("6284  VIDEO SWITCHER  CONTROL PANEL"));

    // Device row: label before the list, SCANNING to its right.
    p.setFont(LatinFont(13, true));
    p.setPen(kCaptionGrey);
    p.drawText(QRect(20, 66, 66, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Device"));
    // Tall enough to hold the SCANNING key (rows 55 to 104).
    DrawGroupFrame(p, QRect(10, 50, 720, 58), QString());

    // Panel area with the hint shown while no panel is open.
    DrawGroupFrame(p, QRect(16, 106, 1258, 584), QString());
    p.setFont(ChineseFont(26));
    p.setPen(kSkinBlue);
    p.drawText(QRect(20, 330, 1250, 40), Qt::AlignCenter,
               QStringLiteral("请点击 SCANNING 按钮选择设备"));
    p.setFont(LatinFont(17, false));
    p.setPen(kCaptionGrey);
    p.drawText(QRect(20, 372, 1250, 30), Qt::AlignCenter,
               QStringLiteral("Click SCANNING to choose a device"));

    // Status bar: the version text is written over it in black.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 692, 1280, 28, kStatusBar);
    p.fillRect(0, 692, 1280, 1, kStatusBar.lighter(125));
    return image;
}

QImage DrawPanelBackground(int scale) {
    QImage image = NewCanvas({1260, 585}, scale);
    image.fill(kPanelGrey);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Laid out in the panel's client coordinates, which this image is
    // stretched onto.
    p.scale(1260.0 / 1250.0, 585.0 / 580.0);

    DrawGroupFrame(p, QRect(15, 36, 718, 80), QString());  // F1-F8 and FTB
    DrawGroupFrame(p, QRect(20, 126, 305, 142), QStringLiteral("Audio"));
    DrawGroupFrame(p, QRect(350, 126, 210, 142), QStringLiteral("Transition"));
    DrawGroupFrame(p, QRect(640, 126, 220, 142), QStringLiteral("Function"));
    DrawGroupFrame(p, QRect(20, 295, 598, 97), QStringLiteral("PGM"));
    DrawGroupFrame(p, QRect(20, 412, 598, 97), QStringLiteral("PVW"));
    DrawGroupFrame(p, QRect(636, 295, 246, 214), QString());  // rates, CUT, AUTO

    // Divider before the page area.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(903, 24, 1, 536), kFrameShadow);
    p.fillRect(QRect(904, 24, 1, 536), kFrameLine);
    return image;
}

QImage DrawPageBackground(int scale) {
    QImage image = NewCanvas({1280, 585}, scale);
    image.fill(kPanelGrey);
    return image;
}

}  // namespace vaz::artwork
