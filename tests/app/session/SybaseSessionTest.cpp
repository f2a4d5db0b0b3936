// The Sybase connection type: without a server here, what it installs is checked on its own.
#include "app/session/ConnectionTypes.h"

#include "dialects/sybase/SybaseSyntaxProvider.h"
#include "sql/SQLContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmar {
namespace {

// The Sybase dialect at its defaults, as the window's form data has it: ASA until the connection tells, so
// nothing is kept with the form; the dialect reads what the universal stand-in could not.
TEST(SybaseSessionTest, TheConnectionTypeInstallsTheSybaseDialectAtItsDefaults) {
    const TConnectionType* type = FindConnectionType("Sybase");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->DialectName, "Sybase");
    EXPECT_TRUE(type->UsesCatalogue);
    const std::unique_ptr<TacBaseSyntaxProvider> syntax = type->MakeSyntax();
    auto* provider = dynamic_cast<TacSybaseSyntaxProvider*>(syntax.get());
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->ServerVersion(), TacQBServerVersionSybase::svSybaseASA);
    EXPECT_TRUE(provider->DetectServerVersion());
    EXPECT_TRUE(provider->WriteProperties().empty());

    TacBaseSQLContext context;
    context.SetSyntaxProvider(provider);
    EXPECT_NO_THROW(context.ParseSelectStatement(u"select top 5 a from t, u where t.a *= u.a"));
    EXPECT_NO_THROW(context.ParseSelectStatement(u"select first a from t"));
    context.SetSyntaxProvider(nullptr);
}

} // namespace
} // namespace velmar
