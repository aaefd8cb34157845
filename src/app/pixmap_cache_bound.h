// Bounds the memory a long show can build up. Every panel and page is built
// afresh when it is shown, and the widget style keeps a pixmap of what it
// drew for each new size and state; Qt's default of 10 MB for that cache is
// far more than this window's few lists and sliders need.
#pragma once

inline constexpr int kPixmapCacheKb = 1024;

void BoundPixmapCache();
