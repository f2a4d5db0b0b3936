#pragma once

#include "drivers/ZDriver.h"

#include <memory>

namespace velmar {

// Connects through the MariaDB client library to the MySQL or MariaDB server at the settings' host and port
// (0: the default), or through the socket file when the host is a path (empty: the default socket). Text
// travels as four-byte UTF-8. The property "timeout" gives the seconds to wait for the server (5 unless
// set). Rows are read from the server as they are fetched.
std::unique_ptr<ZDriverConnection> OpenMySQLConnection(const ZConnectionSettings& settings);

} // namespace velmar
