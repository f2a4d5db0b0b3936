// The DB2 provider's answers, its extenders, its dialog, and its catalogue operations over a recorded connection.
#include "dialects/ProviderLists.h"
#include "dialects/RecordedProviderFixture.h"

#include "dialects/db2/DB2Extenders.h"
#include "dialects/db2/DB2SyntaxProvider.h"
#include "querybuilder/ModelFixture.h"
#include "querybuilder/UnionSubQuery.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

using ProviderFixture = RecordedProviderFixture<TacDB2SyntaxProvider>;

TEST(DB2SyntaxProviderTest, AnswersOfTheDialect) {
    const TacDB2SyntaxProvider provider;
    EXPECT_EQ(provider.ClassName(), "TacDB2SyntaxProvider");
    EXPECT_EQ(provider.GetDescription(), u"IBM DB2");
    EXPECT_EQ(provider.GetIdentCaseSens(), TacIdentCaseSensitivity::icsSensitiveUpperCase);
    EXPECT_TRUE(provider.DetectServerVersion());
    EXPECT_FALSE(provider.DenyIntoClause());
    EXPECT_TRUE(provider.SupportsCommonTableExpressions());
    EXPECT_TRUE(provider.SupportsNullsOrdering());
    EXPECT_TRUE(provider.RequiresFromClause());
    EXPECT_TRUE(provider.SupportsDatabases());
    EXPECT_TRUE(provider.SupportsSchemas());
    EXPECT_EQ(provider.GetDummyRowSource(), u"(SELECT NULL FROM SYSIBM.SYSDUMMY1)");
    EXPECT_EQ(provider.WrapTableFunction(u"f(1, 'a')"), u"TABLE(f(1, 'a'))");
    EXPECT_EQ(provider.GetFieldsProbeSQL(u"", u"s.t"), u"select * from s.t a where 0<>0 fetch first row only");
    EXPECT_EQ(provider.GetFieldsProbeSQL(u"a, b", u"t"), u"select a, b from t a where 0<>0 fetch first row only");
}

// Only the character and graphic string types show a length; the whole name is compared, in any case.
TEST(DB2SyntaxProviderTest, OnlyTheStringTypesHaveALength) {
    const TacDB2SyntaxProvider provider;
    for (const char16_t* type : {u"char", u"CHARACTER", u"VARCHAR", u"Graphic", u"vargraphic"})
        EXPECT_FALSE(provider.HasNoLength(type)) << Utf16ToUtf8(type);
    for (const char16_t* type : {u"clob", u"long varchar", u"vargraphic2", u"varchar(10)", u"integer", u""})
        EXPECT_TRUE(provider.HasNoLength(type)) << Utf16ToUtf8(type);
}

// Each list replaces what the list held before.
TEST(DB2SyntaxProviderTest, ListsItsAggregatesAndSetOperators) {
    const TacDB2SyntaxProvider provider;
    using Names = std::vector<std::u16string>;
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetStarAggregateNames, provider), (Names{u"Count", u"Count_Big"}));
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetNonDistinctAggregateNames, provider), (Names{u"Grouping"}));
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetDistinctAggregateNames, provider),
              (Names{u"Avg", u"Count", u"Count_Big", u"Max", u"Min", u"StdDev", u"StdDev_Samp", u"Sum", u"Var",
                     u"Var_Pop", u"Variance", u"Var_Samp", u"Variance_Samp"}));
    EXPECT_EQ(Listed(&TacBaseSyntaxProvider::GetSetOperators, provider),
              (Names{u"Union", u"Union All", u"Except", u"Except All", u"Intersect", u"Intersect All"}));
}

// Each of the five node classes, and a class below one of them, gets its DB2 extender; other classes get none.
TEST(DB2SyntaxProviderTest, RegistersTheFiveExtenders) {
    const TacDB2SyntaxProvider provider;
    const struct {
        const TastNodeClass& Node;
        const TastNodeClass* Extender;
    } cases[] = {
        {TSQLSubQuerySelectExpression::StaticClass(), &db2::TDB2SubQuerySelectExpressionExtender::StaticClass()},
        {TSQLSelectStatement::StaticClass(), &db2::TDB2SQLSelectStatementExtender::StaticClass()},
        {TSQLFromObject::StaticClass(), &db2::TDB2SQLFromObjectExtender::StaticClass()},
        {TSQLFromQuery::StaticClass(), &db2::TDB2SQLFromQueryExtender::StaticClass()},
        {TSQLFromFunction::StaticClass(), &db2::TDB2SQLFromFunctionExtender::StaticClass()},
        {TSQLFromBuiltInFunction::StaticClass(), &db2::TDB2SQLFromFunctionExtender::StaticClass()},
        {TSQLSubSelectStatement::StaticClass(), nullptr},
        {TSQLFromSource::StaticClass(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Node.Name);
        EXPECT_EQ(provider.FindExtenderClass(c.Node, true), c.Extender);
    }
}

class DB2PropertiesForms : public BuilderTest {};

// The dialog is found by its name in the registry, which the program fills; a union sub-query gets it, the query
// as a whole does not.
TEST_F(DB2PropertiesForms, AUnionSubQueryGetsTheDB2Dialog) {
    const TacDB2SyntaxProvider provider;
    Load(u"SELECT a FROM t");
    TacQueryBuilderControlOwner& block = builder.Query().GetUnionSubQuery(0);
    EXPECT_EQ(provider.GetPropertiesFormClass(block), nullptr);
    TacPropertiesFormRegistry::Register(
        kQueryPropsDb2Form,
        [](TacQueryBuilderControlOwner& object) { return dynamic_cast<TacUnionSubQuery*>(&object) != nullptr; },
        [](TacQueryBuilderControlOwner&) -> std::unique_ptr<TacQBPropertiesForm> { return nullptr; });
    EXPECT_NE(provider.GetPropertiesFormClass(block), nullptr);
    EXPECT_EQ(provider.GetPropertiesFormClass(builder.Query()), nullptr);
    TacPropertiesFormRegistry::Unregister(kQueryPropsDb2Form);
}

// DB2 answers the probe from its dummy table for certain; a server that fails it is not DB2; without SQL the
// provider cannot tell. No server version is asked or learnt.
TEST(DB2SyntaxProviderTest, DetectsAServerThatRunsTheProbe) {
    const std::vector<DetectionCase> cases = {
        {"the probe runs",
         true,
         {{u"select USER as USER_NAME from SYSIBM.SYSDUMMY1", {{"USER_NAME", ftString}}, {{"DB2INST1"}}}},
         2},
        {"the probe fails", true, {}, 0},
        {"no SQL", false, {}, 3},
    };
    ExpectDetection<ProviderFixture>(cases, u"version");
}

// Where the catalogue cannot be read, each operation sends nothing and falls back to the base, which asks the
// metadata provider; the recorded one loads nothing by itself and says so.
TEST(DB2SyntaxProviderTest, WithoutSQLEachOperationFallsBackToTheBase) {
    for (const MetadataOperation& operation : MetadataOperations(false)) {
        SCOPED_TRACE(operation.Name);
        ProviderFixture f;
        f.Connection.CanRun = false;
        try {
            operation.Run(f.Syntax, f.Context, f.Container);
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Automatic loading of metadata is not supported by this metadata provider");
        }
        EXPECT_TRUE(f.Connection.Sent.empty());
    }
}

} // namespace
} // namespace velmar::test
