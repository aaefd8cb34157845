// Full-window background artwork.
#pragma once

#include <QImage>

namespace vaz::artwork {

// Sizes are logical pixels; scale multiplies the image's pixels (1 or 2).
// Main window, 1280 x 720: title, device row, panel-area frame with the
// SCANNING hint, title and status bars.
QImage DrawMainBackground(int scale);
// Panel, 1260 x 585, drawn for the panel's 1250 x 580 client area it is
// stretched over: group frames with captions and the page-area divider.
QImage DrawPanelBackground(int scale);
// Settings pages: plain panel grey.
QImage DrawPageBackground(int scale);

}  // namespace vaz::artwork
