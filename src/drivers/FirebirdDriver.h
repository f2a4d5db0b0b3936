#pragma once

#include "drivers/ZDriver.h"

#include <memory>

namespace velmar {

// Opens a Firebird or InterBase database through the Firebird client library. With a host name the
// database is reached on that server ("host/port:database"); without one the client opens the file itself
// (a local server or the embedded engine). Text is exchanged as UTF-8. Extra properties: "timeout" (connect
// time-out in seconds, 15 unless given) and "role" (the SQL role).
std::unique_ptr<ZDriverConnection> OpenFirebirdConnection(const ZConnectionSettings& settings);

} // namespace velmar
