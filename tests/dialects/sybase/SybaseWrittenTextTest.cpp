#include "SybaseTrees.h"

#include "dialects/PrintedTexts.h"
#include "dialects/RoundTrip.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

struct WrittenCase {
    const char16_t* Text;
    const char16_t* Written;
};

// What the main window runs: every name quoted in [ ]. The names after '@@', '@' and ':' are the server's or the
// parameter's and stay as written, JOIN without ON stays a join without INNER, the row limits and the FOR clause
// are kept, and OPTION and the hints go.
const WrittenCase kMainWindowTexts[] = {
    {u"SELECT @@rowcount, @p, :p, ?, ~x FROM t", u"Select @@rowcount, @p, :p, ?, ~ [x] From [t]"},
    {u"SELECT a FROM t JOIN u", u"Select [a] From [t] Join [u]"},
    {u"SELECT FIRST a FROM t", u"Select First [a] From [t]"},
    {u"SELECT DISTINCT TOP 10 STARTING AT 5 a FROM t", u"Select Distinct Top 10 Starting At 5 [a] From [t]"},
    {u"SELECT a FROM t FOR XML AUTO, ELEMENTS OPTION (MAXDOP 2)", u"Select [a] From [t] FOR XML AUTO, ELEMENTS"},
    {u"SELECT a FROM t WITH (NOLOCK) LEFT OUTER HASH JOIN u ON 1 = 1",
     u"Select [a] From [t] Left Outer Join [u] On 1 = 1"},
    {u"SELECT IF a > 0 THEN 1 ELSE 0 ENDIF FROM t", u"Select If [a] > 0 Then 1 Else 0 EndIf From [t]"},
    {u"SELECT a FROM t WHERE a *= b", u"Select [a] From [t] Where [a] *= [b]"},
};

TEST(SybaseWrittenTextTest, MainWindowTextKeepsWhatTheServerNeeds) {
    const Layout& quoted = kLayouts[5];
    ASSERT_EQ(std::string(quoted.Name), "every name quoted");
    SybaseTrees trees;
    for (const WrittenCase& c : kMainWindowTexts) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle statement = trees.Parse(TacParseEntry::SelectStatement, c.Text);
        EXPECT_EQ(Utf16ToUtf8(WriteInLayout(quoted, *statement)), Utf16ToUtf8(c.Written));
    }
}

// ASE reads a double-quoted token as a string unless quoted_identifier is on, and then as a name: either way it
// keeps its double quotes as written, whichever printer writes it; in brackets it would only ever be a name.
const PrintedCase kDoubleQuoted[] = {
    {u"SELECT a FROM t WHERE b = \"x\" AND c IN (\"S\",\"N\")",
     u"Select a From t Where b = \"x\" And c In (\"S\", \"N\")",
     u"Select [a] From [t] Where [b] = \"x\" And [c] In (\"S\", \"N\")",
     u"Select a From t Where b = \"x\" And c In (\"S\", \"N\")"},
    {u"SELECT f(\"logsegment_freepages\", dbid), \"q\"\"x\" FROM t",
     u"Select f(\"logsegment_freepages\", dbid), \"q\"\"x\" From t",
     u"Select f(\"logsegment_freepages\", [dbid]), \"q\"\"x\" From [t]",
     u"Select f(\"logsegment_freepages\", dbid), \"q\"\"x\" From t"},
};

TEST(SybaseWrittenTextTest, DoubleQuotedTokensKeepTheirQuotesInEveryPrinter) {
    SybaseTrees trees;
    ExpectPrintedTexts(trees, std::span<const PrintedCase>(kDoubleQuoted));
}

// The date part a date function takes first is the server's word in every printer, never a column's name; the same
// word elsewhere is a name.
const PrintedCase kDateParts[] = {
    {u"SELECT DateAdd(dd, 1, d), DatePart(yy, d), DateDiff(day, d, GetDate()), DateName(mm, dd) FROM t",
     u"Select DateAdd(dd, 1, d), DatePart(yy, d), DateDiff(day, d, GetDate()), DateName(mm, dd) From t",
     u"Select DateAdd(dd, 1, [d]), DatePart(yy, [d]), DateDiff(day, [d], GetDate()), DateName(mm, [dd]) From [t]",
     u"Select DateAdd(dd, 1, d), DatePart(yy, d), DateDiff(day, d, GetDate()), DateName(mm, dd) From t"},
};

TEST(SybaseWrittenTextTest, DatePartsStayTheServersWordsInEveryPrinter) { ExpectPrintedTexts<SybaseTrees>(kDateParts); }

} // namespace
} // namespace velmar::test
