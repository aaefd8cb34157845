/*
 * Sets the limit of Qt's application-wide pixmap cache, in kilobytes.
 */
#include "pixmap_cache_bound.h"

#include <QPixmapCache>

void BoundPixmapCache() {
    QPixmapCache::setCacheLimit(kPixmapCacheKb);
}
