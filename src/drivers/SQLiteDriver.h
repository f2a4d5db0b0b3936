#pragma once

#include "drivers/ZDriver.h"

#include <memory>

namespace velmar {

// Opens the SQLite database file named by the settings' Database. The file must exist: opening never
// creates one. A file that cannot be written is opened read-only.
std::unique_ptr<ZDriverConnection> OpenSQLiteConnection(const ZConnectionSettings& settings);

} // namespace velmar
