// The generic dialects have no server of their own to judge them; what they share with the others is that a
// quoted name written back reads back as the same name.
#include "KeywordProbe.h"

#include "dialects/sql2003/SQL2003SyntaxProvider.h"
#include "dialects/sql89/SQL89SyntaxProvider.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "dialects/universal/UniversalSyntaxProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace velmar::test {
namespace {

template <class Provider>
class GenericQuotedNamesTest : public ::testing::Test {};

using GenericProviders = ::testing::Types<TacUniversalSyntaxProvider, TacSQL89SyntaxProvider, TacSQL92SyntaxProvider,
                                          TacSQL2003SyntaxProvider>;
TYPED_TEST_SUITE(GenericQuotedNamesTest, GenericProviders);

// Names that no bare text spells and a quote inside a name.
const char* const kQuotedNames[] = {
    "SELECT \"~i\", \"[1,3,5,7]\", \"a\"\"b\", \"1a\" FROM t",
    "SELECT \"Mixed\", \"lower\", \"UPPER\" FROM t AS \"x y\"",
};

// A name of no characters: kept in quotes, or refused at reading where the dialect refuses it.
const char* const kEmptyName = "SELECT a AS \"\" FROM t";

// Every text keeps its quoted names through the round trip: the written text reads back to the same tree.
TYPED_TEST(GenericQuotedNamesTest, QuotedNamesReadBackTheSame) {
    DialectTrees<TypeParam> trees;
    for (const char* text : kQuotedNames) {
        const std::u16string written = CheckRoundTrip(trees, kQuotedNamesLayout, {Utf8ToUtf16(text).c_str()});
        EXPECT_NE(written.find(trees.Provider.GetOpeningQuote()), std::u16string::npos) << text;
    }
    if constexpr (std::is_same_v<TypeParam, TacUniversalSyntaxProvider>) {
        EXPECT_ANY_THROW(CheckRoundTrip(trees, kQuotedNamesLayout, {Utf8ToUtf16(kEmptyName).c_str()}));
    } else {
        const std::u16string written = CheckRoundTrip(trees, kQuotedNamesLayout, {Utf8ToUtf16(kEmptyName).c_str()});
        EXPECT_NE(written.find(u"\"\""), std::u16string::npos) << Utf16ToUtf8(written);
    }
}

// Each of the dialect's keywords quoted in each probe text reads back as the same name.
TYPED_TEST(GenericQuotedNamesTest, KeywordProbe) {
    DialectTrees<TypeParam> trees;
    std::vector<std::string> keywords;
    AddDialectKeywords(*trees.Provider.GetDialect(), keywords);
    const KeywordProbeResult result =
        ProbeKeywords(trees, keywords, '"', '"', [](const std::string&, const std::string&) { return true; });
    ExpectNoChangedText(result, std::string(trees.Provider.GetDialect()->Name()));
}

} // namespace
} // namespace velmar::test
