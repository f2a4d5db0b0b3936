/*
 * Checks what a Firebird syntax provider answers without a running server: its fixed traits, its
 * name lists, and the result of server detection against a test metadata provider. The server
 * version is the state that matters here. Set on the provider, it decides which features are
 * offered and, once the provider is attached to a context, what that context's parser reads. It
 * can also be set through a published property or copied by Assign, and a change of it is reported
 * through OnChange. Each test makes its own providers, so no version carries over from one to the
 * next.
 */
#include "dialects/ProviderLists.h"

#include "dialects/firebird/FirebirdSyntaxProvider.h"
#include "dialects/interbase/IBSyntaxProvider.h"
#include "rtl/Exception.h"
#include "sql/SQLContext.h"
#include "sql/TestMetadataProvider.h"
#include "sql/engine/Dialect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

using Version = TacFirebirdSyntaxProvider::TacFirebirdServerVersion;

TEST(FirebirdSyntaxProviderTest, AnswersOfTheDialect) {
    const TacFirebirdSyntaxProvider provider;
    EXPECT_EQ(provider.GetDescription(), u"Firebird");
    EXPECT_EQ(provider.GetDialect()->Name(), "firebird");
    EXPECT_EQ(provider.ServerVersion(), Version::svFirebird2);
    EXPECT_EQ(provider.GetIdentCaseSens(), TacIdentCaseSensitivity::icsSensitiveUpperCase);
    EXPECT_FALSE(provider.SupportsCrossJoin());
    EXPECT_TRUE(provider.SpareCapability40());
    EXPECT_FALSE(provider.AllowsUnionBrackets());
    EXPECT_TRUE(provider.SupportsCommonTableExpressions());
    EXPECT_TRUE(provider.AllowsUnionSubQueriesInSubQuery());
    EXPECT_FALSE(provider.AllowsUnionBracketsInSubQuery());
    EXPECT_FALSE(provider.SupportsDatabases());
    EXPECT_FALSE(provider.SupportsSchemas());
    EXPECT_FALSE(provider.WritesEmptyFunctionParens());
    EXPECT_FALSE(provider.RequiresInnerKeyword());
    // An empty column list becomes "*", a given one is taken over as it stands. The condition 0<>0
    // is never true, so the probe yields the columns without any row.
    EXPECT_EQ(provider.GetFieldsProbeSQL(u"", u"T"), u"select first 1 * from T a where 0<>0");
    EXPECT_EQ(provider.GetFieldsProbeSQL(u"a, b", u"T"), u"select first 1 a, b from T a where 0<>0");
    EXPECT_TRUE(provider.HasNoLength(u"blob"));
    EXPECT_FALSE(provider.HasNoLength(u"National Character"));
}

// What each server version lets the builder offer, and whether the parser it configures reads a derived table.
struct VersionCase {
    Version ServerVersion;
    // The text form of the version in the published property, expected from Get and accepted by
    // Set.
    const char* Stored;
    bool DerivedTables;
    // Begins one version earlier than derived tables: Firebird 1.5 has this true and DerivedTables
    // false, so the two cannot share one version check.
    bool NullsOrdering;
};

TEST(FirebirdSyntaxProviderTest, EachServerVersionOffersWhatItReads) {
    const VersionCase cases[] = {
        {Version::svFirebird1, "svFirebird1", false, false},
        {Version::svFirebird1_5, "svFirebird1_5", false, true},
        {Version::svFirebird2, "svFirebird2", true, true},
        {Version::svFirebird2_5, "svFirebird2_5", true, true},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.Stored);
        TacFirebirdSyntaxProvider provider;
        provider.SetServerVersion(c.ServerVersion);
        EXPECT_EQ(provider.AllowsDerivedTables(), c.DerivedTables);
        EXPECT_EQ(provider.AllowsDerivedTablesInSubQuery(), c.DerivedTables);
        EXPECT_EQ(provider.SupportsNullsOrdering(), c.NullsOrdering);
        EXPECT_TRUE(provider.SupportsCommonTableExpressions());
        std::vector<TacPublishedProperty> properties = provider.PublishedProperties();
        ASSERT_EQ(properties.size(), 1u);
        EXPECT_EQ(properties[0].Name, "ServerVersion");
        EXPECT_EQ(properties[0].Get(), c.Stored);
        // No row equals the property's default, not even svFirebird2, the version a new provider
        // starts with. Code that leaves out properties at their default would thus still write the
        // version in all four cases.
        EXPECT_NE(properties[0].DefaultValue, c.Stored);
        TacBaseSQLContext context;
        context.SetSyntaxProvider(&provider);
        // Stays true unless the parse throws. For Firebird 1 and 1.5 the sub-query in FROM must
        // throw, which turns it false and matches DerivedTables; this ties the offered feature to
        // what the parser really reads.
        bool read = true;
        try {
            context.ParseSelectStatement(u"select x.a from (select a from t) x");
        } catch (const Exception&) {
            read = false;
        }
        EXPECT_EQ(read, c.DerivedTables);
        context.SetSyntaxProvider(nullptr);

        // A new provider starts at Firebird 2, so in the other three rows the expected version can
        // only have come from the stored text. The entry taken from the property list writes into
        // the provider itself.
        TacFirebirdSyntaxProvider restored;
        restored.PublishedProperties()[0].Set(c.Stored);
        EXPECT_EQ(restored.ServerVersion(), c.ServerVersion);
    }
}

