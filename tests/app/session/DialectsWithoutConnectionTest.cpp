// Informix and DB2 have no connection type of their own: such a server is reached through ODBC, whose dialect
// stays the universal one; those dialects are met only through detection.
#include "app/session/ConnectionTypes.h"

#include "dialects/universal/UniversalSyntaxProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace velmar {
namespace {

struct DialectWithoutConnection {
    std::string_view ProviderClass;
    // A word any name of the dialect holds.
    std::string_view NameWord;
};

constexpr DialectWithoutConnection kDialectsWithoutConnection[] = {
    {"TacInformixSyntaxProvider", "Informix"},
    {"TacDB2SyntaxProvider", "DB2"},
};

TEST(DialectsWithoutConnectionTest, NoConnectionTypeInstallsThem) {
    for (const TConnectionType& type : ConnectionTypes()) {
        const std::unique_ptr<TacBaseSyntaxProvider> syntax = type.MakeSyntax();
        for (const DialectWithoutConnection& dialect : kDialectsWithoutConnection) {
            EXPECT_NE(syntax->ClassName(), dialect.ProviderClass) << type.Caption;
            EXPECT_EQ(type.DialectName.find(dialect.NameWord), std::string_view::npos) << type.Caption;
        }
    }
}

TEST(DialectsWithoutConnectionTest, ODBCKeepsTheUniversalDialect) {
    const TConnectionType* type = FindConnectionType("ODBC");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->DialectName, "Universal");
    const std::unique_ptr<TacBaseSyntaxProvider> syntax = type->MakeSyntax();
    EXPECT_NE(dynamic_cast<TacUniversalSyntaxProvider*>(syntax.get()), nullptr);
    EXPECT_EQ(syntax->ClassName(), "TacUniversalSyntaxProvider");
}

} // namespace
} // namespace velmar
