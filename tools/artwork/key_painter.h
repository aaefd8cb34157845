// Bevelled broadcast-panel keys drawn on the panel grey.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace vaz::artwork {

enum class Arrow { Up, Down, Left, Right };

struct KeyLook {
    QColor face;
    QColor lettering;
    QColor background;  // what lies around the key
};

// size is in logical pixels; scale multiplies the image's pixels (1 or 2).
QImage DrawCaptionKey(QSize size, int scale, const KeyLook& look, const QString& caption,
                      int maxFontPx);
QImage DrawArrowKey(QSize size, int scale, Arrow arrow, bool lit);

}  // namespace vaz::artwork
