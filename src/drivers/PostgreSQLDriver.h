#pragma once

#include "drivers/ZDriver.h"

#include <memory>

namespace velmar {

// Connects through libpq to the PostgreSQL server at the settings' host (a host name, an address, or the
// folder of the server's socket; empty: the client library's default socket) and port (0: the default).
// The "name=value" properties that are libpq connection keywords go to the server too; the others are the
// driver pack's own and are not the server's business. Connecting gives up after a few seconds unless a
// connect_timeout property says otherwise.
std::unique_ptr<ZDriverConnection> OpenPostgreSQLConnection(const ZConnectionSettings& settings);

} // namespace velmar