TEST(FirebirdSyntaxProviderTest, OnlyAChangedVersionNotifiesAndAssignCopiesItFromFirebirdOnly) {
    TacFirebirdSyntaxProvider provider;
    int changes = 0;
    provider.OnChange = [&changes](TacUpdatablePersistent*) { ++changes; };
    // Firebird 2 is already the version of a new provider, so setting it again must not notify.
    provider.SetServerVersion(Version::svFirebird2);
    EXPECT_EQ(changes, 0);
    provider.SetServerVersion(Version::svFirebird1);
    EXPECT_EQ(changes, 1);

    TacIBSyntaxProvider interbase;
    interbase.SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
    // The InterBase provider has no Firebird version to give. The shared identifier setting is
    // copied, while the version stays at the Firebird 1 set above.
    provider.Assign(interbase);
    EXPECT_EQ(provider.GetIdentCaseSens(), TacIdentCaseSensitivity::icsNonSensitive);
    EXPECT_EQ(provider.ServerVersion(), Version::svFirebird1);

    TacFirebirdSyntaxProvider other;
    other.SetServerVersion(Version::svFirebird2_5);
    // Starts the count again, so that whatever the InterBase assignment reported does not count
    // towards the next expectation.
    changes = 0;
    provider.Assign(other);
    EXPECT_EQ(provider.ServerVersion(), Version::svFirebird2_5);
    // Both the version and the identifier setting differ between the two providers at this point,
    // yet the whole assignment is to notify once.
    EXPECT_EQ(changes, 1);
}

TEST(FirebirdSyntaxProviderTest, ListsItsAggregatesOperatorsAndFunctions) {
    const TacFirebirdSyntaxProvider provider;
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetStarAggregateNames, provider), (std::vector<std::u16string>{u"Count"}));
    EXPECT_TRUE(Listed(&TacBaseSyntaxProvider::GetNonDistinctAggregateNames, provider).empty());
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetDistinctAggregateNames, provider),
              (std::vector<std::u16string>{u"Avg", u"Count", u"Max", u"Min", u"Sum"}));
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetComparisonOperators, provider),
              (std::vector<std::u16string>{u"=", u"<", u">", u"<=", u">=", u"!<", u"!>", u"<>", u"!="}));
    // The function names are added after what the list held.
    const std::vector<std::u16string> functions = Listed(&TacBaseSyntaxProvider::GetBuiltinFunctionNames, provider);
    // One entry that was there before plus 54 function names, at indexes 1 to 54. A function added
    // to the provider changes this size and, if it sorts before Gen_UUID, the index checked below.
    // The four lists above come back without the "left over" entry.
    ASSERT_EQ(functions.size(), 55u);
    EXPECT_EQ(functions[0], u"left over");
    EXPECT_EQ(functions[1], u"Abs");
    EXPECT_EQ(functions[25], u"Gen_UUID");
    EXPECT_EQ(functions.back(), u"Trunc");
}

// Without SQL the provider cannot tell; a server whose RDB$RELATIONS does not open is not one of the family
// (the engine tests show the answers of a Firebird server).
TEST(FirebirdSyntaxProviderTest, DetectsByTheProbe) {
    const TacFirebirdSyntaxProvider provider;
    TestMetadataProvider server;
    EXPECT_EQ(provider.DetectServer(server), 0);
    // The same two objects are asked again, so this switch alone moves the answer from 0 to 3.
    server.CanRun = false;
    EXPECT_EQ(provider.DetectServer(server), 3);
}

} // namespace
} // namespace velmar::test
