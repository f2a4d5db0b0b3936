#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/mssql/MSSQLSyntaxProvider.h"

namespace velmar::test {

// A context reading SQL Server's SQL through the dialect's tree builders, for SQL Server 2005 (as the main window's
// provider reads) unless set otherwise.
struct MSSQLTrees : DialectTrees<TacMSSQLSyntaxProvider> {
    MSSQLTrees() { Provider.SetServerVersion(TacQBServerVersionMSSQL::svMSSQL2005); }
};

} // namespace velmar::test
