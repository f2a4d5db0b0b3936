#pragma once

#include "GrammarCase.h"
#include "RoundTrip.h"
#include "sqlite/SQLiteRows.h"
#include "support/TSQLJudges.h"

#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace velmar::test {

// The meaning checks of the T-SQL dialects, whose servers run neither here nor in CI: the T-SQL reader of the SQL
// translator must give the same tree for a text and for the text our tree writes back, and SQLite, where it reads
// the text, the same rows.

// Texts with the reason why the check reads their written texts otherwise.
using TReadsOtherwise = std::map<std::u16string, const char*>;

// Every accepted SELECT statement of the grammar cases, each once.
inline std::vector<std::u16string> AcceptedSelectTexts(std::span<const GrammarCase> cases) {
    std::vector<std::u16string> texts;
    for (const GrammarCase& c : cases)
        if (c.Accepted && c.Modes != Mode::CriteriaOnly && c.Entry == TacParseEntry::SelectStatement &&
            std::find(texts.begin(), texts.end(), c.Text) == texts.end())
            texts.emplace_back(c.Text);
    return texts;
}

// Where two trees first differ, with a little of each around it.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    const std::size_t at =
        static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    const std::size_t from = at < 60 ? 0 : at - 60;
    return "..." + a.substr(from, 120) + "\n   ..." + b.substr(from, 120);
}

// A text and what our tree writes back of it in one layout.
struct WrittenBack {
    std::u16string Text;
    const Layout* In;
    std::u16string Written;
};

// The written texts of each text in the layouts that keep the tree (bracketing AND groups adds brackets the judge
// keeps as nodes).
template <class Trees>
std::vector<WrittenBack> WriteBack(Trees& trees, const std::vector<std::u16string>& texts) {
    std::vector<WrittenBack> written;
    for (const std::u16string& text : texts) {
        TastNodeHandle tree;
        try {
            tree = trees.Parse(TacParseEntry::SelectStatement, text);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "no tree for " << Utf16ToUtf8(text) << ": " << error.what();
            continue;
        }
        for (const Layout& layout : kLayouts)
            if (layout.Trees != Compare::FixedPointOnly)
                written.push_back({text, &layout, WriteInLayout(layout, *tree)});
    }
    return written;
}

// Each listed text reads otherwise in some layout.
inline void ExpectListedDiffer(const TReadsOtherwise& listed, const std::set<std::u16string>& differing,
                               const char* what) {
    for (const auto& [text, reason] : listed)
        EXPECT_TRUE(differing.contains(text))
            << Utf16ToUtf8(text) << ": listed (" << reason << ") but " << what << " the same";
}

// The judge's tree of every text that it reads equals that of each written text, unless listed; skips the test
// when the judge is missing. Records the figures as properties of the test.
template <class Trees>
void ExpectJudgeReadsTheWrittenTexts(Trees& trees, const std::vector<std::u16string>& texts,
                                     const TReadsOtherwise& listed) {
    const std::vector<WrittenBack> written = WriteBack(trees, texts);
    std::vector<std::u16string> asked = texts;
    for (const WrittenBack& w : written) asked.push_back(w.Written);
    std::string whyNot;
    const auto answers = AskTSQLJudge(TSQLJudge::Meaning, asked, whyNot);
    if (!answers) GTEST_SKIP() << whyNot;
    std::map<std::u16string, std::string> treeOf;
    for (std::size_t i = 0; i < texts.size(); ++i) treeOf[asked[i]] = (*answers)[i];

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
        const std::string& back = (*answers)[texts.size() + i];
        if (listed.contains(written[i].Text)) {
            if (back != original) differing.insert(written[i].Text);
            continue;
        }
        EXPECT_TRUE(back == original) << FirstDifference(original, back);
        if (back == original) ++equal;
    }
    ExpectListedDiffer(listed, differing, "read");
    ::testing::Test::RecordProperty("equal", equal);
    ::testing::Test::RecordProperty("listed", static_cast<int>(listed.size()));
    ::testing::Test::RecordProperty("compared", static_cast<int>(written.size()) - unread);
    ::testing::Test::RecordProperty("unreadByTheJudge", unread);
}

inline bool Failed(const std::vector<std::string>& rows) { return !rows.empty() && rows.back().starts_with("error: "); }

// The texts SQLite reads give the same rows there as each of their written texts, unless listed. Records the
// figures as properties of the test.
template <class Trees>
void ExpectSQLiteRowsOfTheWrittenTexts(Trees& trees, const SQLiteFixture& db, const std::vector<std::u16string>& texts,
                                       const TReadsOtherwise& listed) {
    std::vector<std::u16string> common;
    for (const std::u16string& text : texts)
        if (!Failed(db.Rows(text))) common.push_back(text);
    ASSERT_FALSE(common.empty());
    std::set<std::u16string> differing;
    for (const WrittenBack& w : WriteBack(trees, common)) {
        SCOPED_TRACE(Utf16ToUtf8(w.Text) + " written " + w.In->Name + ": " + Utf16ToUtf8(w.Written));
        const std::vector<std::string> rows = db.Rows(w.Text);
        const std::vector<std::string> back = db.Rows(w.Written);
        if (listed.contains(w.Text)) {
            if (back != rows) differing.insert(w.Text);
            continue;
        }
        EXPECT_EQ(back, rows);
    }
    ExpectListedDiffer(listed, differing, "gives");
    ::testing::Test::RecordProperty("commonTexts", static_cast<int>(common.size()));
    ::testing::Test::RecordProperty("acceptedTexts", static_cast<int>(texts.size()));
}

} // namespace velmar::test
