// No SQL Server runs here or in CI. What a text means is judged twice without one: the T-SQL reader of the SQL
// translator gives the same tree for every accepted text and for the text our tree writes back, positions, quoting
// and the letter case of names aside; and the texts SQLite also reads (it takes [ ] names) give the same rows there
// before and after writing back.
#include "MSSQLCases.h"
#include "MSSQLTrees.h"

#include "dialects/BuiltinProbe.h"
#include "dialects/TSQLMeaning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

std::vector<std::u16string> AcceptedTexts() { return AcceptedSelectTexts(kMSSQLStatements); }

// The texts whose written text the judge reads otherwise, each with the reason.
const TReadsOtherwise kJudgeReadsOtherwise = {
    {u"SELECT a FROM t OPTION (FAST 10, MAXDOP 2, HASH JOIN, KEEPFIXED PLAN)",
     "OPTION hints only steer the plan and are dropped"},
    {u"SELECT a FROM a INNER HASH JOIN b ON x = 1 LEFT OUTER MERGE JOIN c ON 1 = 1",
     "join hints only steer the plan and are dropped"},
    {u"SELECT a FROM t\nGO",
     "the judge reads GO alone on its line as an alias; it ends the batch, and the builder drops the separator"},
    {u"SELECT a FROM t (nolock), dbo.f(1) AS g",
     "the judge reads hints without WITH as a call of the table; the server reads them as its hints, written after "
     "WITH"},
    {u"SELECT a FROM a JOIN b JOIN c ON x = 1 ON y = 1 CROSS JOIN d FULL JOIN e ON 1 = 1",
     "the writer brackets the nested join, which the judge keeps as a node of its own"},
};

TEST(MSSQLMeaningTest, TheJudgeReadsTheWrittenTextAsTheText) {
    MSSQLTrees trees;
    ExpectJudgeReadsTheWrittenTexts(trees, AcceptedTexts(), kJudgeReadsOtherwise);
}

// The tables and columns the texts of the tables name, with a few rows.
SQLiteFixture FixtureDatabase() {
    return SQLiteFixture({
        "create table t (a, b, c, d, e, x, y, s, name, text, count, ties, xml)",
        "create table u (a, b, c)",
        "create table v (a, b, c)",
        "insert into t values (1, 2, 'x1', null, 5, 1, 2, 'abc', 'n1', 't1', 3, 0, 'x'), "
        "(2, 1, 'y', 'y', 6, 2, 2, 'de', 'n2', 't2', 4, 1, null), "
        "(3, 3, 'x%', 'z', null, 3, 1, null, 'n3', null, null, 2, 'y')",
        "insert into u values (1, 2, 'x1'), (2, 5, 'q')",
        "insert into v values (3, 3, 'z')",
    });
}

TEST(MSSQLMeaningTest, TextsSQLiteReadsGiveTheSameRowsWrittenBack) {
    MSSQLTrees trees;
    ExpectSQLiteRowsOfTheWrittenTexts(trees, FixtureDatabase(), AcceptedTexts(), {});
}

// The dialect's keywords and built-in functions, bare where SQL Server reads a built-in: the T-SQL reader reads
// the quoting printer's text to the tree of the original wherever it reads the original.
TEST(MSSQLMeaningTest, BuiltinProbe) {
    MSSQLTrees trees;
    BuiltinProbeResult result = ProbeBuiltins(trees, BuiltinProbeWords(trees));
    std::string whyNot;
    const auto answers = AskTSQLJudge(TSQLJudge::Meaning, JudgedTexts(result), whyNot);
    if (!answers) GTEST_SKIP() << whyNot;
    JudgeAnswers(result, *answers, [](const std::string& answer) { return !answer.starts_with("error"); });
    ExpectNoChangedBuiltin(result, "SQL Server", "the T-SQL reader");
}

} // namespace
} // namespace velmar::test
