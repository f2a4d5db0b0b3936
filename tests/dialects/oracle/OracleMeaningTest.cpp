// No Oracle server runs here or in CI. What a text means is judged without one: the PL/SQL judge still reads every
// text our tree writes back, and the texts SQLite and PostgreSQL also read give the same rows there before and after
// writing back.
#include "OracleCases.h"
#include "OracleJudge.h"
#include "OracleTrees.h"
#include "dialects/BuiltinProbe.h"

#include "dialects/RoundTrip.h"
#include "dialects/ServerMeaningTest.h"
#include "dialects/sqlite/SQLiteRows.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// Every accepted SELECT statement of the tables at the newest server version, each once.
std::vector<std::u16string> AcceptedTexts() {
    std::vector<std::u16string> texts;
    auto add = [&](const char16_t* text) {
        if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.emplace_back(text);
    };
    for (const GrammarCase& c : kOracleStatements)
        if (c.Accepted && c.Modes != Mode::CriteriaOnly && c.Entry == TacParseEntry::SelectStatement) add(c.Text);
    for (const OracleVersionCase& c : kOracleVersionCases) add(c.Text);
    return texts;
}

// A text and what our tree writes back of it in one layout.
struct WrittenBack {
    std::u16string Text;
    const Layout* In;
    std::u16string Written;
};

std::vector<WrittenBack> WriteBack(OracleTrees& trees, const std::vector<std::u16string>& texts,
                                   const std::vector<const Layout*>& layouts) {
    std::vector<WrittenBack> written;
    for (const std::u16string& text : texts) {
        TastNodeHandle tree;
        try {
            tree = trees.Parse(TacParseEntry::SelectStatement, text);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "no tree for " << Utf16ToUtf8(text) << ": " << error.what();
            continue;
        }
        if (!tree) {
            ADD_FAILURE() << "no tree for " << Utf16ToUtf8(text);
            continue;
        }
        for (const Layout* layout : layouts) written.push_back({text, layout, WriteInLayout(*layout, *tree)});
    }
    return written;
}

std::vector<const Layout*> AllLayouts() {
    std::vector<const Layout*> layouts;
    for (const Layout& layout : kLayouts) layouts.push_back(&layout);
    return layouts;
}

// Every text the judge reads, written back in any layout, is read by the judge again.
TEST(OracleMeaningTest, TheJudgeReadsEveryWrittenText) {
    const std::vector<std::u16string> texts = AcceptedTexts();
    std::string whyNot;
    const auto verdicts = AskOracleJudge(texts, whyNot);
    if (!verdicts) GTEST_SKIP() << whyNot;
    std::vector<std::u16string> judged;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if ((*verdicts)[i] == "ok") judged.push_back(texts[i]);
    OracleTrees trees;
    const std::vector<WrittenBack> written = WriteBack(trees, judged, AllLayouts());
    std::vector<std::u16string> asked;
    for (const WrittenBack& w : written) asked.push_back(w.Written);
    const auto answers = AskOracleJudge(asked, whyNot);
    ASSERT_TRUE(answers) << whyNot;
    for (std::size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ((*answers)[i], "ok") << Utf16ToUtf8(written[i].Text) << "\nwritten " << written[i].In->Name << ": "
                                       << Utf16ToUtf8(written[i].Written);
    ::testing::Test::RecordProperty("judgedTexts", static_cast<int>(judged.size()));
    ::testing::Test::RecordProperty("writtenTexts", static_cast<int>(written.size()));
}

// The tables and columns the texts of the tables name, with a few rows; dual has its one row.
const char* const kFixture[] = {
    "create table t (a integer, b integer, c varchar(10), d varchar(10), x integer, id integer, pid integer, "
    "s varchar(10))",
    "create table u (a integer, b integer, c varchar(10))",
    "create table v (a integer, b integer, c varchar(10))",
    "create table dual (dummy varchar(1))",
    "insert into t values (1, 2, 'x1', null, 1, 1, null, 'abc'), (2, 1, 'y', 'y', 2, 2, 1, 'de'), "
    "(3, 3, 'x%', 'z', 3, 3, 2, null)",
    "insert into u values (1, 2, 'x1'), (2, 5, 'q')",
    "insert into v values (3, 3, 'z')",
    "insert into dual values ('X')",
};

bool Failed(const std::vector<std::string>& rows) { return !rows.empty() && rows.back().starts_with("error: "); }

TEST(OracleMeaningTest, TextsSQLiteReadsGiveTheSameRowsWrittenBack) {
    const SQLiteFixture db(kFixture);
    OracleTrees trees;
    std::vector<std::u16string> common;
    for (const std::u16string& text : AcceptedTexts())
        if (!Failed(db.Rows(text))) common.push_back(text);
    ASSERT_FALSE(common.empty());
    for (const WrittenBack& w : WriteBack(trees, common, AllLayouts())) {
        SCOPED_TRACE(Utf16ToUtf8(w.Text) + " written " + w.In->Name + ": " + Utf16ToUtf8(w.Written));
        EXPECT_EQ(db.Rows(w.Written), db.Rows(w.Text));
    }
    ::testing::Test::RecordProperty("commonTexts", static_cast<int>(common.size()));
    ::testing::Test::RecordProperty("acceptedTexts", static_cast<int>(AcceptedTexts().size()));
}

// The same on the PostgreSQL test server, in a schema of its own. PostgreSQL folds names written bare to lower case
// where Oracle folds them to upper case, so the layout that quotes every name is left out there.
class OraclePostgreSQLMeaningTest : public PostgreSQLSchemaMeaningTest {
protected:
    void SetUp() override {
        std::string whyNot;
        if (!UseOwnSchema("oracle_meaning_", kFixture, whyNot)) GTEST_SKIP() << whyNot;
    }
};

TEST_F(OraclePostgreSQLMeaningTest, TextsPostgreSQLReadsGiveTheSameRowsWrittenBack) {
    std::vector<std::u16string> common;
    for (const std::u16string& text : AcceptedTexts())
        if (RowsIfRead(text)) common.push_back(text);
    ASSERT_FALSE(common.empty());
    std::vector<const Layout*> layouts;
    for (const Layout& layout : kLayouts)
        if (std::string(layout.Name) != "every name quoted") layouts.push_back(&layout);
    OracleTrees trees;
    for (const WrittenBack& w : WriteBack(trees, common, layouts)) {
        SCOPED_TRACE(Utf16ToUtf8(w.Text) + " written " + w.In->Name + ": " + Utf16ToUtf8(w.Written));
        EXPECT_EQ(RowsIfRead(w.Written), RowsIfRead(w.Text));
    }
    ::testing::Test::RecordProperty("commonTexts", static_cast<int>(common.size()));
}

// The dialect's keywords and built-in functions, bare where Oracle reads a built-in: the PL/SQL grammar reads the
// quoting printer's text wherever it reads the original (it tells no meaning; the written-text probe of every
// dialect keeps the built-ins bare).
TEST(OracleMeaningTest, BuiltinProbe) {
    OracleTrees trees;
    BuiltinProbeResult result = ProbeBuiltins(trees, BuiltinProbeWords(trees));
    std::string whyNot;
    const auto answers = AskOracleJudge(JudgedTexts(result), whyNot);
    if (!answers) GTEST_SKIP() << whyNot;
    JudgeAnswers(result, *answers, [](const std::string& answer) { return answer == "ok"; });
    ExpectNoChangedBuiltin(result, "Oracle", "the PL/SQL grammar");
}

} // namespace
} // namespace velmar::test
