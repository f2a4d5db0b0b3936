// No DB2 server runs here or in CI. What a text means is judged by the two DB2-family engines of the judges:
// every text of the tables that HSQLDB or Derby runs gives the same rows there before and after our tree writes it
// back, in the default layout and with every name quoted. ONLY (t) is judged on the PostgreSQL test server, whose
// tables inherit as DB2's typed tables do.
#include "DB2Cases.h"
#include "DB2Judge.h"
#include "DB2Trees.h"

#include "dialects/ServerMeaningTest.h"
#include "dialects/TSQLMeaning.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// The forms whose meaning a tree can lose: the select mode, a special register, TRIM's side before FROM, the
// DB2 clauses on the extenders.
const char16_t* const kMeaningForms[] = {
    u"SELECT DISTINCT d FROM t",
    u"SELECT ALL d, s FROM t",
    u"SELECT DISTINCT a, b FROM t ORDER BY a DESC, b",
    u"SELECT CURRENT DATE FROM t",
    u"SELECT CURRENT SCHEMA, a FROM t",
    u"SELECT TRIM(BOTH FROM d), TRIM(LEADING FROM s), TRIM(TRAILING FROM s) FROM t",
    u"SELECT TRIM(B FROM d), TRIM(L FROM s), TRIM(T FROM s) FROM t",
    u"SELECT a FROM t ORDER BY a FETCH FIRST 2 ROWS ONLY",
    u"SELECT a FROM t ORDER BY a DESC FETCH FIRST ROW ONLY",
    u"SELECT t.a, u.b FROM t INNER JOIN u ON t.a = u.a LEFT OUTER JOIN v ON v.a = t.a ORDER BY t.a, u.b",
    u"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.a = t.a) AND a IN (SELECT a FROM u) UNION ALL "
    u"SELECT b FROM u WHERE b NOT IN (1, 2) ORDER BY 1",
    u"SELECT CASE WHEN a > 1 THEN 'big' ELSE 'small' END FROM t ORDER BY a",
    u"SELECT CASE a WHEN 1 THEN 'one' END, d || s FROM t ORDER BY a",
    u"SELECT a, DATE '2001-02-03', TIME '10:00:00', TIMESTAMP '2001-02-03 10:00:00' FROM t WHERE DATE '2001-02-03' > "
    u"DATE '2000-01-01' ORDER BY a",
};

std::vector<std::u16string> MeaningTexts() {
    std::vector<std::u16string> texts = AcceptedSelectTexts(kDB2Statements);
    for (const char16_t* text : kMeaningForms)
        if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.emplace_back(text);
    return texts;
}

const Layout& EveryNameQuoted() {
    return *std::find_if(std::begin(kLayouts), std::end(kLayouts),
                         [](const Layout& layout) { return std::string(layout.Name) == "every name quoted"; });
}

