#include "querybuilder/ModelFixture.h"

#include "dialects/oracle/OracleSyntaxProvider.h"
#include "querybuilder/Datasource.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

// The query builder's model keeps Oracle's hierarchy, MINUS and outer-join marks through a load and the text it
// writes; removing a datasource takes what names it from the common clauses and leaves the hierarchy as written.
class OracleQueryModelTest : public BuilderTest {
protected:
    TacOracleSyntaxProvider provider;

    void SetUp() override { builder.SetSyntaxProvider(&provider); }

    TacDatasource& Datasource(int index) {
        TacUnionSubQuery& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));
        return *block.GetDatasources().at(static_cast<std::size_t>(index));
    }
};

TEST_F(OracleQueryModelTest, TheModelKeepsTheDialectsClauses) {
    const struct {
        const char16_t* Text;
        const char16_t* Built;
    } cases[] = {
        {u"SELECT id FROM emp START WITH mgr IS NULL CONNECT BY NOCYCLE PRIOR id = mgr",
         u"Select id From emp Start With mgr Is Null Connect By NoCycle Prior id = mgr"},
        {u"SELECT a FROM t MINUS SELECT b FROM u", u"Select a From t Minus Select b From u"},
        {u"SELECT x.a FROM t x, u y WHERE x.a = y.b(+)", u"Select x.a From t x, u y Where x.a = y.b(+)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        Load(c.Text);
        EXPECT_EQ(Utf16ToUtf8(builder.QueryText()), Utf16ToUtf8(c.Built));
        Load(c.Built);
        EXPECT_EQ(Utf16ToUtf8(builder.QueryText()), Utf16ToUtf8(c.Built));
    }
}

TEST_F(OracleQueryModelTest, RemovingADatasourceKeepsTheHierarchy) {
    Load(u"SELECT x.a, y.b FROM t x, u y WHERE y.b = 1 START WITH y.b IS NULL CONNECT BY PRIOR x.a = y.b");
    Datasource(1).DeleteClick();
    // The names of the removed datasource lose their qualifier with it, as in any clause the removal keeps.
    const std::u16string written = u"Select x.a From t x Start With b Is Null Connect By Prior x.a = b";
    EXPECT_EQ(Utf16ToUtf8(builder.QueryText()), Utf16ToUtf8(written));
    Load(written);
    EXPECT_EQ(Utf16ToUtf8(builder.QueryText()), Utf16ToUtf8(written));
}

} // namespace
} // namespace velmar::test
