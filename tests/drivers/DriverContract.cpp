#include "DriverContract.h"

#include <unistd.h>

namespace velmar::test {

const DriverContract& SQLiteContract();
const DriverContract& PostgreSQLContract();
const DriverContract& MySQLContract();
const DriverContract& FirebirdContract();
const DriverContract& FreeTDSContract();
const DriverContract& OdbcSQLiteContract();
const DriverContract& OdbcPostgreSQLContract();

std::string OwnName(const std::string& name) { return name + "_" + std::to_string(::getpid()); }

std::vector<const DriverContract*> DriverContracts() {
    return {&SQLiteContract(),  &PostgreSQLContract(), &MySQLContract(),         &FirebirdContract(),
            &FreeTDSContract(), &OdbcSQLiteContract(), &OdbcPostgreSQLContract()};
}

} // namespace velmar::test
