// No SQL Server runs here or in CI. What a text means is judged twice without one: the T-SQL reader of the SQL
// translator gives the same tree for every accepted text and for the text our tree writes back, positions, quoting
// and the letter case of names aside; and the texts SQLite also reads (it takes [ ] names) give the same rows there
// before and after writing back.
#include "MSSQLCases.h"
#include "MSSQLJudges.h"
#include "MSSQLTrees.h"

#include "dialects/RoundTrip.h"
#include "dialects/sqlite/SQLiteFixture.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// Every accepted SELECT statement of the tables, each once.
std::vector<std::u16string> AcceptedTexts() {
    std::vector<std::u16string> texts;
    for (const GrammarCase& c : kMSSQLStatements)
        if (c.Accepted && c.Modes != Mode::CriteriaOnly && c.Entry == TacParseEntry::SelectStatement &&
            std::find(texts.begin(), texts.end(), c.Text) == texts.end())
            texts.emplace_back(c.Text);
    return texts;
}

// The texts whose written text the judge reads otherwise, each with the reason.
const std::map<std::u16string, const char*> kJudgeReadsOtherwise = {
    {u"SELECT a FROM t OPTION (FAST 10, MAXDOP 2, HASH JOIN, KEEPFIXED PLAN)",
     "OPTION hints only steer the plan and are dropped"},
    {u"SELECT a FROM a INNER HASH JOIN b ON x = 1 LEFT OUTER MERGE JOIN c ON 1 = 1",
     "join hints only steer the plan and are dropped"},
    {u"SELECT a FROM t WHERE a = TRUE",
     "the judge reads TRUE as a truth value; to SQL Server it is a name, written [TRUE] when every name is quoted"},
    {u"SELECT a FROM t; GO GO", "the judge reads GO as a second statement; the builder drops the batch separators"},
    {u"SELECT a FROM a JOIN b JOIN c ON x = 1 ON y = 1 CROSS JOIN d FULL JOIN e ON 1 = 1",
     "the writer brackets the nested join, which the judge keeps as a node of its own"},
};

// The texts SQLite reads otherwise than SQL Server once written back, each with the reason.
const std::map<std::u16string, const char*> kSQLiteReadsOtherwise = {
    {u"SELECT a FROM t WHERE a = TRUE",
     "TRUE is a name to SQL Server, written [TRUE] when every name is quoted; SQLite reads the bare word as 1"},
};

// Where two trees first differ, with a little of each around it.
std::string FirstDifference(const std::string& a, const std::string& b) {
    const std::size_t at =
        static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    const std::size_t from = at < 60 ? 0 : at - 60;
    return "..." + a.substr(from, 120) + "\n   ..." + b.substr(from, 120);
}

// The layouts that keep the tree: bracketing AND groups adds brackets the judge keeps as nodes.
std::vector<const Layout*> TreeKeepingLayouts() {
    std::vector<const Layout*> layouts;
    for (const Layout& layout : kLayouts)
        if (layout.Trees != Compare::FixedPointOnly) layouts.push_back(&layout);
    return layouts;
}

// A text and what our tree writes back of it in one layout.
struct WrittenBack {
    std::u16string Text;
    const Layout* In;
    std::u16string Written;
};

std::vector<WrittenBack> WriteBack(MSSQLTrees& trees, const std::vector<std::u16string>& texts) {
    std::vector<WrittenBack> written;
    for (const std::u16string& text : texts) {
        TastNodeHandle tree;
        try {
            tree = trees.Parse(TacParseEntry::SelectStatement, text);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "no tree for " << Utf16ToUtf8(text) << ": " << error.what();
            continue;
        }
        for (const Layout* layout : TreeKeepingLayouts())
            written.push_back({text, layout, WriteInLayout(*layout, *tree)});
    }
    return written;
}

