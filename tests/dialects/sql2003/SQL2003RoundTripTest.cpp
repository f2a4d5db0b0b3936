/*
 * Checks that what the SQL:2003 builders write can be read again and means the same tree. The
 * texts come from a table here and from the accepted grammar cases, and the whole set is run once
 * for each layout. A text is parsed, written, parsed again and written again; the two written
 * texts must be equal, and the trees are compared as strictly as the layout allows. No expected
 * output is stored, so a new text needs just an entry in the table.
 */
#include "SQL2003Cases.h"
#include "SQL2003Trees.h"

#include "sql/SQLBuilder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// One text to read, with the parser entry it is read on. The defaults fit a whole SELECT
// statement, so most rows of the table give just the text.
struct RoundTripText {
    const char16_t* Text;
    TacParseEntry Entry = TacParseEntry::SelectStatement;
    // Passed to Parse for conditions that leave out their left operand, such as "> 5" or "NOT LIKE
    // 'a%'". The written text has to be read with the same value, as it leaves the operand out
    // too.
    bool Criteria = false;
};

// Texts beside the grammar cases: the shapes the builders make of the dialect's own forms.
const RoundTripText kTexts[] = {
    {u"WITH c (a, \"b\") AS (SELECT 1, 2 FROM t ORDER BY 1), d AS (SELECT a FROM c) SELECT * FROM d"},
    {u"SELECT a FROM t ORDER BY a DESC NULLS LAST, b NULLS FIRST, c ASC NULLS LAST, d"},
    {u"SELECT N'abc', n'x''y', U&'\\00e4', X'1F', 'plain' AS 'alias', 1 N'n' FROM t"},
    {u"SELECT a FROM (SELECT 1, 2 FROM t) AS q (x, 'y'), f(1) g, (t1 JOIN t2 ON p = 1)"},
    {u"SELECT a FROM t1 JOIN t2 JOIN t3 ON c1 = 1 ON c2 = 2 LEFT OUTER JOIN t4 ON c3 = 3, t5 CROSS JOIN t6"},
    {u"SELECT COUNT(*), SUM(), count(), COUNT(DISTINCT x), myagg(DISTINCT x), myagg(ALL x), max(all x), "
     u"s.f(DISTINCT a, b), f() FROM t"},
    {u"SELECT CURRENT_TIME, CURRENT_TIME(3), localtime(0), LOCALTIMESTAMP, localtimestamp(2), current_date, "
     u"current_timestamp, USER, value, current_role, current_path, current_default_transform_group, "
     u"CURRENT_TRANSFORM_GROUP_FOR_TYPE s.\"t\" FROM t"},
    {u"SELECT abs(a), mod(a, 2), ln(a), exp(a), power(a, 2), sqrt(a), floor(a), ceil(a), ceiling(a), "
     u"width_bucket(a, 1, 2, 3), upper(a), lower(a), convert(a), translate(a), trim(a), overlay(a), "
     u"normalize(a), nullif(a, b), coalesce(a, b), set(a), cardinality(a), position(a), char_length(a), "
     u"character_length(a), octet_length(a), extract(a), substring(a, 1) FROM t"},
    {u"SELECT SUBSTRING(s FROM 2 FOR 3), SUBSTRING(s FROM a + 1), EXTRACT(year FROM d), "
     u"EXTRACT(timezone_hour FROM d), EXTRACT(second FROM d + 1) FROM t"},
    {u"SELECT DATE '2006-01-01', time '10:00', TIMESTAMP '2006-01-01 10:00:00', INTERVAL -'1' DAY, "
     u"interval +'1-2' year(2) to month, INTERVAL '1.5' SECOND(2, 1), INTERVAL '1' HOUR TO SECOND(3) FROM t"},
    {u"SELECT TRUE, false, Unknown, NULL FROM t WHERE flag AND NOT other"},
    {u"SELECT CAST(a AS VARCHAR(10)), CAST(a AS char), CAST(a AS character(2)), CAST(a AS char varying(3)), "
     u"CAST(a AS character varying(4 characters)), CAST(a AS clob(10k characters)), CAST(a AS char large object), "
     u"CAST(a AS character large object(2m octets)), CAST(a AS varchar(5) character set s.latin1 collate c) FROM t"},
    {u"SELECT CAST(a AS national character(2)), CAST(a AS national char varying(3) collate s.c), "
     u"CAST(a AS nchar), CAST(a AS nchar varying(1)), CAST(a AS national character large object(1g)), "
     u"CAST(a AS nchar large object), CAST(a AS nclob(3)), CAST(a AS binary large object(1k)), CAST(a AS blob) "
     u"FROM t"},
    {u"SELECT CAST(a AS numeric(10,2)), CAST(a AS decimal(3)), CAST(a AS dec), CAST(a AS smallint), "
     u"CAST(a AS integer), CAST(a AS int), CAST(a AS bigint), CAST(a AS float(8)), CAST(a AS real), "
     u"CAST(a AS double precision), CAST(a AS boolean), CAST(a AS date) FROM t"},
    {u"SELECT CAST(a AS time(2) with time zone), CAST(a AS timestamp without time zone), CAST(a AS timestamp(6)), "
     u"CAST(a AS interval year(2) to month), CAST(a AS interval second(6, 2)), CAST(a AS interval minute(1)), "
     u"CAST(a AS interval day to second(3)) FROM t"},
    {u"SELECT CAST(a AS ROW(x INT, \"y\" CHAR(2), z ROW(w mytype))), CAST(a AS REF(s.t) SCOPE s.u), "
     u"CAST(a AS REF(t) SCOPE MODULE), CAST(a AS REF(t)), CAST(a AS s.mytype), CAST(a AS k) FROM t"},
    {u"SELECT a FROM t WHERE (a, b) OVERLAPS (c, d + 1) AND x > ALL (SELECT y FROM u) AND x = SOME (SELECT 1) "
     u"AND x <= ANY (SELECT 2) AND x != 1 AND x <> 2"},
    {u"SELECT a FROM t WHERE a NOT BETWEEN 1 AND 5 AND b IS NOT NULL AND c NOT LIKE 'a%' ESCAPE '!' AND "
     u"d NOT IN (SELECT y FROM t) AND e IN (1, 2) AND EXISTS (SELECT 1)"},
    {u"SELECT ?, ?1, :name, :1, ((SELECT 1)), (SELECT 2), - - x, ~y, +z, a || b || c, 1 - 2 - 3, a * b / c % d FROM t"},
    {u"SELECT CASE a WHEN 1 THEN 'x' WHEN 2 THEN 'y' ELSE 'z' END, CASE WHEN a = 1 OR b = 2 THEN 1 END - 1 FROM t"},
    {u"(SELECT 1) union all SELECT 2 EXCEPT (SELECT 3 INTERSECT SELECT 4) ORDER BY 1;"},
    {u"SELECT DISTINCT a, b FROM t GROUP BY a, b HAVING COUNT(*) > 1"},
    {u"(a JOIN b ON p = 1)", TacParseEntry::FromObject},
    {u"(SELECT 1) AS q (c)", TacParseEntry::FromObject},
    {u"> 5", TacParseEntry::SearchCondition, true},
    {u"= TRUE OR = FALSE", TacParseEntry::SearchCondition, true},
    {u"NOT LIKE 'a%' AND NOT BETWEEN 1 AND 2 AND NOT IN (1) AND IS NOT NULL", TacParseEntry::SearchCondition, true},
};

