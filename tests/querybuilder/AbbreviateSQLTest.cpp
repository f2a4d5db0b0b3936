/*
 * Checks AbbreviateSQL against a table of texts: SELECT and FROM become SEL and FRM in either
 * letter case, and a result over 25 characters is cut and ends in " ...".
 */
#include "querybuilder/AbbreviateSQL.h"

#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velmar::test {
namespace {

struct AbbreviationCase {
    const char16_t* Text;
    const char16_t* Abbreviated;
};

// GoogleTest finds this by argument-dependent lookup; otherwise it would print a case as raw
// bytes.
void PrintTo(const AbbreviationCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Text); }

class Abbreviation : public ::testing::TestWithParam<AbbreviationCase> {};

TEST_P(Abbreviation, ShortensKeywordsThenCutsAfter25Characters) {
    EXPECT_EQ(AbbreviateSQL(GetParam().Text), GetParam().Abbreviated);
}

// The order of steps shows in the 26 characters of "SELECT a, b FROM t WHERE a", which shorten to
// 22 and stay uncut. SELECTED and FROMAGE show that only whole words are replaced.
INSTANTIATE_TEST_SUITE_P(
    Texts, Abbreviation,
    ::testing::Values(AbbreviationCase{u"0123456789", u"0123456789"},
                      AbbreviationCase{u"0123456789012345678901234", u"0123456789012345678901234"},
                      AbbreviationCase{u"01234567890123456789012345", u"0123456789012345678901234 ..."},
                      AbbreviationCase{u"select a from t", u"SEL a FRM t"},
                      AbbreviationCase{u"SELECT a, b FROM t WHERE a", u"SEL a, b FRM t WHERE a"},
                      AbbreviationCase{u"SELECT abc, def FROM tablename", u"SEL abc, def FRM tablenam ..."},
                      AbbreviationCase{u"SELECTED FROMAGE", u"SELECTED FROMAGE"}));

} // namespace
} // namespace velmar::test
