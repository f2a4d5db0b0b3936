// Neither Sybase server runs here or in CI, and no judge reads Sybase's SQL. What a text means is judged on the forms
// Sybase shares with SQL Server: the T-SQL reader of the SQL translator gives the same tree for every accepted text it
// reads and for the text our tree writes back, positions, quoting and the letter case of names aside; and the texts
// SQLite also reads (it takes [ ] names) give the same rows there before and after writing back.
#include "SybaseCases.h"

#include "dialects/TSQLMeaning.h"
#include "dialects/sybase/SybaseSyntaxProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

using SybaseTrees = DialectTrees<TacSybaseSyntaxProvider>;

std::vector<std::u16string> AcceptedTexts() { return AcceptedSelectTexts(kSybaseStatements); }

// The texts whose written text the judge reads otherwise, each with the reason.
const TReadsOtherwise kJudgeReadsOtherwise = {
    {u"SELECT a FROM t OPTION (FAST 10, MAXDOP 2, HASH JOIN, KEEPFIXED PLAN)",
     "OPTION hints only steer the plan and are dropped"},
    {u"SELECT a FROM a LEFT OUTER HASH JOIN b ON c = 1", "join hints only steer the plan and are dropped"},
    {u"SELECT a FROM t a WITH (NOLOCK)", "table hints only steer locking and are dropped"},
    {u"SELECT a FROM a JOIN b JOIN c ON c1 = 1 ON c2 = 1 CROSS JOIN d FULL JOIN e ON 1 = 1",
     "the writer brackets the nested join, which the judge keeps as a node of its own"},
};

// The texts SQLite reads otherwise than Sybase once written back, each with the reason.
const TReadsOtherwise kSQLiteReadsOtherwise = {};

TEST(SybaseMeaningTest, TheJudgeReadsTheWrittenTextAsTheText) {
    SybaseTrees trees;
    ExpectJudgeReadsTheWrittenTexts(trees, AcceptedTexts(), kJudgeReadsOtherwise);
}

// The tables and columns the texts of the tables name, with a few rows.
SQLiteFixture FixtureDatabase() {
    return SQLiteFixture({
        "create table t (a, b, c, d, e, x, y, s, text, count, ties, xml)",
        "create table u (a, b, c)",
        "create table v (a, b, c)",
        "insert into t values (1, 2, 'x1', null, 5, 1, 2, 'abc', 't1', 3, 0, 'x'), "
        "(2, 1, 'y', 'y', 6, 2, 2, 'de', 't2', 4, 1, null), "
        "(3, 3, 'x%', 'z', null, 3, 1, null, null, null, 2, 'y')",
        "insert into u values (1, 2, 'x1'), (2, 5, 'q')",
        "insert into v values (3, 3, 'z')",
    });
}

TEST(SybaseMeaningTest, TextsSQLiteReadsGiveTheSameRowsWrittenBack) {
    SybaseTrees trees;
    ExpectSQLiteRowsOfTheWrittenTexts(trees, FixtureDatabase(), AcceptedTexts(), kSQLiteReadsOtherwise);
}

} // namespace
} // namespace velmar::test
