/*
 * Checks on a real embedded Firebird engine that writing a parsed text back doesn't change what it
 * means. One fixture loads two small tables and compares the rows of the original and the
 * rewritten text; the other compares only whether the engine prepares both, over the dialect's
 * words. Both connect in SetUp, before a test body runs, and skip the test where no connection can
 * be made. The rows and queries are tuned to each other, so a change to one needs a look at the
 * other.
 */
#include "FirebirdTrees.h"
#include "dialects/BuiltinProbe.h"
#include "dialects/ServerMeaningTest.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

// Texts of Firebird's own forms that the engine and the grammar both read.
constexpr const char16_t* kFirebirdTexts[] = {
    u"SELECT FIRST 2 SKIP 1 id, name FROM customer ORDER BY id",
    u"SELECT FIRST (1 + 1) id FROM customer ORDER BY score DESC NULLS LAST, id",
    u"SELECT id FROM customer WHERE name CONTAINING 'o' AND NOT name STARTING WITH 'B' ORDER BY id",
    u"SELECT id FROM customer WHERE city NOT STARTING 'O' OR city IS NOT DISTINCT FROM NULL ORDER BY id",
    u"SELECT id, IIF(score > 3, 'high', 'low'), CASE WHEN city = 'Oslo' THEN 1 ELSE 0 END FROM customer ORDER BY id",
    u"SELECT EXTRACT(YEAR FROM DATE '2001-02-03'), DATEADD(5 DAY TO DATE '2001-02-03'), "
    u"DATEADD(DAY, -1, DATE '2001-02-03'), DATEDIFF(DAY FROM DATE '2001-01-01' TO DATE '2001-02-03') "
    u"FROM customer WHERE id = 1",
    u"SELECT SUBSTRING(name FROM 2 FOR 2), OVERLAY(name PLACING 'X' FROM 1 FOR 1), POSITION('a' IN name), "
    u"POSITION('a', name, 2) FROM customer ORDER BY id",
    u"SELECT c.name, SUM(o.amount) FROM customer c LEFT OUTER JOIN orders o ON o.customer = c.id GROUP BY c.name "
    u"HAVING SUM(o.amount) > 5 OR SUM(o.amount) IS NULL ORDER BY 1",
    u"SELECT d.n FROM (SELECT COUNT(*) n FROM orders) d",
    u"WITH RECURSIVE r (n) AS (SELECT 1 FROM customer WHERE id = 1 UNION ALL SELECT n + 1 FROM r WHERE n < 4) "
    u"SELECT n FROM r",
    u"SELECT id FROM customer WHERE name SIMILAR TO '[a-e]%' ESCAPE '#' ORDER BY id",
    u"SELECT id FROM customer WHERE id IN (SELECT customer FROM orders) AND city LIKE 'O#%' ESCAPE '#' "
    u"OR id = ANY (SELECT customer FROM orders WHERE amount > 50) ORDER BY id",
    u"SELECT q'{it's}', id FROM customer WHERE x'41' = 'A' AND Q'!it's!' = 'it''s' ORDER BY id",
    u"SELECT 'a' || 'b' || name, 10 - 2 - 3, -2 * 3 FROM customer ORDER BY id",
    u"SELECT id FROM customer PLAN (customer NATURAL) ORDER BY id",
    u"SELECT id FROM customer WHERE id = 1 UNION SELECT customer FROM orders ORDER BY 1",
    u"SELECT id /* a /* b */, name FROM customer ORDER BY id -- */",
};

// Each text and the text its tree writes back give the same rows on the embedded engine, in every layout.
class FirebirdMeaningTest : public ServerMeaningTest {
protected:
    void SetUp() override {
        std::string whyNot;
        // GTEST_SKIP returns from SetUp, so no statement is sent without a connection and the test
        // body doesn't run; whyNot carries the reason into the report.
        if (!Connect("Firebird", whyNot)) GTEST_SKIP() << whyNot;
        // The tables come first, as the inserts need them. The rows hold the awkward cases: a null
        // score and a null city, Oslo beside oslo, an order of an unknown customer 9, and the
        // score 7 twice. For ORDER BY score DESC NULLS LAST, id the order is 3, 5, 1, 4, 2, and id
        // alone settles 3 against 5; without it the two texts could return the tie in different
        // orders.
        for (const char16_t* statement : {
                 u"create table customer (id integer primary key, name varchar(20), city varchar(20), "
                 u"score decimal(6,2))",
                 u"create table orders (id integer primary key, customer integer, amount decimal(8,2))",
                 u"insert into customer values (1, 'alice', 'Oslo', 3.5)",
                 u"insert into customer values (2, 'Bob', 'oslo', null)",
                 u"insert into customer values (3, 'carol', 'Rome', 7)",
                 u"insert into customer values (4, 'dave', null, 1.25)",
                 u"insert into customer values (5, 'Eve', 'Paris', 7)",
                 u"insert into orders values (1, 1, 10)",
                 u"insert into orders values (2, 1, 25.5)",
                 u"insert into orders values (3, 3, 7)",
                 u"insert into orders values (4, 5, 100)",
                 u"insert into orders values (5, 9, 1)",
             })
            metadata_.ExecSQLChecked(statement);
    }

    FirebirdTrees trees_;
};

TEST_F(FirebirdMeaningTest, RoundTrippedTextsGiveTheSameRows) { ExpectSameRowsInEveryLayout(trees_, kFirebirdTexts); }

// The dialect's keywords and built-in functions, bare where Firebird reads a built-in: the embedded engine
// prepares the quoting printer's text wherever it prepares the original.
class FirebirdBuiltinProbeTest : public ServerMeaningTest {
protected:
    void SetUp() override {
        std::string whyNot;
        if (!Connect("Firebird", whyNot)) GTEST_SKIP() << whyNot;
        // No rows are needed, as this fixture compares whether texts prepare and not what they
        // return.
        metadata_.ExecSQLChecked(u"create table t (a integer)");
    }
};

TEST_F(FirebirdBuiltinProbeTest, BuiltinsKeepTheirMeaning) {
    FirebirdTrees trees;
    BuiltinProbeResult result = ProbeBuiltins(trees, BuiltinProbeWords(trees));
    // The engine's verdict on the pairs has to be taken before the final expectation, which works
    // on the judged result.
    JudgeEach(result, [&](const std::string& original, const std::string& written) {
        return PreparesAsTheOriginal(original, written);
    });
    ExpectNoChangedBuiltin(result, "Firebird", "the embedded Firebird engine");
}

} // namespace
} // namespace velmar::test
