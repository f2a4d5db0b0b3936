#include "PGSQLTrees.h"

#include "dialects/RoundTrip.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmar::test {
namespace {

// Texts beside the main road: the dialect's own clauses and nodes.
const RoundTripText kTexts[] = {
    {u"SELECT a INTO TEMP TABLE s.\"New T\" FROM t LIMIT 1"},
    {u"SELECT a INTO n FROM t UNION SELECT b FROM u OFFSET 2"},
    {u"SELECT $1, a[1], a[1:2][3], ?, :p FROM t;"},
    {u"(SELECT a FROM t LIMIT 1) q", TacParseEntry::FromObject},
    {u"s.t AS x", TacParseEntry::FromObject},
    {u"a + 1 = b", TacParseEntry::Expression},
    {u"\"a\"\"b\"", TacParseEntry::Identifier},
};

class PGSQLRoundTripTest : public ::testing::TestWithParam<Layout> {
protected:
    PGSQLTrees trees;
};

// Read, write, read the written text and write again: the second text is the first, the second tree is the
// first node by node (LIMIT, OFFSET and INTO in the extenders included), on the same entry.
TEST_P(PGSQLRoundTripTest, WrittenTextReadsBackToTheSameTree) {
    std::vector<RoundTripText> texts(std::begin(kTexts), std::end(kTexts));
    for (const char16_t* text : kPGSQLMainRoadTexts) texts.push_back({text});
    for (const RoundTripText& t : texts) CheckRoundTrip(trees, GetParam(), t);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PGSQLRoundTripTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

} // namespace
} // namespace velmar::test
