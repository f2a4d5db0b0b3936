/*
 * Fills the program's registry of syntax providers, from which the auto provider picks a dialect
 * for its connection. Each entry pairs a provider class, by name and constructing function, with
 * the rank that the matching dialect constant reports. A small template makes the entries and
 * keeps them alive, and one registration function hands them to the list under a once-flag, so it
 * must have run before detection has classes to ask.
 */
#include "dialects/auto/SyntaxProviderRegistration.h"

#include "dialects/access/AccessDialect.h"
#include "dialects/access/AccessSyntaxProvider.h"
#include "dialects/db2/DB2Dialect.h"
#include "dialects/db2/DB2SyntaxProvider.h"
#include "dialects/firebird/FirebirdDialect.h"
#include "dialects/firebird/FirebirdSyntaxProvider.h"
#include "dialects/informix/InformixDialect.h"
#include "dialects/informix/InformixSyntaxProvider.h"
#include "dialects/interbase/IBDialect.h"
#include "dialects/interbase/IBSyntaxProvider.h"
#include "dialects/mssql/MSSQLDialect.h"
#include "dialects/mssql/MSSQLSyntaxProvider.h"
#include "dialects/mysql/MySQLDialect.h"
#include "dialects/mysql/MySQLSyntaxProvider.h"
#include "dialects/oracle/OracleDialect.h"
#include "dialects/oracle/OracleSyntaxProvider.h"
#include "dialects/postgresql/PGSQLSyntaxProvider.h"
#include "dialects/postgresql/PostgreSQLDialect.h"
#include "dialects/sql2003/SQL2003Dialect.h"
#include "dialects/sql2003/SQL2003SyntaxProvider.h"
#include "dialects/sql89/SQL89Dialect.h"
#include "dialects/sql89/SQL89SyntaxProvider.h"
#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "dialects/sqlite/SQLiteDialect.h"
#include "dialects/sqlite/SQLiteSyntaxProvider.h"
#include "dialects/sybase/SybaseDialect.h"
#include "dialects/sybase/SybaseSyntaxProvider.h"
#include "dialects/universal/UniversalDialect.h"
#include "dialects/universal/UniversalSyntaxProvider.h"
#include "sql/SyntaxProvidersList.h"

#include <mutex>

namespace velmar {

namespace {

// The registry's entry for a provider class, at the rank of its dialect.
template <class Provider>
const TacSyntaxProviderClass& ProviderClass(const char* name, int rank) {
    // One static exists per Provider type, so the reference handed to the registry stays valid
    // after registration returns. The name and rank of the first call for a type are the ones
    // kept: a second call for the same type with other arguments would return the first entry
    // unchanged.
    static const TacSyntaxProviderClass providerClass{name, &TacSyntaxProviderClass::Construct<Provider>, rank};
    return providerClass;
}

} // namespace

// A new dialect needs its two headers above and a line here. The name is a hand-written string
// that the compiler does not compare with the template argument, so change both together.
void RegisterSyntaxProviders() {
    static std::once_flag registered;
    // Concurrent callers wait here until the first one has finished, so none returns to a
    // half-filled list. If a registration throws, the flag stays unset and the next call runs the
    // whole block again from its first entry.
    std::call_once(registered, [] {
        TacSyntaxProvidersList& list = GetSyntaxProvidersList();
        // The rank comes from the dialect constant rather than a number repeated here, so a
        // dialect is moved in the detection order by changing its constant, not by moving its
        // line.
        list.Register(
            ProviderClass<TacUniversalSyntaxProvider>("TacUniversalSyntaxProvider", kUniversalDialect.Rank()));
        list.Register(ProviderClass<TacSQL92SyntaxProvider>("TacSQL92SyntaxProvider", kSQL92Dialect.Rank()));
        list.Register(ProviderClass<TacSQL2003SyntaxProvider>("TacSQL2003SyntaxProvider", kSQL2003Dialect.Rank()));
        list.Register(ProviderClass<TacSQL89SyntaxProvider>("TacSQL89SyntaxProvider", kSQL89Dialect.Rank()));
        list.Register(ProviderClass<TacMSSQLSyntaxProvider>("TacMSSQLSyntaxProvider", kMSSQLDialect.Rank()));
        list.Register(ProviderClass<TacPGSQLSyntaxProvider>("TacPGSQLSyntaxProvider", kPostgreSQLDialect.Rank()));
        list.Register(ProviderClass<TacSQLiteSyntaxProvider>("TacSQLiteSyntaxProvider", kSQLiteDialect.Rank()));
        list.Register(ProviderClass<TacIBSyntaxProvider>("TacIBSyntaxProvider", kIBDialect.Rank()));
        list.Register(ProviderClass<TacOracleSyntaxProvider>("TacOracleSyntaxProvider", kOracleDialect.Rank()));
        list.Register(ProviderClass<TacFirebirdSyntaxProvider>("TacFirebirdSyntaxProvider", kFirebirdDialect.Rank()));
        list.Register(ProviderClass<TacInformixSyntaxProvider>("TacInformixSyntaxProvider", kInformixDialect.Rank()));
        list.Register(ProviderClass<TacMSAccessSyntaxProvider>("TacMSAccessSyntaxProvider", kAccessDialect.Rank()));
        list.Register(ProviderClass<TacSybaseSyntaxProvider>("TacSybaseSyntaxProvider", kSybaseDialect.Rank()));
        list.Register(ProviderClass<TacDB2SyntaxProvider>("TacDB2SyntaxProvider", kDB2Dialect.Rank()));
        list.Register(ProviderClass<TacMYSQLSyntaxProvider>("TacMYSQLSyntaxProvider", kMySQLDialect.Rank()));
    });
}

} // namespace velmar
