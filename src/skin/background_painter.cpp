/*
 * Draws a window background from a resource bitmap picked for the device's pixel ratio.
 */
#include "background_painter.h"

#include <QPainter>

#include "resources.h"

namespace vaz::skin {

bool PaintBackground(QPainter& dc, const QRect& client, int bitmapId) {
    const QImage image = LoadResourceBitmap(bitmapId).ImageFor(dc.device()->devicePixelRatio());
    // Save and restore keep the changed render hint from leaking into whatever the caller paints
    // next.
    dc.save();
    dc.setRenderHint(QPainter::SmoothPixmapTransform, false);
    dc.drawImage(client, image, image.rect());
    dc.restore();
    return true;
}

}  // namespace vaz::skin
