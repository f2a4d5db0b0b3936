/*
 * Parses Oracle SELECT texts into trees and compares what the trees write back with expected
 * strings. One table pairs a source text with its one-line form and goes through a fast builder; a
 * second gives several expected outputs for one source and goes to a shared checker. Between them,
 * a boundary test covers the number after WAIT. Each test makes its own OracleTrees, so no parsing
 * context passes from one test to another.
 */
#include "OracleTrees.h"

#include "dialects/PrintedTexts.h"
#include "rtl/Exception.h"
#include "sql/SQLBuilder.h"

#include <gtest/gtest.h>

#include <span>

namespace velmar::test {
namespace {

// Written is not a plain copy of Text in other case. CONNECT BY read before START WITH comes back
// after it, SEQUENTAL ORDER ITERATE (10) closes up to Iterate(10), and the quoted "UPPER" loses
// its quotes while "select" and "Mixed" keep theirs. A new row has to spell out the form the tree
// writes.
struct WrittenCase {
    const char16_t* Text;
    const char16_t* Written;
};

// What a read statement writes back on one line: every flag, mode and number the builders keep, in the words the
// nodes and extenders write.
const WrittenCase kWritten[] = {
    {u"SELECT * FROM t ORDER SIBLINGS BY a DESC NULLS LAST", u"Select * From t Order Siblings By a Desc Nulls Last"},
    {u"SELECT * FROM t FOR UPDATE OF t.a, b NOWAIT", u"Select * From t For Update Of t.a, b NoWait"},
    {u"SELECT * FROM t FOR UPDATE WAIT 5 WITH CHECK OPTION CONSTRAINT c > 0",
     u"Select * From t For Update Wait 5 With Check Option Constraint c > 0"},
    {u"SELECT * FROM (SELECT * FROM t WITH READ ONLY) q", u"Select * From (Select * From t With Read Only) q"},
    {u"SELECT a FROM t WHERE t.a = u.b(+) AND a.b.c@lnk = 1 AND rownum < 5",
     u"Select a From t Where t.a = u.b(+) And a.b.c@lnk = 1 And RowNum < 5"},
    {u"SELECT a FROM ONLY (t) PARTITION (p1) SAMPLE BLOCK (10.5) SEED (3) x, u SUBPARTITION (p2) SAMPLE (1) y",
     u"Select a From Only(t) Partition(p1) Sample Block (10.5) Seed (3) x, u SubPartition(p2) Sample (1) y"},
    {u"SELECT a FROM t CONNECT BY NOCYCLE PRIOR id = pid START WITH pid IS NULL",
     u"Select a From t Start With pid Is Null Connect By NoCycle Prior id = pid"},
    {u"SELECT a FROM t MODEL KEEP NAV RETURN ALL ROWS REFERENCE r ON (SELECT a, b FROM u) DIMENSION BY (a) "
     u"MEASURES (b) IGNORE NAV UNIQUE SINGLE REFERENCE MAIN m PARTITION BY (p) q DIMENSION BY (d AS e) MEASURES (s "
     u"'x') "
     u"UNIQUE DIMENSION RULES UPSERT ALL SEQUENTAL ORDER ITERATE (10) UNTIL (x > 1) "
     u"(UPDATE s[d = 1, 2] ORDER BY d = 5, UPSERT s[3] = 0, s[4] = 1)",
     u"Select a From t Model Keep Nav Return All Rows Reference r On (Select a, b From u) Dimension By (a) Measures "
     u"(b) Ignore Nav Unique Single Reference MAIN m Partition By (p) q Dimension By (d As e) Measures (s 'x') Unique "
     u"Dimension Rules Upsert All Sequental Order Iterate(10) Until(x > 1) (Update s[d = 1, 2] Order By d = 5, Upsert "
     u"s[3] = 0, s[4] = 1)"},
    {u"SELECT a FROM t MODEL DIMENSION BY (a) MEASURES (b) RULES UPDATE AUTOMATIC ORDER (b[1] = 2)",
     u"Select a From t Model Dimension By (a) Measures (b) Rules Update Automatic Order (b[1] = 2)"},
    {u"SELECT CAST(a AS VARCHAR2(10 BYTE)), CAST(t AS TIMESTAMP(6) WITH LOCAL TIME ZONE), "
     u"CAST(a AS INTERVAL DAY(2) TO SECOND(3)), INTERVAL '1-2' YEAR TO MONTH, EXTRACT(TIMEZONE_HOUR FROM t) FROM t",
     u"Select Cast(a As VarChar2(10 Byte)), Cast(t As TimeStamp(6) With Local Time Zone), Cast(a As Interval Day(2) To "
     u"Second(3)), Interval '1-2' Year To Month, Extract(TimeZone_Hour From t) From t"},
    {u"SELECT x FROM t WHERE x IS NOT OF TYPE (ONLY t1, t2) AND b IS NOT NAN AND c IS EMPTY",
     u"Select x From t Where x Is Not Of Type (Only t1, t2) And b Is Not NaN And c Is Empty"},
    {u"SELECT rank() OVER (PARTITION BY a ORDER BY c ROWS BETWEEN UNBOUNDED PRECEDING AND 1 FOLLOWING) FROM t",
     u"Select rank() Over (Partition By a Order By c Rows Between Unbounded Preceding And 1 Following) From t"},
    {u"SELECT LISTAGG(DISTINCT x, ','), SUM(), count(DISTINCT a), COUNT(*) FROM t",
     u"Select LISTAGG(Distinct x, ','), Sum(), Count(Distinct a), COUNT(*) From t"},
    {u"SELECT \"CONNECT_BY_ROOT\" x, \"select\", \"Mixed\", \"UPPER\" FROM t",
     u"Select \"CONNECT_BY_ROOT\" x, \"select\", \"Mixed\", UPPER From t"},
};

TEST(OracleWrittenTextTest, ReadStatementsWriteEveryClauseAsRead) {
    // One context parses all the rows in turn, so the table also exercises reading many statements
    // through the same context.
    OracleTrees trees;
    for (const WrittenCase& c : kWritten) {
        // The loop runs the same checks for each row, so the source text is attached to a failure
        // to tell which row it came from.
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle tree = trees.Parse(TacParseEntry::SelectStatement, c.Text);
        // The handle is dereferenced below, so an empty one must stop here. ASSERT leaves the
        // whole test, and the rows after it are not run.
        ASSERT_TRUE(tree);
        // A builder made per row keeps one statement's output apart from the next.
        TSQLBuilderFast builder;
        // Both sides are turned into UTF-8 so that a mismatch prints as readable text.
        EXPECT_EQ(Utf16ToUtf8(NodeCast<TastNode>(*tree).GetSQLText(builder)), Utf16ToUtf8(c.Written));
    }
}

// WAIT's count is a 32-bit number: a longer one ends the parse, never a lock that waits for another time.
TEST(OracleWrittenTextTest, AWaitBeyondThe32BitRangeEndsTheParse) {
    OracleTrees trees;
    // 2147483647 is 2^31 - 1, the largest signed 32-bit value, and must still give a tree. The
    // next check adds one, so the pair pins both sides of the limit.
    EXPECT_TRUE(trees.Parse(TacParseEntry::SelectStatement, u"SELECT * FROM t FOR UPDATE WAIT 2147483647"));
    // The error has to leave Parse as EConvertError: an empty tree returned without a throw, or an
    // exception of an unrelated type, fails the test.
    EXPECT_THROW(trees.Parse(TacParseEntry::SelectStatement, u"SELECT * FROM t FOR UPDATE WAIT 2147483648"),
                 EConvertError);
}

// A sequence's NEXTVAL and CURRVAL and a row's ROWID after a qualifier are pseudo-columns, which every printer
// writes bare: in quotes Oracle reads a column of that name of a table. The same words elsewhere are names.
const PrintedCase kPseudoColumns[] = {
    {u"SELECT seq.NEXTVAL, s.seq.currval, t.ROWID, t.ora_rowscn, nextval.a FROM dual t",
     u"Select seq.NEXTVAL, s.seq.currval, t.ROWID, t.ora_rowscn, nextval.a From dual t",
     u"Select \"SEQ\".NEXTVAL, \"S\".\"SEQ\".currval, \"T\".ROWID, \"T\".ora_rowscn, \"NEXTVAL\".\"A\" From \"DUAL\" "
     u"\"T\"",
     u"Select seq.NEXTVAL, s.seq.currval, t.ROWID, t.ora_rowscn, nextval.a From dual t"},
};

TEST(OracleWrittenTextTest, PseudoColumnsAfterAQualifierStayBareInEveryPrinter) {
    ExpectPrintedTexts<OracleTrees>(kPseudoColumns);
}

} // namespace
} // namespace velmar::test
