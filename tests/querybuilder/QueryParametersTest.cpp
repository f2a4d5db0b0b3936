/*
 * Checks the list of query parameters that a builder derives from its statement, with the
 * operator, field and object each one is compared with. The table cases load a text, flatten the
 * list into strings and compare them in order. The last test follows the list through an edit of
 * the query model, where it goes invalid together with the statement and both come back on the
 * next read.
 */
#include "ModelFixture.h"

#include "querybuilder/Query.h"
#include "querybuilder/QueryParameters.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

class QueryParametersTest : public BuilderTest {
protected:
    // One row per parameter: symbol|name|operator|field|object.
    std::vector<std::string> Parameters(const std::u16string& text) {
        Load(text);
        TacParametersList& list = builder.Parameters();
        std::vector<std::string> rows;
        // GetCount builds the statement when there is none, so nothing has to ask for it after
        // Load.
        for (int i = 0; i < list.GetCount(); ++i) {
            const TacParameter& item = list.GetItem(i);
            rows.push_back(Utf16ToUtf8(item.Symbol + u"|" + item.Name + u"|" + item.CompareOperator + u"|" +
                                       item.FieldName + u"|" + item.ObjectName));
        }
        return rows;
    }
};

using Rows = std::vector<std::string>;

struct ParametersCase {
    const char16_t* Text;
    Rows Expected;
};

// BETWEEN gives one row per bound, :low with >= and :high with <=, and NOT BETWEEN turns them into
// < and >. The ? in the select list is compared with nothing, so only its symbol is filled.
const ParametersCase kParameters[] = {
    {u"SELECT a FROM t", {}},
    // Without metadata a column that names no source is bound to none.
    {u"SELECT a FROM t WHERE b = ? AND c > :low", {"?||=|b|", ":|low|>|c|"}},
    {u"SELECT a FROM t x WHERE x.b = :v OR x.c <> :v", {":|v|=|b|x", ":|v|<>|c|x"}},
    {u"SELECT a FROM t WHERE b BETWEEN :low AND :high", {":|low|>=|b|", ":|high|<=|b|"}},
    {u"SELECT a FROM t WHERE t.b NOT BETWEEN ? AND ?", {"?||<|b|t", "?||>|b|t"}},
    {u"SELECT ?, a FROM t WHERE a IN (SELECT u.b FROM u WHERE u.c = :k)", {"?||||", ":|k|=|c|u"}},
};

class ParametersText : public QueryParametersTest, public ::testing::WithParamInterface<ParametersCase> {};

TEST_P(ParametersText, AreListedInTextOrderWithTheColumnsTheyAreComparedWith) {
    EXPECT_EQ(Parameters(GetParam().Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParametersText, ::testing::ValuesIn(kParameters));

TEST_F(QueryParametersTest, TheListIsBuiltWithTheStatementAndDroppedWithEveryChange) {
    Parameters(u"SELECT a FROM t WHERE b = ? UNION SELECT c FROM u");
    const TSQLSelectStatement* statement = &builder.GetQueryStatement();
    EXPECT_EQ(builder.Parameters().GetCount(), 1);
    EXPECT_EQ(&builder.GetQueryStatement(), statement);

    builder.Query().GetItem(1).SetOperatorText(u"Except");
    // Valid is asked before GetCount because it builds nothing, while GetCount would bring the
    // statement back.
    EXPECT_FALSE(builder.Parameters().Valid());
    EXPECT_FALSE(builder.HasQueryStatement());
    EXPECT_EQ(builder.Parameters().GetCount(), 1);
    EXPECT_TRUE(builder.HasQueryStatement());
    EXPECT_THROW(builder.Parameters().GetItem(1), EListError);
}

} // namespace
} // namespace velmar::test
