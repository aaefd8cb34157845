// The main window's own keys and the program icon.
#pragma once

#include <QImage>

namespace vaz::artwork {

enum class TitleGlyph { Minimise, Maximise, Close };

// Sizes are logical pixels; scale multiplies the image's pixels (1 or 2).
// On the title bar colour, so that the key sits seamlessly on it.
QImage DrawTitleKey(QSize size, int scale, TitleGlyph glyph);
// On the status bar colour.
QImage DrawGearKey(QSize size, int scale);
// 64 x 64 logical pixels.
QImage DrawProgramIcon(int scale);

}  // namespace vaz::artwork
