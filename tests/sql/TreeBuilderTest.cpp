/*
 * Checks how identifier tokens become tree nodes and how token kinds map to fixed spellings. One
 * test hands raw token texts to a builder on a base context, the other fills a lookup table from
 * the SQL-92 vocabulary and asks it about tokens. Both make their tokens by hand, so no scanner
 * runs.
 */
#include "sql/engine/TreeBuilder.h"
#include "dialects/sql92/SQL92Scanner.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/tree/Token.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar::test {
namespace {

struct IdentifierCase {
    std::u16string Text;
    bool Quoted;
    std::u16string Open;
    std::u16string Close;
    std::u16string Name;
};

// The kit reads the quotes every dialect gives it: a doubled closing quote inside stands for one.
TEST(TreeBuilderTest, QuotedIdentifiersLoseTheirQuotesAndBecomeCaseSensitive) {
    // Of four quotes the outer two fall away and the doubled pair left inside gives one. In [a[b]
    // the inner opening quote stays as it is, since doubling concerns the closing quote alone.
    const IdentifierCase cases[] = {
        {u"Abc", false, u"\"", u"\"", u"Abc"},
        {u"\"Abc\"", true, u"\"", u"\"", u"Abc"},
        {u"\"a\"\"b\"", true, u"\"", u"\"", u"a\"b"},
        {u"\"\"\"\"", true, u"\"", u"\"", u"\""},
        {u"[a]]b]", true, u"[", u"]", u"a]b"},
        {u"[a[b]", true, u"[", u"]", u"a[b"},
        {u"``", true, u"`", u"`", u""},
    };
    TacBaseSQLContext context;
    const TacTreeBuilder builder(context);
    for (const IdentifierCase& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        TacToken token;
        token.Text = c.Text;
        const TastPtr<TastTokenIdentifier> identifier = builder.Identifier(token, c.Quoted, c.Open, c.Close);
        EXPECT_EQ(identifier->Text(), c.Name);
        EXPECT_EQ(identifier->CaseSensitive, c.Quoted);
    }
}

TEST(TreeBuilderTest, FixedTextsAreLookedUpByTokenKindAndNameOnlyTheDialectsTokens) {
    const TacFixedTexts texts(SQL92Scanner::Vocabulary(), {{"SMALLINT", u"SmallInt"}, {"CHAR_LENGTH", u"Char_Length"}});
    TacToken token;
    token.Kind = SQL92Scanner::Vocabulary().Find("SMALLINT");
    token.Text = u"smallint";
    EXPECT_EQ(texts[token], u"SmallInt");
    // The text still says smallint, so the miss shows that the kind alone decides.
    token.Kind = SQL92Scanner::Vocabulary().Find("INT");
    EXPECT_FALSE(texts.Has(token));
    EXPECT_THROW(texts[token], EInvalidOperation);
    // A name unknown to the vocabulary is refused when the table is built, not at the first
    // lookup.
    EXPECT_THROW(TacFixedTexts(SQL92Scanner::Vocabulary(), {{"NO_SUCH_WORD", u"x"}}), EInvalidOperation);
}

} // namespace
} // namespace velmar::test
