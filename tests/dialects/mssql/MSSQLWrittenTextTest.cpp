#include "MSSQLTrees.h"

#include "dialects/RoundTrip.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

struct WrittenCase {
    const char16_t* Text;
    const char16_t* Written;
};

// What the main window runs: every name quoted in [ ]. Server variables, operators and the words of types stay
// unquoted, and the clauses that change the result are kept.
const WrittenCase kMainWindowTexts[] = {
    {u"SELECT ~x, @@VERSION, @@rowcount FROM t", u"Select ~ [X], @@VERSION, @@rowcount From [T]"},
    {u"SELECT CAST(x AS national char varying(20)), CAST(y AS DOUBLE PRECISION) FROM t",
     u"Select Cast([X] As National Char Varying(20)), Cast([Y] As Double Precision) From [T]"},
    {u"SELECT a FROM t FOR XML AUTO, ELEMENTS", u"Select [A] From [T] FOR XML AUTO, ELEMENTS"},
    {u"SELECT a FROM t FOR BROWSE OPTION (MAXDOP 2)", u"Select [A] From [T] FOR BROWSE"},
    {u"SELECT TOP 5 WITH TIES a INTO n FROM t GROUP BY ALL a WITH CUBE ORDER BY a COMPUTE SUM(a)",
     u"Select Top 5 With Ties [A] Into [N] From [T] Group By All [A] With Cube Order By [A] Compute Sum([A])"},
    {u"SELECT a FROM t WITH (NOLOCK) INNER LOOP JOIN u ON 1 = 1",
     u"Select [A] From [T] With(NoLock) Inner Join [U] On 1 = 1"},
};

TEST(MSSQLWrittenTextTest, MainWindowTextKeepsWhatTheServerNeeds) {
    const Layout& quoted = kLayouts[5];
    ASSERT_EQ(std::string(quoted.Name), "every name quoted");
    MSSQLTrees trees;
    for (const WrittenCase& c : kMainWindowTexts) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle statement = trees.Parse(TacParseEntry::SelectStatement, c.Text);
        EXPECT_EQ(Utf16ToUtf8(WriteInLayout(quoted, *statement)), Utf16ToUtf8(c.Written));
    }
}

} // namespace
} // namespace velmar::test