// Without ORDER BY an engine may give the rows in any order.
std::optional<std::vector<std::string>> ComparableRows(const std::u16string& text, const std::string& answer) {
    std::optional<std::vector<std::string>> rows = RowsOf(answer);
    std::string upper = Utf16ToUtf8(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (rows && upper.find("ORDER BY") == std::string::npos) std::sort(rows->begin(), rows->end());
    return rows;
}

// The texts the engine runs give the same rows written back, unless listed with the reason; every listed text
// gives other rows. Records how many texts the engine ran.
void ExpectSameRowsWrittenBack(DB2Engine engine, const TReadsOtherwise& listed) {
    const std::vector<std::u16string> texts = MeaningTexts();
    std::string whyNot;
    const auto answers = AskDB2Judge(engine, DB2JudgeMode::Rows, texts, whyNot);
    if (!answers) GTEST_SKIP() << whyNot;

    DB2Trees trees;
    std::vector<WrittenBack> written;
    std::vector<std::vector<std::string>> rowsOf;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto rows = ComparableRows(texts[i], (*answers)[i]);
        if (!rows) continue;
        TastNodeHandle tree;
        try {
            tree = trees.Parse(TacParseEntry::SelectStatement, texts[i]);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "no tree for " << Utf16ToUtf8(texts[i]) << ": " << error.what();
            continue;
        }
        EXPECT_TRUE(tree) << Utf16ToUtf8(texts[i]);
        if (!tree) continue;
        for (const Layout* layout : {&kLayouts[0], &EveryNameQuoted()}) {
            written.push_back({texts[i], layout, WriteInLayout(*layout, *tree)});
            rowsOf.push_back(*rows);
        }
    }
    std::vector<std::u16string> writtenTexts;
    for (const WrittenBack& w : written) writtenTexts.push_back(w.Written);
    const auto back = AskDB2Judge(engine, DB2JudgeMode::Rows, writtenTexts, whyNot);
    ASSERT_TRUE(back) << whyNot;

    std::set<std::u16string> differing;
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(Utf16ToUtf8(written[i].Text) + " written " + written[i].In->Name + ": " +
                     Utf16ToUtf8(written[i].Written) + " -> " + (*back)[i]);
        const auto rows = ComparableRows(written[i].Written, (*back)[i]);
        if (listed.contains(written[i].Text)) {
            if (rows != rowsOf[i]) differing.insert(written[i].Text);
            continue;
        }
        EXPECT_EQ(rows, rowsOf[i]);
    }
    ExpectListedDiffer(listed, differing, "gives");
    ::testing::Test::RecordProperty("textsRun", static_cast<int>(written.size() / 2));
}

// The texts both engines read otherwise once written back, each with the reason.
const TReadsOtherwise kReadOtherwise;

TEST(DB2MeaningTest, TextsHSQLDBRunsGiveTheSameRowsWrittenBack) {
    ExpectSameRowsWrittenBack(DB2Engine::HSQLDB, kReadOtherwise);
}

TEST(DB2MeaningTest, TextsDerbyRunsGiveTheSameRowsWrittenBack) {
    ExpectSameRowsWrittenBack(DB2Engine::Derby, kReadOtherwise);
}

// The engines run the forms that showed the faults, so that the checks above reach them.
TEST(DB2MeaningTest, TheEnginesRunTheFormsThatLostTheirMeaning) {
    const std::vector<std::u16string> texts = {u"SELECT DISTINCT d FROM t", u"SELECT CURRENT DATE FROM t",
                                               u"SELECT TRIM(BOTH FROM d), TRIM(LEADING FROM s) FROM t"};
    std::string whyNot;
    const auto answers = AskDB2Judge(DB2Engine::Derby, DB2JudgeMode::Rows, texts, whyNot);
    if (!answers) GTEST_SKIP() << whyNot;
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_TRUE(RowsOf((*answers)[i])) << (*answers)[i];
}

// ONLY (p) reads the rows of p alone, not those of the tables that inherit from it. Only the default layout: a
// quoted name keeps DB2's upper case, which PostgreSQL does not fold.
class DB2PostgreSQLMeaningTest : public PostgreSQLSchemaMeaningTest {
protected:
    void SetUp() override {
        static const char* const kHierarchy[] = {
            "create table p (a integer)",
            "create table q (b integer) inherits (p)",
            "insert into p values (1)",
            "insert into q values (2, 20)",
        };
        std::string whyNot;
        if (!UseOwnSchema("db2_meaning_", kHierarchy, whyNot)) GTEST_SKIP() << whyNot;
    }
};

TEST_F(DB2PostgreSQLMeaningTest, OnlyKeepsTheRowsOfTheTableAlone) {
    DB2Trees trees;
    for (const char16_t* text : {u"SELECT a FROM ONLY (p)", u"SELECT x.a FROM ONLY (p) AS x ORDER BY x.a"}) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        const auto rows = RowsIfRead(text);
        ASSERT_TRUE(rows);
        EXPECT_EQ(*rows, std::vector<std::string>{"1"});
        const TastNodeHandle tree = trees.Parse(TacParseEntry::SelectStatement, text);
        ASSERT_TRUE(tree);
        const std::u16string written = WriteInLayout(kLayouts[0], *tree);
        EXPECT_EQ(RowsIfRead(written), rows) << Utf16ToUtf8(written);
    }
}

} // namespace
} // namespace velmar::test
