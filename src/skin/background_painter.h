// The windows' background: one bitmap stretched over the whole client area.
// The empty paint of the panel and the placeholder page needs no routine of
// its own: the dialog's default OnPaint draws nothing.
#pragma once

#include <QRect>

class QPainter;

namespace vaz::skin {

// Stretches bitmap bitmapId over client, dropping rows and columns rather
// than blending them; on a device of more than one pixel per logical pixel
// the bitmap's twin. Returns true: the background is drawn.
bool PaintBackground(QPainter& dc, const QRect& client, int bitmapId);

}  // namespace vaz::skin
