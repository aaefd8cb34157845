// Who may use the API and the WebSocket from a browser: only the pages this
// server gave out. A page of another site names its own origin (refused);
// a site whose name was made to point at this host (DNS rebinding) names its
// own host (refused: only addresses and local names are this host's).
#pragma once

#include <string_view>

namespace web {

// An IPv4 address, "localhost", a name without a dot or one ending in
// ".local", each with an optional :port.
bool IsLocalHostName(std::string_view host);

// A browser's request may go on: no Origin (a script, not a page), or the
// origin of the host it was sent to, which is a local name.
bool OriginAllowed(std::string_view origin, std::string_view host);

}  // namespace web
