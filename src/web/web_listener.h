// Takes the connections that come, each into one of the places or refused.
#pragma once

#include "server_core.h"

namespace web {

// Accepts connections on server.acceptor until it is closed.
void AcceptConnections(WebServer::Impl& server);

}  // namespace web
