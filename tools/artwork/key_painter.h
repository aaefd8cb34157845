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

QImage DrawCaptionKey(QSize size, const KeyLook& look, const QString& caption, int maxFontPx);
QImage DrawArrowKey(QSize size, Arrow arrow, bool lit);

}  // namespace vaz::artwork
