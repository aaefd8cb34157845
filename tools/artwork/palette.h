// Colours of the panel artwork.
#pragma once

#include <QColor>

namespace vaz::artwork {

inline const QColor kPanelGrey(58, 58, 58);
inline const QColor kUnlitFace(241, 241, 241);
inline const QColor kGreenFace(1, 240, 46);
inline const QColor kRedFace(175, 1, 3);
inline const QColor kTileGrey(128, 128, 128);
inline const QColor kDarkKeyFace(82, 82, 82);
inline const QColor kScanFace(38, 116, 196);
inline const QColor kDarkLettering(34, 34, 34);
inline const QColor kLightLettering(248, 248, 248);
inline const QColor kSkinBlue(60, 180, 255);
inline const QColor kFrameLine(112, 112, 112);
inline const QColor kFrameShadow(36, 36, 36);
inline const QColor kCaptionGrey(206, 206, 206);
inline const QColor kTitleBar(40, 40, 40);
inline const QColor kStatusBar(132, 132, 132);

// Every key image keeps to colours of at least this channel sum, so that no
// pixel is pure black, the colour the keys treat as transparent.
inline const QColor kKeyRim(24, 24, 24);

}  // namespace vaz::artwork
