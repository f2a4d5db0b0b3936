#include "support/TSQLJudges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// One run answers every text in its place, texts on several lines and outside ASCII included.
TEST(TSQLJudgesTest, TheSyntaxJudgeAnswersEachTextInItsPlace) {
    const std::vector<std::u16string> texts = {
        u"SELECT TOP 10 [a b], x.c FROM dbo.t x WITH (NOLOCK)",
        u"SELECT FROM t",
        u"select a\nfrom t\r\nwhere b = N'Grüße'",
        u"SELECT a FROM t WHERE",
    };
    std::string whyNot;
    const auto answers = AskTSQLJudge(TSQLJudge::Syntax, texts, whyNot);
    if (!answers) GTEST_SKIP() << whyNot;
    ASSERT_EQ(answers->size(), texts.size());
    EXPECT_EQ((*answers)[0], "ok");
    EXPECT_TRUE((*answers)[1].starts_with("error 1:7")) << (*answers)[1];
    EXPECT_EQ((*answers)[2], "ok");
    EXPECT_TRUE((*answers)[3].starts_with("error")) << (*answers)[3];
}

// Trees that differ only in how names are written are equal; a different name or a text that does not parse is not.
TEST(TSQLJudgesTest, TheMeaningJudgeTakesOutPositionsQuotingAndNameCase) {
    const std::vector<std::u16string> texts = {
        u"SELECT a, T.b FROM dbo.T WHERE a = 'X'",
        u"select  [A], [t].[B]\nfrom [DBO].t where A = 'X'",
        u"SELECT a, T.b FROM dbo.T WHERE a = 'x'",
        u"SELECT a, T.c FROM dbo.T WHERE a = 'X'",
        u"SELECT ((",
    };
    std::string whyNot;
    const auto trees = AskTSQLJudge(TSQLJudge::Meaning, texts, whyNot);
    if (!trees) GTEST_SKIP() << whyNot;
    ASSERT_EQ(trees->size(), texts.size());
    EXPECT_FALSE((*trees)[0].starts_with("error")) << (*trees)[0];
    EXPECT_EQ((*trees)[1], (*trees)[0]);
    // The letter case of a string is its value.
    EXPECT_NE((*trees)[2], (*trees)[0]);
    EXPECT_NE((*trees)[3], (*trees)[0]);
    EXPECT_TRUE((*trees)[4].starts_with("error")) << (*trees)[4];
}

TEST(TSQLJudgesTest, NoTextsNoAnswers) {
    std::string whyNot;
    const auto answers = AskTSQLJudge(TSQLJudge::Syntax, {}, whyNot);
    if (!answers) GTEST_SKIP() << whyNot;
    EXPECT_TRUE(answers->empty());
}

} // namespace
} // namespace velmar::test
