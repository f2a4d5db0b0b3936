/*
 * Runs a corpus of Oracle statements and search conditions through a write-and-reread check, once
 * for each entry of kLayouts. The corpus is put together by AllTexts from the local table, the
 * shared grammar tables and part of the version table. The parameterized fixture holds the tree
 * builder, and its single test body walks the corpus with the layout it was given. A text that
 * throws is recorded as a failure under its own wording, so the rest of the corpus still runs.
 */
#include "OracleCases.h"
#include "OracleTrees.h"

#include "dialects/RoundTrip.h"

#include <gtest/gtest.h>

#include <exception>
#include <vector>

namespace velmar::test {
namespace {

// Texts beside the grammar cases: each data type and each clause Oracle adds, in the shapes the builders make of
// them.
const RoundTripText kTexts[] = {
    {u"SELECT CAST(a AS VARCHAR2(10 BYTE)), CAST(a AS VARCHAR2(10 CHAR)), CAST(a AS VARCHAR2(5)), "
     u"CAST(a AS NVARCHAR2(5)), CAST(a AS NUMBER), CAST(a AS NUMBER(10)), CAST(a AS NUMBER(10, 2)), CAST(a AS LONG), "
     u"CAST(a AS BINARY_FLOAT), CAST(a AS BINARY_DOUBLE), CAST(a AS RAW(16)), CAST(a AS LONG_RAW), "
     u"CAST(a AS UROWID), CAST(a AS UROWID(20)) FROM t"},
    {u"SELECT CAST(a AS CHAR), CAST(a AS CHAR(3 BYTE)), CAST(a AS CHAR(3 CHAR)), CAST(a AS NCHAR(2)), CAST(a AS CLOB), "
     u"CAST(a AS NCLOB), CAST(a AS BLOB), CAST(a AS BFILE), CAST(a AS INT), CAST(a AS INTEGER), CAST(a AS SMALLINT), "
     u"CAST(a AS REAL), CAST(a AS DOUBLE PRECISION), CAST(a AS DATE) FROM t"},
    {u"SELECT CAST(a AS NATIONAL CHARACTER VARYING(10)), CAST(a AS CHARACTER(2)), CAST(a AS VARCHAR(9)), "
     u"CAST(a AS BIT VARYING(8)), CAST(a AS FLOAT(5)), CAST(a AS DECIMAL(9, 2)), CAST(a AS DEC), "
     u"CAST(a AS NUMERIC(4)) FROM t"},
    {u"SELECT CAST(t AS TIMESTAMP(6) WITH LOCAL TIME ZONE), CAST(t AS TIMESTAMP WITH TIME ZONE), CAST(t AS TIME(2)), "
     u"CAST(a AS INTERVAL DAY(2) TO SECOND(3)), CAST(a AS INTERVAL YEAR TO MONTH), CAST(a AS INTERVAL SECOND(2, 4)), "
     u"CAST(a AS INTERVAL HOUR(3)), CAST(r AS ROWID), CAST(a AS s.my_type@lnk) FROM t"},
    {u"SELECT a FROM t WHERE x IS NOT OF TYPE (ONLY t1, s.t2) AND y IS OF (t3) AND CAST(a AS RAW) IS NOT NULL"},
    {u"SELECT INTERVAL '1-2' YEAR TO MONTH, INTERVAL - '5' DAY(3), INTERVAL '1' SECOND(2, 3), "
     u"EXTRACT(TIMEZONE_HOUR FROM t), EXTRACT(YEAR FROM t), EXTRACT(SECOND FROM t) FROM dual"},
    {u"SELECT rank() OVER (PARTITION BY a, b ORDER BY c DESC ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW), "
     u"SUM(x) OVER (ORDER SIBLINGS BY a RANGE 5 PRECEDING), COUNT(*) OVER (), MAX(DISTINCT a) OVER (PARTITION BY b) "
     u"FROM t"},
    {u"SELECT CAST(MULTISET(SELECT a FROM t) AS tab_type), CURSOR(SELECT a FROM u), TRANSLATE(a USING b), "
     u"SUBSTRING(a FROM 2 FOR 3), UNIQUE(a), SET(b), LISTAGG(DISTINCT x, ','), SUM() FROM t"},
    {u"SELECT a FROM t MODEL IGNORE NAV UNIQUE SINGLE REFERENCE RETURN UPDATED ROWS "
     u"REFERENCE r ON (SELECT a, b FROM u) DIMENSION BY (a) MEASURES (b) KEEP NAV "
     u"REFERENCE r2 ON (SELECT c FROM v) PARTITION BY (c) DIMENSION BY (c AS d) MEASURES (c e) "
     u"MAIN m PARTITION BY (p) q DIMENSION BY (d, e AS f) MEASURES (s, 'x' t) UNIQUE DIMENSION "
     u"RULES UPSERT ALL SEQUENTAL ORDER ITERATE (10) UNTIL (x > 1) "
     u"(UPDATE s[d = 1, 2] ORDER BY d = 5, UPSERT s[3] = s + 1, s[4] = 0)"},
    {u"SELECT a FROM t MODEL DIMENSION BY (a) MEASURES (b) RULES AUTOMATIC ORDER (b[1] = 2)"},
    {u"SELECT a FROM t MODEL REFERENCE r ON (SELECT a FROM u) DIMENSION BY (a) MEASURES (a b) "
     u"DIMENSION BY (a) MEASURES (b) RULES UPDATE (b[1] = 2)"},
    {u"SELECT a FROM ONLY (t) PARTITION (p1) SAMPLE BLOCK (10.5) SEED (3) x, t SUBPARTITION (p2) SAMPLE (1), "
     u"TABLE(f(1)) c, f(1), (SELECT * FROM t WITH READ ONLY) q, (SELECT * FROM t WITH CHECK OPTION CONSTRAINT c > 0)"},
    {u"SELECT a.b.c@lnk, t.a(+), rowid, rownum, t.rownum, level, sysdate, uid, user, :p1, &name, ?, &\"q n\", "
     u"'x' \"Alias\", b 'y', 0x1F, {d '2001-01-01'}, 1.5f, 2D FROM s.t@lnk.x WHERE t.a = u.b(+)"},
    {u"SELECT a FROM t START WITH pid IS NULL CONNECT BY NOCYCLE PRIOR id = pid ORDER SIBLINGS BY a "
     u"FOR UPDATE OF t.a, b WAIT 5"},
    {u"SELECT a FROM t CONNECT BY PRIOR id = pid START WITH pid IS NULL"},
    {u"SELECT a FROM t WHERE (a, b) IN (SELECT c, d FROM u) AND a = ANY (1, 2) AND a > ALL (SELECT b FROM t) "
     u"AND a = ALL (1, 2) AND a <> SOME (3) AND NOT NOT a = 1 AND b IS NOT NAN AND c IS EMPTY AND d !< 1"},
    {u"SELECT q'[it's]', q'<a>', Q'!b!' FROM dual"},
    {u"= TRUE OR = FALSE OR IS NOT NULL OR NOT LIKE 'a%' OR NOT BETWEEN 1 AND 2 OR NOT IN (1, 2) OR > ANY (1, 2)",
     TacParseEntry::SearchCondition, true},
};

// Builds the corpus afresh on each call by copying the constant local table into a vector that can
// grow, then adding the shared cases behind it. The test body calls it once per layout.
std::vector<RoundTripText> AllTexts() {
    std::vector<RoundTripText> texts(std::begin(kTexts), std::end(kTexts));
    // The scanner and grammar tables come from OracleCases.h, so a case added there for the
    // grammar tests is also tried here without touching this file.
    AddAcceptedTexts(texts, kOracleStatements);
    AddAcceptedTexts(texts, kOracleCriteria);
    // A version case joins when its Above is below 10: one with 9 is added, one with 10 is left
    // out. The largest parser number the provider's tests expect is also 10, for svOracle10 and
    // svOracle11 alike. Just the text is taken over, so the entry keeps the defaults of
    // RoundTripText.
    for (const OracleVersionCase& c : kOracleVersionCases)
        if (c.Above < 10) texts.push_back({c.Text});
    return texts;
}

// The layout is the test parameter, so GoogleTest creates a separate fixture object for each one
// and a failure names the layout it happened in.
class OracleRoundTripTest : public ::testing::TestWithParam<Layout> {
protected:
    // One builder serves the whole corpus of a layout; it is not recreated between texts, so a
    // text must not depend on what an earlier one left in it.
    OracleTrees trees;
};

// Read, write, read the written text and write again: the second text is the first, the second tree is the
// first node by node (the clauses in the extenders included), on the same entry. The layout that quotes every
// name is the main window's.
TEST_P(OracleRoundTripTest, WrittenTextReadsBackToTheSameTree) {
    // The temporary vector returned by AllTexts lives until the loop ends, because the range-for
    // binds it to a reference. That keeps t valid in the handler below as well.
    for (const RoundTripText& t : AllTexts()) {
        // The try block sits inside the loop on purpose. Around the loop, or left to GoogleTest,
        // the first text that throws would end the test and hide the results of those after it.
        try {
            CheckRoundTrip(trees, GetParam(), t, false);
        } catch (const std::exception& e) {
            // ADD_FAILURE marks the test failed without leaving it, so the loop goes on to the
            // next text.
            ADD_FAILURE() << Utf16ToUtf8(t.Text) << ": " << e.what();
        }
    }
}

// A TEST_P body runs only for the values it is instantiated with. LayoutTestName supplies the name
// suffix of each instance, which GoogleTest requires to be unique.
INSTANTIATE_TEST_SUITE_P(Layouts, OracleRoundTripTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

} // namespace
} // namespace velmar::test