TEST(MSSQLMeaningTest, TheJudgeReadsTheWrittenTextAsTheText) {
    MSSQLTrees trees;
    const std::vector<WrittenBack> written = WriteBack(trees, AcceptedTexts());
    std::vector<std::u16string> asked = AcceptedTexts();
    for (const WrittenBack& w : written) asked.push_back(w.Written);
    std::string whyNot;
    const auto answers = AskMSSQLJudge(MSSQLJudge::Meaning, asked, whyNot);
    if (!answers) GTEST_SKIP() << whyNot;
    std::map<std::u16string, std::string> treeOf;
    for (std::size_t i = 0; i < AcceptedTexts().size(); ++i) treeOf[asked[i]] = (*answers)[i];

    int equal = 0;
    int unread = 0;
    std::set<std::u16string> differing;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::string& original = treeOf[written[i].Text];
        if (original.starts_with("error")) {
            ++unread;
            continue;
        }
        SCOPED_TRACE(Utf16ToUtf8(written[i].Text) + " written " + written[i].In->Name + ": " +
                     Utf16ToUtf8(written[i].Written));
        const std::string& back = (*answers)[AcceptedTexts().size() + i];
        if (kJudgeReadsOtherwise.contains(written[i].Text)) {
            if (back != original) differing.insert(written[i].Text);
            continue;
        }
        EXPECT_TRUE(back == original) << FirstDifference(original, back);
        if (back == original) ++equal;
    }
    // A listed text differs in some layout.
    for (const auto& [text, reason] : kJudgeReadsOtherwise)
        EXPECT_TRUE(differing.contains(text)) << Utf16ToUtf8(text) << ": listed (" << reason << ") but read the same";
    ::testing::Test::RecordProperty("equal", equal);
    ::testing::Test::RecordProperty("listed", static_cast<int>(kJudgeReadsOtherwise.size()));
    ::testing::Test::RecordProperty("compared", static_cast<int>(written.size()) - unread);
    ::testing::Test::RecordProperty("unreadByTheJudge", unread);
}

// The tables and columns the texts of the tables name, with a few rows.
const char* const kFixture[] = {
    "create table t (a, b, c, d, e, x, y, s, name, text, count, ties, xml)",
    "create table u (a, b, c)",
    "create table v (a, b, c)",
    "insert into t values (1, 2, 'x1', null, 5, 1, 2, 'abc', 'n1', 't1', 3, 0, 'x'), "
    "(2, 1, 'y', 'y', 6, 2, 2, 'de', 'n2', 't2', 4, 1, null), "
    "(3, 3, 'x%', 'z', null, 3, 1, null, 'n3', null, null, 2, 'y')",
    "insert into u values (1, 2, 'x1'), (2, 5, 'q')",
    "insert into v values (3, 3, 'z')",
};

bool Failed(const std::vector<std::string>& rows) { return !rows.empty() && rows.back().starts_with("error: "); }

TEST(MSSQLMeaningTest, TextsSQLiteReadsGiveTheSameRowsWrittenBack) {
    const SQLiteFixture db(kFixture);
    MSSQLTrees trees;
    std::vector<std::u16string> common;
    for (const std::u16string& text : AcceptedTexts())
        if (!Failed(db.Rows(text))) common.push_back(text);
    ASSERT_FALSE(common.empty());
    std::set<std::u16string> differing;
    for (const WrittenBack& w : WriteBack(trees, common)) {
        SCOPED_TRACE(Utf16ToUtf8(w.Text) + " written " + w.In->Name + ": " + Utf16ToUtf8(w.Written));
        const std::vector<std::string> rows = db.Rows(w.Text);
        const std::vector<std::string> back = db.Rows(w.Written);
        if (kSQLiteReadsOtherwise.contains(w.Text)) {
            if (back != rows) differing.insert(w.Text);
            continue;
        }
        EXPECT_EQ(back, rows);
    }
    for (const auto& [text, reason] : kSQLiteReadsOtherwise)
        EXPECT_TRUE(differing.contains(text))
            << Utf16ToUtf8(text) << ": listed (" << reason << ") but gives the same rows";
    ::testing::Test::RecordProperty("commonTexts", static_cast<int>(common.size()));
    ::testing::Test::RecordProperty("acceptedTexts", static_cast<int>(AcceptedTexts().size()));
}

} // namespace
} // namespace velmar::test