// How closely the second tree has to match the first: node by node, node by node after
// WithoutLetterCase, or not at all, with the written text alone compared.
enum class Compare { Exact, ButLetterCase, FixedPointOnly };

// Builder settings that change how the text is laid out or quoted. AND groups inside OR are written without
// brackets of their own, so that the text reads back to the same tree; with them it reads back with the
// brackets as nodes and only the text is a fixed point. Quoting every name makes every name case-sensitive,
// and the keyword case changes the set operators, which keep their text as written.
struct Layout {
    const char* Name;
    // Applied to a new builder on each write, after the fixture's own default, so it can override
    // that default.
    std::function<void(TSQLBuilder&)> Set;
    bool Piped = false;
    Compare Trees = Compare::Exact;
};

// Settings are spread over both builders: lower-case keywords and bracketed AND groups run piped,
// upper-case keywords and quoted names on one line. The margin of 20 is there to force line breaks
// in texts that would otherwise fit.
const Layout kLayouts[] = {
    {"one line", [](TSQLBuilder&) {}},
    {"piped", [](TSQLBuilder&) {}, true},
    {"piped, narrow", [](TSQLBuilder& builder) { builder.SetRightMargin(20); }, true},
    {"upper-case keywords", [](TSQLBuilder& builder) { builder.SetKeywordFormat(TacKeywordFormat::akfUpperCase); },
     false, Compare::ButLetterCase},
    {"lower-case keywords", [](TSQLBuilder& builder) { builder.SetKeywordFormat(TacKeywordFormat::akfLowerCase); },
     true, Compare::ButLetterCase},
    {"every name quoted", [](TSQLBuilder& builder) { builder.SetQuoteIdentifiers(TacIdentQuotation::icAll); }, false,
     Compare::ButLetterCase},
    {"AND groups bracketed", [](TSQLBuilder& builder) { builder.SetParenthesizeANDGroups(true); }, true,
     Compare::FixedPointOnly},
};

