/*
 * Keeps one static table that ties each connection caption to its protocol, its SQL dialect and
 * its connection-page options. ConnectionTypes exposes the whole table and FindConnectionType a
 * single row, both without copying. A row's MakeSyntax builds a new dialect object that the caller
 * owns, so connections do not share provider state through the table.
 */
#include "app/session/ConnectionTypes.h"

#include "dialects/access/AccessSyntaxProvider.h"
#include "dialects/interbase/IBSyntaxProvider.h"
#include "dialects/mssql/MSSQLSyntaxProvider.h"
#include "dialects/mysql/MySQLSyntaxProvider.h"
#include "dialects/oracle/OracleSyntaxProvider.h"
#include "dialects/postgresql/PGSQLSyntaxProvider.h"
#include "dialects/sqlite/SQLiteSyntaxProvider.h"
#include "dialects/sybase/SybaseSyntaxProvider.h"
#include "dialects/universal/UniversalSyntaxProvider.h"
#include "sql/WideStrings.h"

#include <algorithm>

namespace velmar {

namespace {

// Gives dialects that need no settings a common factory signature, so a row can store Make<X> in
// the same field as MakeMSSQLSyntax or MakeUniversalSyntax.
template <typename Provider>
std::unique_ptr<TacBaseSyntaxProvider> Make() {
    return std::make_unique<Provider>();
}

// The window's SQL Server dialect is set to SQL Server 2005, which switches learning the version off.
std::unique_ptr<TacBaseSyntaxProvider> MakeMSSQLSyntax() {
    // The local keeps the concrete type while the version is set; the return converts it to the
    // base pointer.
    auto provider = std::make_unique<TacMSSQLSyntaxProvider>();
    provider->SetServerVersion(TacQBServerVersionMSSQL::svMSSQL2005);
    return provider;
}

const std::vector<TConnectionType>& Table() {
    using enum TConnectionKind;
    // Built on the first call and never changed, so pointers and spans into it stay valid while
    // the program runs. Designated initializers must follow the member order of TConnectionType,
    // and a member left out takes its default. Captions are unique, but protocols are not: Access
    // and ODBC both use "ado" and differ by Kind.
    static const std::vector<TConnectionType> types = {
        {.Caption = "Access",
         .Kind = AccessFile,
         .Protocol = "ado",
         .MakeSyntax = Make<TacMSAccessSyntaxProvider>,
         .DialectName = "Microsoft Access"},
        {.Caption = "Firebird",
         .Protocol = "firebird-1.5",
         .MakeSyntax = Make<TacIBSyntaxProvider>,
         .DialectName = "Firebird",
         .Browse = {true, "File FDB (*.fdb)|*.*|All files (*.*)|*.*", "fdb"}},
        {.Caption = "Firebird-2.0",
         .Protocol = "firebird-2.0",
         .MakeSyntax = Make<TacIBSyntaxProvider>,
         .DialectName = "Firebird",
         .Browse = {true}},
        {.Caption = "Interbase",
         .Protocol = "interbase-6",
         .MakeSyntax = Make<TacIBSyntaxProvider>,
         .DialectName = "InterBase",
         .Browse = {true, "File gdb (*.gdb)|*.*|All files (*.*)|*.*", "gdb"}},
        {.Caption = "MS - SQL",
         .Protocol = "mssql",
         .MakeSyntax = MakeMSSQLSyntax,
         .DialectName = "Microsoft SQL Server"},
        {.Caption = "Mysql",
         .Protocol = "mysql-4.1",
         .MakeSyntax = Make<TacMYSQLSyntaxProvider>,
         .DialectName = "MySQL"},
        {.Caption = "ODBC",
         .Kind = Odbc,
         .Protocol = "ado",
         .MakeSyntax = MakeUniversalSyntax,
         .DialectName = "Universal",
         .Metadata = TMetadataSource::ADO},
        {.Caption = "Oracle",
         .Protocol = "oracle-9i",
         .MakeSyntax = Make<TacOracleSyntaxProvider>,
         .DialectName = "Oracle",
         .UsesCatalogue = true,
         .SchemaShown = true,
         .MetadataOfCatalogueOnly = true},
        {.Caption = "PostgreSQL",
         .Protocol = "postgresql-7",
         .MakeSyntax = Make<TacPGSQLSyntaxProvider>,
         .DialectName = "PostgreSQL",
         .UsesCatalogue = true,
         .SchemaShown = true,
         .MetadataOfCatalogueOnly = true},
        {.Caption = "SQLite",
         .Protocol = "sqlite",
         .MakeSyntax = Make<TacSQLiteSyntaxProvider>,
         .DialectName = "SQLite",
         .Browse = {true, "File db3 (*.db3)|*.*|All files (*.*)|*.*", "db3"}},
        {.Caption = "Sybase",
         .Protocol = "sybase",
         .MakeSyntax = Make<TacSybaseSyntaxProvider>,
         .DialectName = "Sybase",
         .UsesCatalogue = true},
    };
    return types;
}

} // namespace

std::span<const TConnectionType> ConnectionTypes() { return Table(); }

// The match is exact and case-sensitive: "Mysql" finds its row, while "MySQL" gives null.
const TConnectionType* FindConnectionType(std::string_view caption) {
    const auto& types = Table();
    const auto found =
        std::find_if(types.begin(), types.end(), [caption](const TConnectionType& t) { return t.Caption == caption; });
    // The row's address is returned, not a copy; a caller must test for null before using it and
    // must not free it.
    return found == types.end() ? nullptr : &*found;
}

// Serves the ODBC row and both universal providers of TMDIFormComponents, so a change to the name
// list reaches all three.
std::unique_ptr<TacBaseSyntaxProvider> MakeUniversalSyntax() {
    auto provider = std::make_unique<TacUniversalSyntaxProvider>();
    TacWideStrings functionNames;
    for (const char16_t* name : {u"Position", u"Char_Length", u"Character_Length", u"Octet_Length", u"Bit_Length",
                                 u"Extract", u"SubString", u"Upper", u"Lower", u"Convert", u"Translate", u"Trim",
                                 u"Current_Time", u"Current_Timestamp", u"NullIf", u"Coalesce"})
        functionNames.Add(name);
    // The provider receives the complete list in one call, before anyone else can see it.
    provider->SetBuiltinFunctionNames(functionNames);
    return provider;
}

} // namespace velmar
