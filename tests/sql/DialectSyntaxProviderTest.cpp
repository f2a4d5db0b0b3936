#include "dialects/auto/AutoSyntaxProvider.h"
#include "dialects/auto/SyntaxProviderRegistration.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvidersList.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace velmar::test {
namespace {

// A parse entry, a text every dialect reads alike on it, and whether a node is the one that entry's builder
// makes of it.
struct EntryCase {
    const char* Entry;
    std::function<TastNodeHandle(TacBaseSQLContext&)> Parse;
    std::function<bool(const TastNodeBase&)> IsEntryNode;
};

template <class Node>
bool Is(const TastNodeBase& node) {
    return NodeAs<Node>(node) != nullptr;
}

const std::vector<EntryCase>& EntryCases() {
    static const std::vector<EntryCase> cases = {
        {"SelectStatement", [](TacBaseSQLContext& c) { return c.ParseSelectStatement(u"SELECT a FROM t"); },
         Is<TSQLSelectStatement>},
        {"FromObject", [](TacBaseSQLContext& c) { return c.ParseFromObject(u"t"); }, Is<TSQLFromObject>},
        {"Expression", [](TacBaseSQLContext& c) { return c.ParseExpression(u"a + 1"); },
         Is<TSQLExpressionOperatorBinary>},
        {"SearchCondition", [](TacBaseSQLContext& c) { return c.ParseCondition(u"a = 1 AND b = 2", true, false); },
         Is<TSQLExpressionAnd>},
        {"SelectItem", [](TacBaseSQLContext& c) { return c.ParseSelectItem(u"a"); }, Is<TSQLSelectItemExpression>},
        // A dialect whose names have neither schema nor database reads one part only.
        {"DatabaseObject",
         [](TacBaseSQLContext& c) {
             const TacBaseSyntaxProvider& provider = *c.SyntaxProvider();
             return c.ParseQualifiedName(provider.SupportsSchemas() || provider.SupportsDatabases() ? u"s.t" : u"t");
         },
         Is<TSQLDatabaseObject>},
        {"Identifier", [](TacBaseSQLContext& c) { return c.ParseIdentifier(u"a"); }, Is<TastTokenIdentifier>},
    };
    return cases;
}

void ExpectEveryEntryReachesItsBuilder(TacBaseSyntaxProvider& provider) {
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&provider);
    for (const EntryCase& c : EntryCases()) {
        SCOPED_TRACE(c.Entry);
        const TastNodeHandle node = c.Parse(context);
        ASSERT_TRUE(node);
        EXPECT_TRUE(c.IsEntryNode(*node)) << node->ClassType().Name;
    }
}

// The shared skeleton hands each parse entry's records to the dialect builder of that entry, for every
// registered dialect; the auto provider passes them to the provider it speaks.
TEST(DialectSyntaxProviderTest, EveryParseEntryReachesItsOwnBuilder) {
    RegisterSyntaxProviders();
    const TacSyntaxProvidersList& list = GetSyntaxProvidersList();
    ASSERT_GT(list.GetCount(), 0);
    for (int i = 0; i < list.GetCount(); ++i) {
        SCOPED_TRACE(list.GetItem(i).Name);
        const std::unique_ptr<TacBaseSyntaxProvider> provider = list.GetItem(i).Create(nullptr);
        ExpectEveryEntryReachesItsBuilder(*provider);
    }
    TacAutoSyntaxProvider automatic;
    SCOPED_TRACE(automatic.ClassName());
    ExpectEveryEntryReachesItsBuilder(automatic);
}

} // namespace
} // namespace velmar::test
