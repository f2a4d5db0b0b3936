// A bare JOIN and INNER JOIN make the same node, which keeps whether INNER was written: a dialect that does not
// ask for the word writes it only where the text had it. Every dialect whose grammar reads a bare JOIN.
#include "DialectTrees.h"
#include "ProviderFactory.h"

#include "dialects/access/AccessSyntaxProvider.h"
#include "dialects/db2/DB2SyntaxProvider.h"
#include "dialects/firebird/FirebirdSyntaxProvider.h"
#include "dialects/informix/InformixSyntaxProvider.h"
#include "dialects/interbase/IBSyntaxProvider.h"
#include "dialects/mssql/MSSQLSyntaxProvider.h"
#include "dialects/mysql/MySQLSyntaxProvider.h"
#include "dialects/oracle/OracleSyntaxProvider.h"
#include "dialects/postgresql/PGSQLSyntaxProvider.h"
#include "dialects/sql2003/SQL2003SyntaxProvider.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "dialects/sqlite/SQLiteSyntaxProvider.h"
#include "dialects/sybase/SybaseSyntaxProvider.h"
#include "dialects/universal/UniversalSyntaxProvider.h"
#include "sql/SQLBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmar::test {
namespace {

struct JoinCase {
    const char* Dialect;
    // A factory, not a provider: the test calls it once per case, so no provider is shared between
    // dialects.
    ProviderFactory Provider;
    // How the dialect writes a bare JOIN: as written, or with the INNER its server asks for.
    const char16_t* BareWritten;
};

// Reads the text, puts the shape of its tree in shape and returns the text written from that same
// tree. When nothing was parsed it returns an empty text and leaves shape as it was, so the
// caller's comparison fails without a null node being dereferenced.
std::u16string Written(TacBaseSQLContext& context, const std::u16string& text, std::string& shape) {
    const TastNodeHandle statement = context.ParseSelectStatement(text);
    if (!statement) return {};
    shape = NodeShape(*statement);
    TSQLBuilderFast builder;
    return NodeCast<TastNode>(*statement).GetSQLText(builder);
}

TEST(JoinInnerWordTest, InnerIsWrittenWhereItWasWritten) {
    // MySQL, for example, must write the bare join as "Select * From a Join b On a.x = b.x", while
    // DB2 must turn the same input into "a Inner Join b".
    const JoinCase cases[] = {
        {"Access", MakeProvider<TacMSAccessSyntaxProvider>(), u"Inner Join"},
        {"DB2", MakeProvider<TacDB2SyntaxProvider>(), u"Inner Join"},
        {"Firebird", MakeProvider<TacFirebirdSyntaxProvider>(), u"Join"},
        {"Informix", MakeProvider<TacInformixSyntaxProvider>(), u"Inner Join"},
        {"InterBase", MakeProvider<TacIBSyntaxProvider>(), u"Join"},
        {"SQL Server", MakeProvider<TacMSSQLSyntaxProvider>(), u"Join"},
        {"MySQL", MakeProvider<TacMYSQLSyntaxProvider>(), u"Join"},
        {"Oracle", MakeProvider<TacOracleSyntaxProvider>(), u"Inner Join"},
        {"PostgreSQL", MakeProvider<TacPGSQLSyntaxProvider>(), u"Inner Join"},
        {"SQL:2003", MakeProvider<TacSQL2003SyntaxProvider>(), u"Inner Join"},
        {"SQL-92", MakeProvider<TacSQL92SyntaxProvider>(), u"Inner Join"},
        {"SQLite", MakeProvider<TacSQLiteSyntaxProvider>(), u"Inner Join"},
        {"Sybase", MakeProvider<TacSybaseSyntaxProvider>(), u"Inner Join"},
        {"Universal", MakeProvider<TacUniversalSyntaxProvider>(), u"Inner Join"},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.Dialect);
        // Declared before the context, which is given a raw pointer to it, so the provider is
        // destroyed after the context.
        std::unique_ptr<TacBaseSyntaxProvider> provider = c.Provider();
        TacBaseSQLContext context;
        context.SetSyntaxProvider(provider.get());
        std::string shape;
        EXPECT_EQ(Utf16ToUtf8(Written(context, u"SELECT * FROM a JOIN b ON a.x = b.x", shape)),
                  "Select * From a " + Utf16ToUtf8(c.BareWritten) + " b On a.x = b.x");
        // Holds for the dialects that add INNER as well: the node records what was read, not what
        // will be written.
        EXPECT_NE(shape.find("JoinKindInner[no INNER]"), std::string::npos) << shape;
        EXPECT_EQ(Utf16ToUtf8(Written(context, u"SELECT * FROM a INNER JOIN b ON a.x = b.x", shape)),
                  "Select * From a Inner Join b On a.x = b.x");
        // The second call has replaced shape. Had it parsed nothing, the first statement's "no
        // INNER" would still be there and this check would fail too.
        EXPECT_EQ(shape.find("no INNER"), std::string::npos) << shape;
        // Takes the provider off the context while both are still alive, so the context's
        // destructor runs with no provider set.
        context.SetSyntaxProvider(nullptr);
    }
}

} // namespace
} // namespace velmar::test
