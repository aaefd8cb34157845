// The main window's own keys and the program icon.
#pragma once

#include <QImage>

namespace vaz::artwork {

enum class TitleGlyph { Minimise, Maximise, Close };

// On the title bar colour, so that the key sits seamlessly on it.
QImage DrawTitleKey(QSize size, TitleGlyph glyph);
// On the status bar colour.
QImage DrawGearKey(QSize size);
QImage DrawProgramIcon(int size);

}  // namespace vaz::artwork
