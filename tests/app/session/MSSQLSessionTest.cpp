// The MS - SQL connection type: without a server here, what it installs is checked on its own.
#include "app/session/ConnectionTypes.h"

#include "dialects/mssql/MSSQLSyntaxProvider.h"
#include "sql/SQLContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmar {
namespace {

// The SQL Server dialect set to SQL Server 2005, as the window's form data has it: the version is not learnt
// from the connection, so it is kept with the form; the dialect reads what the universal stand-in could not.
TEST(MSSQLSessionTest, TheConnectionTypeInstallsTheSQLServerDialectForSQLServer2005) {
    const TConnectionType* type = FindConnectionType("MS - SQL");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->DialectName, "Microsoft SQL Server");
    const std::unique_ptr<TacBaseSyntaxProvider> syntax = type->MakeSyntax();
    auto* provider = dynamic_cast<TacMSSQLSyntaxProvider*>(syntax.get());
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->ServerVersion(), TacQBServerVersionMSSQL::svMSSQL2005);
    EXPECT_FALSE(provider->DetectServerVersion());
    EXPECT_EQ(provider->WriteProperties(),
              (TacStoredProperties{{"ServerVersion", "svMSSQL2005", {}}, {"DetectServerVersion", "False", {}}}));

    TacBaseSQLContext context;
    context.SetSyntaxProvider(provider);
    EXPECT_NO_THROW(context.ParseSelectStatement(
        u"select top 5 percent [a b] into #t from t with (nolock) order by 1 compute sum([a b])"));
    context.SetSyntaxProvider(nullptr);
}

} // namespace
} // namespace velmar
