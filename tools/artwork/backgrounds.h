// Full-window background artwork.
#pragma once

#include <QImage>

namespace vaz::artwork {

// Main window, 1280 x 720: title, device row, panel-area frame with the
// SCANNING hint, title and status bars.
QImage DrawMainBackground();
// Panel, 1260 x 585, drawn for the panel's 1250 x 580 client area it is
// stretched over: group frames with captions and the page-area divider.
QImage DrawPanelBackground();
// Settings pages: plain panel grey.
QImage DrawPageBackground();

}  // namespace vaz::artwork
