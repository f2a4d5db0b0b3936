#include "AccessCases.h"
#include "AccessTrees.h"

#include "dialects/RoundTrip.h"
#include "dialects/access/AccessScanner.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <string_view>
#include <vector>

namespace velmar::test {
namespace {

// Every form Access adds, in the shapes the builders make of them.
const RoundTripText kTexts[] = {
    {u"SELECT DISTINCTROW TOP 10 PERCENT a, b AS [Total Sum] INTO [New Table] FROM t WHERE a > 1 ORDER BY a DESC;"},
    {u"SELECT TOP 5 * INTO db!x FROM t UNION ALL SELECT TOP (SELECT COUNT(*) FROM u) * FROM u"},
    {u"SELECT TOP 10 PERCENT FROM t"},
    {u"SELECT INTO x FROM t"},
    {u"SELECT a & b & 'x', 7 mod 2 \\ 3, a * b ^ c, - -a, a = b = c AS e FROM t"},
    {u"SELECT t!col, [Order Details].[Unit Price], Orders!OrderID, t.Date, t.[Date], [My Col] FROM t"},
    {u"SELECT #2001-01-31#, {12345678-1234-1234-1234-123456789012}, {GUID {12345678-1234-1234-1234-123456789012}}, "
     u"0x1F, 1.5, \"dq\", 'sq', Yes, NO, TRUE, false, NULL FROM t"},
    {u"SELECT iif(a > 1, 'x', 'y'), lcase$(b), left(a, 2), Format(d, 'yyyy'), Now(), f(), Count(), "
     u"myfunc(DISTINCT x), COUNT(DISTINCT y), count(*), StDev(z), [My Func](1), Lib.F(1) FROM t"},
    {u"SELECT * FROM (a INNER JOIN b ON a.x = b.x) LEFT JOIN c ON b.y = c.y, d CROSS JOIN e, "
     u"(SELECT b FROM u) AS q, f(1, 2) AS g"},
    {u"SELECT * FROM a JOIN b JOIN c ON b.k = c.k ON a.k = b.k"},
    {u"SELECT a FROM t WHERE a NOT LIKE 'x*' ESCAPE '!' AND b IS NOT NULL OR NOT c IN (1, 2) AND d BETWEEN 1 AND 2 "
     u"AND EXISTS (SELECT * FROM u) AND e = :p AND f = ? AND g = @x"},
    {u"(SELECT a FROM t) UNION (SELECT b FROM u) ORDER BY 1"},
    {u"= 5 OR IS NULL OR NOT LIKE 'a*' OR BETWEEN 1 AND 2 OR IN (1, 2)", TacParseEntry::SearchCondition, true},
};

std::vector<RoundTripText> AllTexts() {
    std::vector<RoundTripText> texts(std::begin(kTexts), std::end(kTexts));
    AddAcceptedTexts(texts, kAccessStatements);
    AddAcceptedTexts(texts, kAccessExpressions);
    AddAcceptedTexts(texts, kAccessEntries);
    AddAcceptedTexts(texts, kAccessCriteria);
    return texts;
}

// The tokens of a text as the round trip compares them: a word (keyword, name, bracketed name, built-in name
// ending in '$') by its text alone without regard to case, without its brackets; '!' between the parts of a name
// as '.'; every other token but the closing ';' by its kind and its text as written.
std::vector<std::string> ComparedTokens(std::u16string_view text) {
    ACCESSScanner scanner;
    scanner.Tokenize(std::u16string(text));
    std::vector<std::string> tokens;
    for (int i = 0; i + 1 < scanner.GetTokenCount(); ++i) {
        const TacToken& token = scanner.GetToken(i);
        if (token.Kind == accSemicolon) continue;
        std::string written = Utf16ToUtf8(token.Text);
        if (token.Kind == accBang) written = ".";
        const bool word =
            token.Kind == accBracketIdent || std::isalpha(static_cast<unsigned char>(written[0])) || written[0] == '_';
        if (token.Kind == accBracketIdent) written = written.substr(1, written.size() - 2);
        if (!word) {
            tokens.push_back(std::to_string(token.Kind == accBang ? accDot : token.Kind) + ":" + written);
            continue;
        }
        for (char& c : written) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        tokens.push_back(written);
    }
    return tokens;
}

// Forms the tree keeps but writes otherwise: a bare JOIN is written INNER JOIN, a join nested before an ON in
// brackets of its own, a GUID in braces with its keyword in lower case, and ALL in a call not at all.
bool ChangesTokens(std::u16string_view text) {
    for (std::u16string_view form : {u"a JOIN b", u"{GUID", u"(ALL "})
        if (text.find(form) != std::u16string_view::npos) return true;
    return false;
}

// A keyword that names a column is written in brackets, which read back as a name whose case counts, and a
// bracketed name that needs no brackets loses them: the same column to Jet, another token and tree here.
bool ChangesTree(std::u16string_view text) {
    for (std::u16string_view form :
         {u"PERCENT FROM", u"t.Date", u"(SELECT)", u"DISTINCT FROM", u"Year FROM", u"[Orders]!", u"NOT LIKE 'a*'"})
        if (text.find(form) != std::u16string_view::npos) return true;
    return false;
}

class AccessRoundTripTest : public ::testing::TestWithParam<Layout> {
protected:
    AccessTrees trees;
};

// Read, write, read the written text and write again: the second text is the first, the second tree is the first
// node by node (TOP and INTO in the extenders included), on the same entry; and the text written holds the tokens
// read, whatever the case of the keywords, the blanks and the brackets around names.
TEST_P(AccessRoundTripTest, WrittenTextReadsBackToTheSameTreeAndTokens) {
    for (const RoundTripText& t : AllTexts()) {
        const std::u16string written = CheckRoundTrip(trees, GetParam(), t, ChangesTree(t.Text));
        // Bracketed AND groups are tokens of the layout's own.
        if (written.empty() || ChangesTokens(t.Text) || ChangesTree(t.Text) ||
            GetParam().Trees == Compare::FixedPointOnly)
            continue;
        SCOPED_TRACE(Utf16ToUtf8(t.Text) + "\n" + Utf16ToUtf8(written));
        EXPECT_EQ(ComparedTokens(written), ComparedTokens(t.Text));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, AccessRoundTripTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

} // namespace
} // namespace velmar::test
