#include "background_painter.h"

#include <QPainter>

#include "resources.h"

namespace vaz::skin {

bool PaintBackground(QPainter& dc, const QRect& client, int bitmapId) {
    const ResourceBitmap bitmap = LoadResourceBitmap(bitmapId);
    dc.save();
    dc.setRenderHint(QPainter::SmoothPixmapTransform, false);
    dc.drawImage(client, bitmap.image, bitmap.image.rect());
    dc.restore();
    return true;
}

}  // namespace vaz::skin
