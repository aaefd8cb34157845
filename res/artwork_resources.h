// Registers the embedded artwork, icon and strings with Qt's resource
// system; safe to call more than once.
#pragma once

namespace vaz::res {

void InitArtworkResources();

}  // namespace vaz::res
