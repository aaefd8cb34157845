#include "artwork_resources.h"

#include <QtGlobal>

// Outside any namespace, as Qt's resource initialiser requires.
static void InitArtwork() {
    Q_INIT_RESOURCE(artwork);
    Q_INIT_RESOURCE(artwork_pixels);
}

namespace vaz::res {

void InitArtworkResources() {
    static const bool done = (InitArtwork(), true);
    (void)done;
}

}  // namespace vaz::res
