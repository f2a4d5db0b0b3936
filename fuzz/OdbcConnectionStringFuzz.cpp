// The connection-string parser of ADO connections: a string a user types or pastes either gives an ODBC
// connection string or raises EDatabaseError naming what is wrong, with or without a user and password.

#include "drivers/OdbcDriver.h"

#include "rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace velmar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string connectionString(reinterpret_cast<const char*>(data), size);
    OleDbProvider(connectionString);
    try {
        OdbcConnectionString(connectionString);
        OdbcConnectionString(connectionString, " user;{name} ", "pass}word");
    } catch (const EDatabaseError&) {}
    return 0;
}
