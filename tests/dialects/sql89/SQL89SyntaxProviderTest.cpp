/*
 * Fixes what the SQL-89 provider answers and how it behaves inside a context. Its name lists are
 * compared with those of a plain base provider, so they follow the base if that changes. Another
 * test alters the case rule through stored properties and watches both the notification and what
 * is written back. The last one parses and writes whole statements, where the lack of join syntax
 * becomes visible.
 */
#include "SQL89Trees.h"
#include "sql/StandIn.h"

#include "rtl/Exception.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLError.h"
#include "sql/WideStrings.h"
#include "sql/engine/Dialect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// Takes the list method as a member pointer, so one helper serves all the lists; if the method is
// virtual, the provider's own override is the one called. The result is copied into a vector,
// which can be compared as a whole.
std::vector<std::u16string> Listed(void (TacBaseSyntaxProvider::*list)(TacWideStrings&) const,
                                   const TacBaseSyntaxProvider& provider) {
    TacWideStrings texts;
    (provider.*list)(texts);
    std::vector<std::u16string> names;
    for (int i = 0; i < texts.GetCount(); ++i) names.push_back(texts.Get(i));
    return names;
}

TEST(SQL89SyntaxProviderTest, AnswersOfTheDialect) {
    const TacSQL89SyntaxProvider provider;
    EXPECT_EQ(provider.GetDescription(), u"ANSI SQL89");
    EXPECT_EQ(provider.ClassName(), "TacSQL89SyntaxProvider");
    EXPECT_FALSE(provider.SupportsJoinSyntax());
    EXPECT_FALSE(provider.SupportsCrossJoin());
    EXPECT_TRUE(provider.SupportsSchemas());
    EXPECT_EQ(provider.GetIdentCaseSens(), TacIdentCaseSensitivity::icsSensitiveUpperCase);
    EXPECT_EQ(provider.GetOpeningQuote(), u"\"");
    EXPECT_EQ(provider.GetClosingQuote(), u"\"");
    EXPECT_EQ(provider.DetectServer(StandIn<TacBaseMetadataProvider>()), 3);
    EXPECT_EQ(provider.GetPropertiesFormClass(StandIn<TacQueryBuilderControlOwner>()), nullptr);
    ASSERT_NE(provider.GetDialect(), nullptr);
    EXPECT_EQ(provider.GetDialect()->Name(), "sql89");

    // The lists of the base: no built-in functions, the base aggregates and operators.
    const TacBaseSyntaxProvider base;
    EXPECT_TRUE(Listed(&TacBaseSyntaxProvider::GetBuiltinFunctionNames, provider).empty());
    for (auto list :
         {&TacBaseSyntaxProvider::GetStarAggregateNames, &TacBaseSyntaxProvider::GetNonDistinctAggregateNames,
          &TacBaseSyntaxProvider::GetDistinctAggregateNames, &TacBaseSyntaxProvider::GetComparisonOperators,
          &TacBaseSyntaxProvider::GetSetOperators})
        EXPECT_EQ(Listed(list, provider), Listed(list, base));
}

TEST(SQL89SyntaxProviderTest, OnlyCharacterAndBinaryTypesCarryALength) {
    const TacSQL89SyntaxProvider provider;
    // The question is put in the negative, so false means that the type may carry a length. Case
    // doesn't matter: "Character" and "VARBINARY" are recognised too.
    for (const char16_t* type : {u"CHAR", u"Character", u"nchar", u"national char", u"National Character", u"varchar",
                                 u"char varying", u"character varying", u"nvarchar", u"national char varying",
                                 u"national character varying", u"binary", u"VARBINARY"})
        EXPECT_FALSE(provider.HasNoLength(type)) << Utf16ToUtf8(type);
    // The whole text has to match: "char " with its trailing blank and "varchar2" are not taken
    // for character types, and neither is an empty name.
    for (const char16_t* type : {u"int", u"decimal", u"", u"char ", u"varchar2"})
        EXPECT_TRUE(provider.HasNoLength(type)) << Utf16ToUtf8(type);
}

TEST(SQL89SyntaxProviderTest, PublishesTheCaseRule) {
    TacSQL89SyntaxProvider provider;
    // A rule still at its default is not written; once it is changed below, it appears as a stored
    // property.
    EXPECT_TRUE(provider.WriteProperties().empty());
    int changes = 0;
    provider.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    provider.ReadProperties({{"IdentCaseSens", "icsNonSensitive", {}}});
    EXPECT_EQ(provider.GetIdentCaseSens(), TacIdentCaseSensitivity::icsNonSensitive);
    // Reading the one changed property must notify the handler exactly once.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(provider.WriteProperties(), (TacStoredProperties{{"IdentCaseSens", "icsNonSensitive", {}}}));
    // A property that the provider doesn't have raises an error instead of being skipped.
    EXPECT_THROW(provider.ReadProperties({{"UseInformationSchema", "True", {}}}), EReadError);
}

// The context reads through the dialect: a JOIN is no keyword, and a name that needs quotes keeps them.
TEST(SQL89SyntaxProviderTest, TheContextReadsAndWritesThroughTheDialect) {
    SQL89Trees trees;
    // With JOIN an ordinary word here, the text after t1 doesn't fit the grammar, and the context
    // reports that by throwing.
    EXPECT_THROW(trees.Context.ParseSelectStatement(u"SELECT a FROM t1 JOIN t2 ON t1.id = t2.id"), EacSQLError);
    const TastNodeHandle statement =
        trees.Context.ParseSelectStatement(u"select \"odd name\", row-count from t1, t2 where t1.id = t2.id");
    ASSERT_TRUE(statement);
    TSQLBuilderFast builder;
    // Keywords are written capitalised, while the names keep the case in which they were typed.
    EXPECT_EQ(NodeCast<TastNode>(*statement).GetSQLText(builder),
              u"Select \"odd name\", row-count From t1, t2 Where t1.id = t2.id");
}

} // namespace
} // namespace velmar::test
