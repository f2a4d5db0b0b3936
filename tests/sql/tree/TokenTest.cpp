/*
 * Checks how tokens keep their text and write it back as SQL, above all when an identifier gets
 * quotes. The fixture gives its context a dialect provider before a test makes a token, and tests
 * then change the provider's settings or put another provider in its place. Tokens are made from a
 * name with its case flag, from SQL text, or from a piece of a shared statement. Written sends
 * them through one shared builder, and the result is compared as UTF-8. The quoting rules sit in a
 * table that a parameterized test runs row by row.
 */
#include "sql/tree/Token.h"

#include "DialectProvider.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmar {
namespace {

class TokenTest : public ::testing::Test {
protected:
    // Declared before the context that gets its address, so it is destroyed after that context.
    test::DialectProvider provider;
    TacBaseSQLContext context;
    TSQLBuilderFast builder;

    void SetUp() override {
        provider.Refused = u"refused";
        context.SetSyntaxProvider(&provider);
    }

    // The mode stays set on the shared builder, so it is passed on each call rather than left over
    // from the last one. Other builder settings, such as the keyword format, are kept between
    // calls.
    std::string Written(TastNode& node, TacIdentQuotation mode) {
        builder.SetQuoteIdentifiers(mode);
        return Utf16ToUtf8(node.GetSQLText(builder));
    }
};

// A token that keeps its text in a way of its own.
class TestMarkedToken : public TastToken {
    // The added mark shows whether a text went through this override: a token made from lorem must
    // answer lorem!, however the text was handed over.
    VELMAR_NODE_CLASS(TestMarkedToken, TastToken)
    void SetText(const std::u16string& text) override { TastToken::SetText(text + u"!"); }

protected:
    explicit TestMarkedToken(TacBaseSQLContext& context) : TastToken(context) {}
};

// One row of the quoting table. CaseRule, Close and AsciiFoldingOnly set up the provider, Text and
// CaseSensitive make the token, and Mode and Written are the request and the expected output.
struct QuoteCase {
    const char* Name;
    TacIdentCaseSensitivity CaseRule;
    TacIdentQuotation Mode;
    const char16_t* Text;
    // True stands for a name that was read in quotes, whose case is therefore exact.
    bool CaseSensitive;
    // Only the closing quote varies; the opening one stays the provider's own, which is why a
    // closing ]] gives "a]]b]].
    const char16_t* Close;
    const char* Written;
    // Last and with a default, so that rows which do not need it can leave it out.
    bool AsciiFoldingOnly = false;
};

// With upper folding, a bare Name would be read as NAME, so the quoted Name keeps its quotes while
// the quoted NAME can lose them. The other way round, quoting an unquoted emp fixes its case, so
// it has to be folded first and comes out as "EMP". A one-character closing quote inside the name
// is doubled: a"b becomes "a""b". An empty name is written as a pair of quotes only if it was read
// in quotes and the mode allows them.
const QuoteCase kQuoteCases[] = {
    {"QuotedMixedCaseStaysQuoted", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icIfNeed, u"Name",
     true, u"\"", "\"Name\""},
    {"QuotedFoldedNameIsPlain", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icIfNeed, u"NAME",
     true, u"\"", "NAME"},
    {"QuotedLowerNameInALowerFoldingDialect", TacIdentCaseSensitivity::icsSensitiveLowerCase,
     TacIdentQuotation::icIfNeed, u"name", true, u"\"", "name"},
    {"UnquotedNameIsPlain", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icIfNeed, u"emp", false,
     u"\"", "emp"},
    {"QuotedMixedCaseInACaseBlindDialect", TacIdentCaseSensitivity::icsNonSensitive, TacIdentQuotation::icIfNeed,
     u"Name", true, u"\"", "Name"},
    {"AllQuotesTheFoldedName", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icAll, u"emp", false,
     u"\"", "\"EMP\""},
    {"AllKeepsAQuotedName", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icAll, u"emp", true,
     u"\"", "\"emp\""},
    {"AllKeepsTheCaseInACaseBlindDialect", TacIdentCaseSensitivity::icsNonSensitive, TacIdentQuotation::icAll, u"emp",
     false, u"\"", "\"emp\""},
    {"NoneWritesTheTextAsItIs", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icNone, u"a b", true,
     u"\"", "a b"},
    {"IrregularNameIsQuoted", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icIfNeed, u"order id",
     true, u"\"", "\"order id\""},
    {"RefusedNameIsQuoted", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icIfNeed, u"refused",
     true, u"\"", "\"refused\""},
    {"KeywordIsQuoted", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icIfNeed, u"select", false,
     u"\"", "\"SELECT\""},
    {"ClosingQuoteIsDoubled", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icIfNeed, u"a\"b",
     true, u"\"", "\"a\"\"b\""},
    {"TwoCharacterClosingQuoteIsNotDoubled", TacIdentCaseSensitivity::icsSensitiveUpperCase,
     TacIdentQuotation::icIfNeed, u"a]]b", true, u"]]", "\"a]]b]]"},
    {"EmptyQuotedNameKeepsItsQuotes", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icIfNeed, u"",
     true, u"\"", "\"\""},
    {"EmptyQuotedNameWithEveryNameQuoted", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icAll,
     u"", true, u"\"", "\"\""},
    {"EmptyQuotedNameUnquotedWritesNothing", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icNone,
     u"", true, u"\"", ""},
    {"EmptyUnquotedNameWritesNothing", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icAll, u"",
     false, u"\"", ""},
    {"QuotedKeywordReadAsANameKeepsItsQuotes", TacIdentCaseSensitivity::icsSensitiveUpperCase,
     TacIdentQuotation::icIfNeed, u"COUNT", true, u"\"", "\"COUNT\""},
    {"UnquotedKeywordReadAsANameStaysBare", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icIfNeed,
     u"count", false, u"\"", "count"},
    {"OperatorAndNameIsQuoted", TacIdentCaseSensitivity::icsNonSensitive, TacIdentQuotation::icIfNeed, u"~i", true,
     u"\"", "\"~i\""},
    {"BracketedTextIsQuoted", TacIdentCaseSensitivity::icsNonSensitive, TacIdentQuotation::icIfNeed, u"[1,3]", false,
     u"\"", "\"[1,3]\""},
    {"NameBeginningWithADigitIsQuoted", TacIdentCaseSensitivity::icsNonSensitive, TacIdentQuotation::icIfNeed, u"1a",
     true, u"\"", "\"1a\""},
    {"NonASCIILettersArePlain", TacIdentCaseSensitivity::icsNonSensitive, TacIdentQuotation::icIfNeed, u"città", true,
     u"\"", "città"},
    // How a server folds a letter beyond ASCII that has a case mapping is its own, unless it folds ASCII letters
    // alone: the bare name is written as read.
    {"UpperFoldOfSharpSIsNotKnown", TacIdentCaseSensitivity::icsSensitiveUpperCase, TacIdentQuotation::icAll, u"straße",
     false, u"\"", "straße"},
    {"LowerFoldOfCapitalsBeyondAsciiIsNotKnown", TacIdentCaseSensitivity::icsSensitiveLowerCase,
     TacIdentQuotation::icAll, u"ÉtÉ", false, u"\"", "ÉtÉ"},
    {"UpperFoldKeepsLettersWithoutAnUpperMapping", TacIdentCaseSensitivity::icsSensitiveUpperCase,
     TacIdentQuotation::icAll, u"Émile_\u212A", false, u"\"", "\"ÉMILE_\u212A\""},
    {"AsciiFoldingKeepsCapitalsBeyondAscii", TacIdentCaseSensitivity::icsSensitiveLowerCase, TacIdentQuotation::icAll,
     u"ÉtÉ_\u212A", false, u"\"", "\"ÉtÉ_\u212A\"", true},
    {"AsciiFoldingFoldsAsciiLetters", TacIdentCaseSensitivity::icsSensitiveLowerCase, TacIdentQuotation::icAll,
     u"StraßE", false, u"\"", "\"straße\"", true},
    {"QuotedNameOfAnUnknownFoldKeepsItsQuotes", TacIdentCaseSensitivity::icsSensitiveUpperCase,
     TacIdentQuotation::icIfNeed, u"ÉTé", true, u"\"", "\"ÉTé\""},
    {"QuotedNameTheAsciiFoldKeepsIsPlain", TacIdentCaseSensitivity::icsSensitiveLowerCase, TacIdentQuotation::icIfNeed,
     u"Été", true, u"\"", "Été", true},
};

// Joins the fixture with the table row, so the test below has the provider, the context and
// Written at hand.
class IdentifierQuotingTest : public TokenTest, public ::testing::WithParamInterface<QuoteCase> {};

// The provider takes the row's settings before the identifier is made, so the token meets the
// row's dialect from the start.
TEST_P(IdentifierQuotingTest, WritesTheNameAsTheDialectAndModeAsk) {
    const QuoteCase& c = GetParam();
    provider.SetIdentCaseSens(c.CaseRule);
    provider.Close = c.Close;
    provider.AsciiFoldingOnly = c.AsciiFoldingOnly;
    auto identifier = TastTokenIdentifier::CreateWithCase(context, c.Text, c.CaseSensitive);
    EXPECT_EQ(Written(*identifier, c.Mode), c.Written);
}

// The row's Name becomes the end of the test's name, so it must be unique in the table and made of
// letters and digits, as GoogleTest asks.
INSTANTIATE_TEST_SUITE_P(Cases, IdentifierQuotingTest, ::testing::ValuesIn(kQuoteCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// The name has a space and the mode asks for quotes everywhere, yet without a provider the text
// comes out bare.
TEST_F(TokenTest, WithoutADialectNothingIsQuoted) {
    context.SetSyntaxProvider(nullptr);
    auto identifier = TastTokenIdentifier::CreateWithCase(context, u"a b", true);
    EXPECT_FALSE(identifier->Regular());
    EXPECT_EQ(Written(*identifier, TacIdentQuotation::icAll), "a b");
}

// A provider that names no dialect cannot tell plain names, so every name is written quoted where needed.
TEST_F(TokenTest, WithAProviderWithoutADialectNoNameIsPlain) {
    // The base provider still supplies quotes and a case rule: emp is not regular, so it is
    // quoted, and it is folded to EMP on the way.
    TacBaseSyntaxProvider bare;
    context.SetSyntaxProvider(&bare);
    auto identifier = TastTokenIdentifier::CreateWithCase(context, u"emp", false);
    EXPECT_FALSE(identifier->Regular());
    EXPECT_EQ(Written(*identifier, TacIdentQuotation::icIfNeed), "\"EMP\"");
}

// Regular follows the dialect: recomputed on a syntax change, copied only within one context.
TEST_F(TokenTest, RegularFollowsTheDialect) {
    TacBaseSQLContext plainContext;
    auto identifier = TastTokenIdentifier::CreateWithCase(plainContext, u"emp", false);
    EXPECT_FALSE(identifier->Regular());
    // The token already exists here; setting the provider on its context must turn its answer from
    // false to true.
    plainContext.SetSyntaxProvider(&provider);
    EXPECT_TRUE(identifier->Regular());

    // This changes the provider without telling the context, so a new token is made to meet the
    // new setting.
    provider.Refused = u"emp";
    auto refused = TastTokenIdentifier::CreateWithCase(context, u"emp", false);
    EXPECT_FALSE(refused->Regular());
    EXPECT_FALSE(TastTokenIdentifier::CreateWithCase(context, u"select", false)->Regular());
    // This provider does not have emp set as refused. A clone into its context must ask the new
    // dialect and become regular, while a clone within the old context stays refused.
    test::DialectProvider lenient;
    TacBaseSQLContext lenientContext;
    lenientContext.SetSyntaxProvider(&lenient);
    EXPECT_TRUE(refused->Clone(lenientContext)->Regular());
    EXPECT_FALSE(refused->Clone(context)->Regular());
}

// Sql is the input; Text and CaseSensitive are what the identifier made from it must hold.
struct ParseCase {
    const char16_t* Sql;
    const char16_t* Text;
    bool CaseSensitive;
};

TEST_F(TokenTest, ParsingRemovesTheQuotes) {
    // The outer quotes go and a doubled quote inside becomes one: "a""b" is read as a"b. Both ""
    // and no text at all give an empty name, so only the case flag tells them apart. An unclosed
    // quote is not removed but stays as part of the name.
    const ParseCase cases[] = {
        {u"emp", u"emp", false},
        {u"\"Emp\"", u"Emp", true},
        {u"\"a\"\"b\"", u"a\"b", true},
        {u"\"\"", u"", true},
        {u"", u"", false},
        // Texts the dialect reads only in quotes are exact names, their quotes doubled where needed.
        {u"a b", u"a b", true},
        {u"select", u"select", true},
        {u"\"", u"\"", true},
        {u"\"open", u"\"open", true},
    };
    // The SQL text is added to each failure message, since the loop would otherwise not show which
    // case failed.
    for (const ParseCase& c : cases) {
        auto identifier = TastTokenIdentifier::CreateFromSQL(context, c.Sql);
        EXPECT_EQ(identifier->Text(), c.Text) << Utf16ToUtf8(c.Sql);
        EXPECT_EQ(identifier->CaseSensitive, c.CaseSensitive) << Utf16ToUtf8(c.Sql);
    }
}

// With no provider a double quote is an ordinary character, so the text stays whole and is not
// case-sensitive.
TEST_F(TokenTest, WithoutADialectOnlyTheProvidersQuotesAreRead) {
    context.SetSyntaxProvider(nullptr);
    auto unread = TastTokenIdentifier::CreateFromSQL(context, u"\"Emp\"");
    EXPECT_EQ(unread->Text(), u"\"Emp\"");
    EXPECT_FALSE(unread->CaseSensitive);

    // Overrides the quotes and nothing else, so reading can rely only on them.
    struct BracketProvider : TacBaseSyntaxProvider {
        std::u16string GetOpeningQuote() const override { return u"["; }
        std::u16string GetClosingQuote() const override { return u"]"; }
    } brackets;
    context.SetSyntaxProvider(&brackets);
    // The brackets go and ]] becomes ], so [a]]b] is read as a]b. Double quotes mean nothing to
    // this provider and stay in the text.
    const ParseCase cases[] = {{u"[a]]b]", u"a]b", true}, {u"\"Emp\"", u"\"Emp\"", false}, {u"emp", u"emp", false}};
    for (const ParseCase& c : cases) {
        auto identifier = TastTokenIdentifier::CreateFromSQL(context, c.Sql);
        EXPECT_EQ(identifier->Text(), c.Text) << Utf16ToUtf8(c.Sql);
        EXPECT_EQ(identifier->CaseSensitive, c.CaseSensitive) << Utf16ToUtf8(c.Sql);
    }
}

TEST_F(TokenTest, TokensWriteThroughTheirOutputOperation) {
    // Upper case is for keywords alone: select becomes SELECT, while the string and the number
    // below keep their letters.
    builder.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
    EXPECT_EQ(Written(*NewToken<TastTokenKeyword>(context, u"select"), TacIdentQuotation::icIfNeed), "SELECT");
    EXPECT_EQ(Written(*NewToken<TastTokenString>(context, u"'it''s'"), TacIdentQuotation::icIfNeed), "'it''s'");
    // A plain token is not an identifier, so even the mode that quotes every name leaves a b bare.
    EXPECT_EQ(Written(*NewToken<TastToken>(context, u"a b"), TacIdentQuotation::icAll), "a b");
    auto number = NewToken<TastTokenNumber>(context, u"1.5e3");
    // The clone is written instead of the token itself, so the copy must carry the text as well.
    EXPECT_EQ(Written(*number->Clone(context), TacIdentQuotation::icIfNeed), "1.5e3");
}

// Each class is given a temporary, whose text can be taken over, and a constant, which must be
// copied; the results have to be the same. The marked token must add its mark in both cases.
TEST_F(TokenTest, ATextMadeForTheTokenIsTakenOverOnlyWhereTheClassKeepsItAsTheBaseDoes) {
    const std::u16string name = u"lorem";
    EXPECT_EQ(NewToken<TestMarkedToken>(context, std::u16string(name))->Text(), u"lorem!");
    EXPECT_EQ(NewToken<TestMarkedToken>(context, name)->Text(), u"lorem!");
    // With its quotes the text is 100002 characters long, far beyond what a string holds without
    // allocating.
    const std::u16string literal = u"'" + std::u16string(100000, u'x') + u"'";
    EXPECT_EQ(NewToken<TastTokenString>(context, std::u16string(literal))->Text(), literal);
    EXPECT_EQ(NewToken<TastTokenString>(context, literal)->Text(), literal);
}

TEST_F(TokenTest, ASharedTextIsCopiedWhenFirstReadAndThenLetGo) {
    // Counted from 0, the literal begins at 7 and takes 7 characters with its quotes; SELECT is
    // the 6 characters from 0.
    auto whole = std::make_shared<std::u16string>(u"SELECT 'lorem' FROM t");
    // A weak pointer sees whether the statement is still alive without keeping it so.
    const std::weak_ptr<std::u16string> watched = whole;
    auto literal = NewToken<TastTokenString>(context, TacSharedText{whole, 7, 7});
    auto unread = NewToken<TastTokenString>(context, TacSharedText{whole, 7, 7});
    EXPECT_EQ(NewToken<TestMarkedToken>(context, TacSharedText{whole, 0, 6})->Text(), u"SELECT!");
    // From here on only the two unread tokens can hold the statement; the marked one went at the
    // end of its own line.
    whole.reset();
    EXPECT_FALSE(watched.expired()) << "the tokens keep the statement's text";
    EXPECT_EQ(Written(*literal, TacIdentQuotation::icIfNeed), "'lorem'");
    // Reading through a clone must also make the source token let go, or the check on the next
    // line would fail.
    EXPECT_EQ(unread->Clone(context)->Text(), u"'lorem'");
    EXPECT_TRUE(watched.expired()) << "a token lets the text go once it has its own copy";
    literal->SetText(u"'x'");
    EXPECT_EQ(literal->Text(), u"'x'");
    // The statement is gone by now, so this text can come only from the copy the other token made.
    literal->Assign(*unread);
    EXPECT_EQ(literal->Text(), u"'lorem'");
}

} // namespace
} // namespace velmar
