// Keeps memory flat over a long show. The widget style keeps a pixmap of what
// it drew in Qt's pixmap cache under a text key that holds the palette's
// cache key, and every control of every panel and page gets a palette of its
// own when it is built (control colours), so no later control can ever hit an
// earlier entry. Qt bounds the pixmaps of that cache but keeps the text key of
// every one it has dropped: about 0.4 KB more with every action, without end.
// With no room at all the style draws each time and nothing is kept.
#pragma once

inline constexpr int kPixmapCacheKb = 0;

void BoundPixmapCache();
