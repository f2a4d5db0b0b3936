// Where a provider denies SELECT ... INTO, its grammar reads no INTO target, whatever the dialect; the same text
// is read where INTO is allowed.
#include "ProviderFactory.h"

#include "dialects/access/AccessSyntaxProvider.h"
#include "dialects/mssql/MSSQLSyntaxProvider.h"
#include "dialects/mysql/MySQLSyntaxProvider.h"
#include "dialects/postgresql/PGSQLSyntaxProvider.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmar::test {
namespace {

// Holds a factory instead of a provider, so each case starts with a provider of its own on which
// no earlier case has set the deny flag.
struct IntoCase {
    const char* Dialect;
    ProviderFactory Provider;
    const char16_t* Into;
};

TEST(DenyIntoClauseTest, ADeniedIntoIsRefusedAndAnAllowedOneRead) {
    const IntoCase cases[] = {
        {"SQL Server", MakeProvider<TacMSSQLSyntaxProvider>(), u"select a into b from t"},
        {"PostgreSQL", MakeProvider<TacPGSQLSyntaxProvider>(), u"select a into b from t"},
        {"MySQL", MakeProvider<TacMYSQLSyntaxProvider>(), u"select a into outfile 'a.txt' from t"},
        {"MySQL", MakeProvider<TacMYSQLSyntaxProvider>(), u"select a into dumpfile 'a.bin' from t"},
        {"Access", MakeProvider<TacMSAccessSyntaxProvider>(), u"select a into b from t"},
    };
    for (const IntoCase& c : cases) {
        SCOPED_TRACE(std::string(c.Dialect) + ": " + Utf16ToUtf8(c.Into));
        std::unique_ptr<TacBaseSyntaxProvider> provider = c.Provider();
        TacBaseSQLContext context;
        context.SetSyntaxProvider(provider.get());
        EXPECT_NE(context.ParseSelectStatement(c.Into), nullptr);
        // The flag changes while the provider is attached to a context that has just read the same
        // text. The next parse must already obey it, without attaching the provider again.
        provider->SetDenyIntoClause(true);
        EXPECT_THROW(context.ParseSelectStatement(c.Into), Exception);
        // A plain SELECT must still be read after the throw, which shows that the refusal comes
        // from the INTO clause and leaves the context usable.
        EXPECT_NE(context.ParseSelectStatement(u"select a from t"), nullptr);
        // The context was given a raw pointer, while the unique_ptr owns the provider, so the two
        // are parted before either is destroyed.
        context.SetSyntaxProvider(nullptr);
    }
}

} // namespace
} // namespace velmar::test
