#include "MSSQLTrees.h"

#include "dialects/PrintedTexts.h"
#include "dialects/RoundTrip.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace velmar::test {
namespace {

struct WrittenCase {
    const char16_t* Text;
    const char16_t* Written;
};

// What the main window runs: every name quoted in [ ], in its case as written, as the dialect compares names
// without regard to case. Server variables, operators and the words of types stay unquoted, and the clauses that
// change the result are kept.
const WrittenCase kMainWindowTexts[] = {
    {u"SELECT ~x, @@VERSION, @@rowcount FROM t", u"Select ~ [x], @@VERSION, @@rowcount From [t]"},
    {u"SELECT CAST(x AS national char varying(20)), CAST(y AS DOUBLE PRECISION) FROM t",
     u"Select Cast([x] As National Char Varying(20)), Cast([y] As Double Precision) From [t]"},
    {u"SELECT a FROM t FOR XML AUTO, ELEMENTS", u"Select [a] From [t] FOR XML AUTO, ELEMENTS"},
    {u"SELECT a FROM t FOR BROWSE OPTION (MAXDOP 2)", u"Select [a] From [t] FOR BROWSE"},
    {u"SELECT TOP 5 WITH TIES a INTO n FROM t GROUP BY ALL a WITH CUBE ORDER BY a COMPUTE SUM(a)",
     u"Select Top 5 With Ties [a] Into [n] From [t] Group By All [a] With Cube Order By [a] Compute Sum([a])"},
    {u"SELECT a FROM t WITH (NOLOCK) INNER LOOP JOIN u ON 1 = 1",
     u"Select [a] From [t] With(NoLock) Inner Join [u] On 1 = 1"},
    // A money literal keeps its currency symbol, GO inside a line is a name, and hints left without WITH get it.
    {u"SELECT \uffe1100 AS amt, go FROM t go (nolock)", u"Select \uffe1100 As [amt], [go] From [t] [go] With(NoLock)"},
    {u"SELECT a FROM t (nolock), dbo.f(1)", u"Select [a] From [t] With(NoLock), [dbo].[f](1)"},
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

// The date part every date function takes first is the server's word in every printer, never a column's name,
// whether the grammar reads the function's form or a plain call; the same word elsewhere is a name.
const PrintedCase kDateParts[] = {
    {u"SELECT DATETRUNC(month, d), DATEDIFF_BIG(day, d, e), DATE_BUCKET(week, 1, d), DATEADD(dd, 1, d), "
     u"DATEPART(yy, d), DATENAME(mm, d), DATEDIFF(day, d, month) FROM t",
     u"Select DATETRUNC(month, d), DATEDIFF_BIG(day, d, e), DATE_BUCKET(week, 1, d), DateAdd(dd, 1, d), "
     u"DatePart(yy, d), DateName(mm, d), DateDiff(day, d, month) From t",
     u"Select DATETRUNC(month, [d]), DATEDIFF_BIG(day, [d], [e]), DATE_BUCKET(week, 1, [d]), DateAdd(dd, 1, [d]), "
     u"DatePart(yy, [d]), DateName(mm, [d]), DateDiff(day, [d], [month]) From [t]",
     u"Select DATETRUNC(month, d), DATEDIFF_BIG(day, d, e), DATE_BUCKET(week, 1, d), DateAdd(dd, 1, d), "
     u"DatePart(yy, d), DateName(mm, d), DateDiff(day, d, month) From t"},
};

TEST(MSSQLWrittenTextTest, DatePartsStayTheServersWordsInEveryPrinter) { ExpectPrintedTexts<MSSQLTrees>(kDateParts); }

} // namespace
} // namespace velmar::test
