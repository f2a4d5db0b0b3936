#pragma once

#include "drivers/ZDriver.h"

#include <memory>

namespace velmar {

// Opens a SQL Server ("mssql") or Sybase ("sybase") database through FreeTDS's DB-Library. Text is exchanged as
// UTF-8; parameters are written into the SQL text as literals at their markers. Extra property "timeout":
// the login time-out in seconds (15 unless given).
std::unique_ptr<ZDriverConnection> OpenFreeTDSConnection(const ZConnectionSettings& settings);

} // namespace velmar