// Builds the list that each layout runs through: the table above first, then the statement and
// part cases of the grammar tests.
std::vector<RoundTripText> AllTexts() {
    std::vector<RoundTripText> texts(std::begin(kTexts), std::end(kTexts));
    auto add = [&](const auto& cases) {
        // Rejected cases are left out because they give no tree to write. A case is read as
        // criteria just when that is its sole mode; one that is accepted in other modes as well is
        // read the ordinary way.
        for (const GrammarCase& c : cases)
            if (c.Accepted) texts.push_back({c.Text, c.Entry, c.Modes == Mode::CriteriaOnly});
    };
    add(kSQL2003Statements);
    add(kSQL2003Parts);
    return texts;
}

// Makes two tree dumps comparable when they differ in letter case or in the quotes around names. A
// name shown as "Ab" in one and as ab in the other becomes ab in both, and UNION ALL becomes union
// all. Double quotes are removed wherever they stand, on both sides alike.
std::string WithoutLetterCase(const std::string& shape) {
    std::string folded = std::regex_replace(shape, std::regex("\""), "");
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes outside ASCII can have as plain char.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// Holds the trees helper and writes nodes in the layout under test. A new fixture is made for each
// layout, so the case rule set in the constructor is in place before the first text is parsed.
class SQL2003RoundTripTest : public ::testing::TestWithParam<Layout> {
protected:
    // Names in quotes keep them where the case of a name counts.
    SQL2003RoundTripTest() { trees.Dialect.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase); }

    // Makes a new builder for each call, so the second writing of a text cannot depend on anything
    // the first left in a builder.
    std::u16string Write(const TastNodeHandle& node) {
        std::unique_ptr<TSQLBuilder> builder;
        if (GetParam().Piped)
            builder = std::make_unique<TSQLBuilderPiped>();
        else
            builder = std::make_unique<TSQLBuilderFast>();
        // Has to come before Set: the "AND groups bracketed" layout turns this back on, and the
        // other way round its setting would be lost.
        builder->SetParenthesizeANDGroups(false);
        GetParam().Set(*builder);
        return NodeCast<TastNode>(*node).GetSQLText(*builder);
    }

    SQL2003Trees trees;
};

// Read, write, read the written text and write again: the second text is the first, the second tree is the
// first node by node, and the written text is read on the same entry.
TEST_P(SQL2003RoundTripTest, WrittenTextReadsBackToTheSameTree) {
    for (const RoundTripText& t : AllTexts()) {
        SCOPED_TRACE(Utf16ToUtf8(t.Text));
        const TastNodeHandle first = trees.Parse(t.Entry, t.Text, t.Criteria);
        // A text that cannot be read ends the test for this layout, since the steps below need the
        // tree; the traces name the text.
        ASSERT_TRUE(first);
        const std::u16string written = Write(first);
        SCOPED_TRACE(Utf16ToUtf8(written));
        const TastNodeHandle second = trees.Parse(t.Entry, written, t.Criteria);
        ASSERT_TRUE(second);
        // Checked for each layout, also where the trees are not compared: a writer that added
        // brackets or changed a name on each pass would fail here.
        EXPECT_EQ(Write(second), written);
        switch (GetParam().Trees) {
        case Compare::Exact: EXPECT_EQ(NodeShape(*second), NodeShape(*first)); break;
        // Both sides are folded, so a set operator read as union all still matches the UNION ALL
        // that the upper-case layout writes.
        case Compare::ButLetterCase:
            EXPECT_EQ(WithoutLetterCase(NodeShape(*second)), WithoutLetterCase(NodeShape(*first)));
            break;
        case Compare::FixedPointOnly: break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SQL2003RoundTripTest, ::testing::ValuesIn(kLayouts), [](const auto& param) {
    std::string name;
    // Test names may not hold spaces, commas or hyphens, so just letters and digits are kept:
    // "piped, narrow" becomes pipednarrow. Two layouts whose names differ in nothing else would
    // collide.
    for (const char c : std::string(param.param.Name))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
});

} // namespace
} // namespace velmar::test
