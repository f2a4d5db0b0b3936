// The printer that quotes every name writes a name read bare in the case its server folds it to, so that the
// quoted name is the same object; where the printer cannot tell how the server folds a letter of the name (a
// letter beyond ASCII with a case mapping, on a server that does not say it folds ASCII letters alone), it writes
// the name as read, bare.
#include "ProviderFactory.h"

#include "dialects/db2/DB2SyntaxProvider.h"
#include "dialects/oracle/OracleSyntaxProvider.h"
#include "dialects/postgresql/PGSQLSyntaxProvider.h"
#include "dialects/sql89/SQL89SyntaxProvider.h"
#include "dialects/universal/UniversalSyntaxProvider.h"
#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/tree/NodeBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmar::test {
namespace {

struct FoldingCase {
    const char* Dialect;
    ProviderFactory Provider;
    const char16_t* EveryName;
};

// straße may become STRASSE or stay, été ÉTÉ or éTé: how a server folds such letters is its own. É and the
// Kelvin sign have no upper-case mapping of their own, and PostgreSQL keeps every letter beyond ASCII.
constexpr const char16_t* kText = u"SELECT straße, emp, été, Émile, \u212A FROM t";

ProviderFactory UniversalOnPostgreSQL() {
    return [] {
        auto provider = std::make_unique<TacUniversalSyntaxProvider>();
        provider->SetPreferredServer(TacUniversalSyntaxServerType::ustPostgreSQL);
        TacBaseSQLContext context;
        context.SetSyntaxProvider(provider.get());
        provider->UpdateActiveDescriptor(context);
        context.SetSyntaxProvider(nullptr);
        return std::unique_ptr<TacBaseSyntaxProvider>(std::move(provider));
    };
}

TEST(NameFoldingTest, EveryNameIsQuotedAsTheServerFoldsIt) {
    constexpr const char16_t* kUpper = u"Select straße, \"EMP\", été, \"ÉMILE\", \"\u212A\" From \"T\"";
    constexpr const char16_t* kAsciiLower = u"Select \"straße\", \"emp\", \"été\", \"Émile\", \"\u212A\" From \"t\"";
    const FoldingCase cases[] = {
        {"Oracle", MakeProvider<TacOracleSyntaxProvider>(), kUpper},
        {"DB2", MakeProvider<TacDB2SyntaxProvider>(), kUpper},
        {"SQL-89", MakeProvider<TacSQL89SyntaxProvider>(), kUpper},
        {"PostgreSQL", MakeProvider<TacPGSQLSyntaxProvider>(), kAsciiLower},
        {"Universal on PostgreSQL", UniversalOnPostgreSQL(), kAsciiLower},
    };
    for (const FoldingCase& c : cases) {
        SCOPED_TRACE(c.Dialect);
        std::unique_ptr<TacBaseSyntaxProvider> provider = c.Provider();
        TacBaseSQLContext context;
        context.SetSyntaxProvider(provider.get());
        const TastNodeHandle statement = context.ParseSelectStatement(kText);
        ASSERT_TRUE(statement);
        const std::u16string written = NodeCast<TastNode>(*statement).GetSQLText(context.QuotedPrinter());
        EXPECT_EQ(Utf16ToUtf8(written), Utf16ToUtf8(c.EveryName));
        EXPECT_TRUE(context.ParseSelectStatement(written)) << Utf16ToUtf8(written);
        context.SetSyntaxProvider(nullptr);
    }
}

} // namespace
} // namespace velmar::test
