#include "OracleJudge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

struct Verdict {
    std::u16string Text;
    // "ok", or the start of the error.
    std::string Expected;
};

// One run answers every text in its place: texts on several lines and outside ASCII, Oracle's own forms, and texts
// the parser could read only by stopping early, by reading a second statement or by reading no query.
TEST(OracleJudgeTest, EachTextGetsOneVerdictInItsPlace) {
    const std::vector<Verdict> verdicts = {
        {u"SELECT a FROM t", "ok"},
        {u"select a\nfrom t\r\nwhere b = 'Grüße' and rownum < 5", "ok"},
        {u"SELECT LEVEL, id FROM t START WITH pid IS NULL CONNECT BY NOCYCLE PRIOR id = pid", "ok"},
        {u"SELECT a FROM t WHERE b = c(+) ORDER SIBLINGS BY a", "ok"},
        {u"SELECT q'[it's]' FROM dual", "ok"},
        {u"SELECT a FROM t;", "ok"},
        {u"SELECT FROM t", "error 1:7 at \"FROM\""},
        {u"SELECT a FROM t\nWHERE", "error 2:0 at \"WHERE\""},
        {u"SELECT a FROM t x y", "error 1:18 at \"y\""},
        {u"SELECT a FROM t; SELECT b FROM u", "error 1:17 at \"SELECT\""},
        {u"x", "error 1:0 at \"x\" not a query"},
        {u"", "error 1:0 at \"<EOF>\""},
        {u"SELECT 'open FROM t", "error 1:7 unreadable from \"'open FROM t\""},
    };
    std::vector<std::u16string> texts;
    for (const Verdict& v : verdicts) texts.push_back(v.Text);
    std::string whyNot;
    const auto answers = AskOracleJudge(texts, whyNot);
    if (!answers) GTEST_SKIP() << whyNot;
    ASSERT_EQ(answers->size(), texts.size());
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE((*answers)[i].starts_with(verdicts[i].Expected)) << (*answers)[i];
    }
}

TEST(OracleJudgeTest, NoTextsNoAnswers) {
    std::string whyNot;
    const auto answers = AskOracleJudge({}, whyNot);
    if (!answers) GTEST_SKIP() << whyNot;
    EXPECT_TRUE(answers->empty());
}

} // namespace
} // namespace velmar::test
