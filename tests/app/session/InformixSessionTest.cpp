// Informix has no connection type of its own: a server is reached through ODBC, whose dialect stays the
// universal one; the Informix dialect is met only through detection.
#include "app/session/ConnectionTypes.h"

#include "dialects/universal/UniversalSyntaxProvider.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmar {
namespace {

TEST(InformixSessionTest, NoConnectionTypeInstallsTheInformixDialect) {
    for (const TConnectionType& type : ConnectionTypes()) {
        const std::unique_ptr<TacBaseSyntaxProvider> syntax = type.MakeSyntax();
        EXPECT_NE(syntax->ClassName(), "TacInformixSyntaxProvider") << type.Caption;
        EXPECT_NE(type.DialectName, "Informix") << type.Caption;
    }
}

TEST(InformixSessionTest, ODBCKeepsTheUniversalDialect) {
    const TConnectionType* type = FindConnectionType("ODBC");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->DialectName, "Universal");
    const std::unique_ptr<TacBaseSyntaxProvider> syntax = type->MakeSyntax();
    EXPECT_NE(dynamic_cast<TacUniversalSyntaxProvider*>(syntax.get()), nullptr);
    EXPECT_EQ(syntax->ClassName(), "TacUniversalSyntaxProvider");
}

} // namespace
} // namespace velmar
