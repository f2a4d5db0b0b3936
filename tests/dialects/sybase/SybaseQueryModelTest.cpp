#include "querybuilder/ModelFixture.h"

#include "dialects/sybase/SybaseSyntaxProvider.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// The query builder's model keeps Sybase's row limits and FOR clauses through a load and the text it writes, which
// reads back to itself.
class SybaseQueryModelTest : public BuilderTest {
protected:
    TacSybaseSyntaxProvider provider;

    void SetUp() override { builder.SetSyntaxProvider(&provider); }
};

TEST_F(SybaseQueryModelTest, TheModelKeepsTheDialectsClauses) {
    const struct {
        const char16_t* Text;
        const char16_t* Built;
    } cases[] = {
        {u"SELECT TOP 10 STARTING AT 5 a FROM t ORDER BY a", u"Select Top 10 Starting At 5 a From t Order By a"},
        {u"SELECT DISTINCT TOP (5) a FROM t", u"Select Distinct Top (5) a From t"},
        {u"SELECT FIRST a, b FROM t", u"Select First a, b From t"},
        // FIRST takes no count: 1 is the first item, named a.
        {u"SELECT FIRST 1 a FROM t", u"Select First 1 a From t"},
        {u"SELECT a FROM t UNION SELECT TOP 1 b FROM u", u"Select a From t Union Select Top 1 b From u"},
        {u"SELECT a FROM t ORDER BY a FOR XML AUTO", u"Select a From t Order By a FOR XML AUTO"},
        {u"SELECT a FROM t FOR BROWSE", u"Select a From t FOR BROWSE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        Load(c.Text);
        EXPECT_EQ(Utf16ToUtf8(builder.QueryText()), Utf16ToUtf8(c.Built));
        Load(c.Built);
        EXPECT_EQ(Utf16ToUtf8(builder.QueryText()), Utf16ToUtf8(c.Built));
    }
}

} // namespace
} // namespace velmar::test
