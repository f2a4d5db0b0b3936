// The Oracle connection type: no Oracle client library exists here, so the connection fails with the driver's
// message and installs nothing; what it would install is checked on its own.
#include "app/session/ConnectionTypes.h"
#include "app/session/DatabaseSession.h"

#include "dialects/oracle/OracleSyntaxProvider.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmar {
namespace {

// The window's Oracle dialect has nothing set in its form data: it learns the version at the first metadata
// operation, and nothing of it is stored.
TEST(OracleSessionTest, TheConnectionTypeInstallsTheOracleDialectLearningItsVersion) {
    const TConnectionType* type = FindConnectionType("Oracle");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->DialectName, "Oracle");
    const std::unique_ptr<TacBaseSyntaxProvider> syntax = type->MakeSyntax();
    auto* provider = dynamic_cast<TacOracleSyntaxProvider*>(syntax.get());
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->ServerVersion(), TacQBServerVersionOracle::svOracle11);
    EXPECT_TRUE(provider->DetectServerVersion());
    EXPECT_TRUE(provider->WriteProperties().empty());
}

TEST(OracleSessionTest, TheConnectionFailsWithTheDriversMessageAndInstallsNothing) {
    TDatabaseSession session;
    const std::string before = session.QueryBuilder().SyntaxProvider()->ClassName();
    TConnectionSettings settings;
    settings.Type = "Oracle";
    settings.Host = "localhost";
    settings.Database = "XE";
    settings.Port = "1521";
    settings.User = "hr";
    try {
        session.Connect(settings);
        ADD_FAILURE() << "connected without an Oracle client library";
    } catch (const Exception& error) {
        EXPECT_NE(error.Message().find("Oracle client library"), std::string::npos) << error.Message();
    }
    EXPECT_FALSE(session.Connected());
    EXPECT_EQ(session.Type(), nullptr);
    EXPECT_EQ(session.QueryBuilder().SyntaxProvider()->ClassName(), before);
    EXPECT_EQ(dynamic_cast<TacOracleSyntaxProvider*>(session.QueryBuilder().SyntaxProvider()), nullptr);
}

} // namespace
} // namespace velmar
