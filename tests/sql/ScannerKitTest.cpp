/*
 * Runs a toy SQL scanner with optional lexical forms and checks the tokens it cuts. A row of the
 * case table pairs the chosen forms with a text and the expected kinds and texts; one
 * parameterised test builds a scanner from the forms, tokenizes the text and compares. The scanner
 * edits its own start-state table while it is constructed, and from then on the state of a token's
 * first character decides which reader takes it. Further tests cover lines and columns after
 * strings that span line breaks, the lifetime of token texts, and a scanner that has read nothing.
 */
#include "ToyDialect.h"

#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velmar::test {
namespace {

// The string kinds are handed to the kit's readers as the kind of a well-formed string; an
// unclosed one is expected as toyUnknown instead.
constexpr int kString = 7;
constexpr int kDollarString = 8;
constexpr int kParam = 9;
constexpr int kArrow = 18;

// The forms a dialect may choose, each off in the plain toy dialect.
struct Forms {
    // The toy dialect lets '$' stand inside a name, so this form takes something away: p$q is one
    // name until it is set.
    bool NoDollarInNames = false;
    bool HashAndAtInNames = false;
    // One switch for two rules: '#' begins a line comment, and "--" begins one only before a
    // blank, a control character or the end of the text.
    bool HashAndBlankDashComments = false;
    bool BackslashEscapes = false;
    bool DollarQuotes = false;
    bool ContinuedStrings = false;
};

// The toy dialect with strings in single quotes and the chosen forms; "=>" is read by its own token
// reader ahead of the kit's.
class FormsScanner : public ToyScanner {
public:
    explicit FormsScanner(const Forms& forms) : forms_(forms), states_(StartStates()) {
        TacStartTable& table = states_.StartTable;
        table.SetState(u'\'', kStringState);
        // State 0 leaves '=' without a reader of its own, so one that is not part of "=>" comes
        // out as toyUnknown.
        table.SetState(u'=', 0);
        if (forms.NoDollarInNames) {
            // Both changes are needed to split p$q into p, $ and q: the first ends the name before
            // the '$', the second keeps the '$' from starting a token of another kind.
            SetIdentifierChar(u'$', false);
            table.SetState(u'$', 0);
        }
        if (forms.HashAndAtInNames) {
            SetIdentifierChar(u'#', true);
            SetIdentifierChar(u'@', true);
        }
        // Set after the branch that clears the state of '$', so if both forms were chosen the
        // dollar quotes would win.
        if (forms.DollarQuotes) table.SetState(u'$', kDollarState);
        HashLineComments = forms.HashAndBlankDashComments;
        DashCommentNeedsBlank = forms.HashAndBlankDashComments;
        // Handed over last, when the table holds all the changes above. The states are a member,
        // so they live as long as the scanner that uses them.
        UseStartStates(states_);
    }

protected:
    TacTokenDraft ReadToken() override {
        if (Ch != u'=') return ToyScanner::ReadToken();
        // Saved before the '=' is taken, so that without a following '>' the scanner can go back
        // and let the kit read the same character again. In p=q the draft is dropped and the kit
        // yields '=' as unknown; without the restore the '=' would be lost.
        const SavedState saved = Save();
        TacTokenDraft token = StartToken();
        Take(token);
        if (TakeIf(u'>', token)) {
            token.Kind = kArrow;
            return token;
        }
        Restore(saved);
        return ToyScanner::ReadToken();
    }

    // States 20 and 21 are handled here and any other is passed on to the toy dialect, so a new
    // form needs both a state set in the constructor and a branch here.
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override {
        if (state == kStringState) {
            if (forms_.BackslashEscapes)
                ReadBackslashQuoted(u'\'', kString, token);
            else
                ReadQuoted(u'\'', kString, token);
            // Works on the draft of the string just read, so 'a', a line break and 'b' end as the
            // single token 'ab'. Strings on one line stay apart.
            if (forms_.ContinuedStrings) JoinContinuedStrings(u'\'', kString, token);
        } else if (state == kDollarState) {
            // A '$' that opens no dollar quote may still start a parameter: the digits after it
            // decide. $1 becomes a kParam, while in $p no digit follows, so '$' stays an unknown
            // token and p is read as a name.
            if (!ReadDollarQuoted(kDollarString, token)) token.Kind = TakeWhile(IsDigit, token) ? kParam : toyUnknown;
        } else {
            ToyScanner::ReadStartState(state, token);
        }
    }

private:
    // Tested before the toy dialect's states, so these numbers must differ from those it uses, or
    // its readers would no longer be reached.
    static constexpr std::uint16_t kStringState = 20;
    static constexpr std::uint16_t kDollarState = 21;
    // Kept after construction because the string reader asks for the escape and continuation forms
    // at each string.
    Forms forms_;
    // The toy dialect's start states with the forms' changes, for this scanner alone.
    TacStartStates states_;
};

struct FormCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores only, as gtest demands.
    const char* Name;
    Forms Chosen;
    const char16_t* Text;
    std::vector<std::pair<int, std::u16string>> Tokens; // kinds and texts, the end token left out
};

// A row sets at most one form, so a failure points at that form. Without escapes 'a\' y' closes at
// its second quote and leaves y and a lone quote; with escapes the quote in 'a\' is part of the
// text, so the string never closes and is unknown. A dollar quote ends only at its own tag,
// compared with case: $tag$a$$b$tag$ runs past the inner $$.
const FormCase kFormCases[] = {
    {"DollarInNamesByDefault", {}, u"p$q", {{toyIdent, u"p$q"}}},
    {"DialectWithoutDollarInNames",
     {.NoDollarInNames = true},
     u"p$q",
     {{toyIdent, u"p"}, {toyUnknown, u"$"}, {toyIdent, u"q"}}},
    {"DialectWithHashAndAtInNames", {.HashAndAtInNames = true}, u"p#q@r", {{toyIdent, u"p#q@r"}}},
    {"LongNameWithTheDialectsCharacters",
     {.HashAndAtInNames = true},
     u"abcdefgh#ijklmnop@qrstuvwx yz",
     {{toyIdent, u"abcdefgh#ijklmnop@qrstuvwx"}, {toyIdent, u"yz"}}},
    {"HashIsNoCommentByDefault", {}, u"p # q", {{toyIdent, u"p"}, {toyIdent, u"#"}, {toyIdent, u"q"}}},
    {"DashesWithoutBlankAreACommentByDefault", {}, u"p --q\nr", {{toyIdent, u"p"}, {toyIdent, u"r"}}},
    {"HashComment", {.HashAndBlankDashComments = true}, u"p # q\nr", {{toyIdent, u"p"}, {toyIdent, u"r"}}},
    {"DashesBeforeABlank", {.HashAndBlankDashComments = true}, u"p -- q\nr", {{toyIdent, u"p"}, {toyIdent, u"r"}}},
    {"DashesBeforeAControlCharacter", {.HashAndBlankDashComments = true}, u"p --\tq", {{toyIdent, u"p"}}},
    {"DashesBeforeALetter",
     {.HashAndBlankDashComments = true},
     u"p --q",
     {{toyIdent, u"p"}, {toyUnknown, u"-"}, {toyUnknown, u"-"}, {toyIdent, u"q"}}},
    // The end of the text counts as the blank after the dashes.
    {"DashesAtTheEnd", {.HashAndBlankDashComments = true}, u"p --", {{toyIdent, u"p"}}},
    {"OwnTokenReader", {}, u"p=>q", {{toyIdent, u"p"}, {kArrow, u"=>"}, {toyIdent, u"q"}}},
    {"OwnTokenReaderFallsBackToTheKit", {}, u"p=q", {{toyIdent, u"p"}, {toyUnknown, u"="}, {toyIdent, u"q"}}},
    {"DoubledQuote", {}, u"'it''s' y", {{kString, u"'it''s'"}, {toyIdent, u"y"}}},
    {"BackslashIsPlainWithoutEscapes", {}, u"'a\\' y'", {{kString, u"'a\\'"}, {toyIdent, u"y"}, {toyUnknown, u"'"}}},
    {"EscapedQuote", {.BackslashEscapes = true}, u"'it\\'s' y", {{kString, u"'it\\'s'"}, {toyIdent, u"y"}}},
    {"EscapedBackslashBeforeTheQuote",
     {.BackslashEscapes = true},
     u"'a\\\\' y",
     {{kString, u"'a\\\\'"}, {toyIdent, u"y"}}},
    {"DoubledQuoteBesideEscapes", {.BackslashEscapes = true}, u"'a''b'", {{kString, u"'a''b'"}}},
    {"LongStringWithEscapesAndDoubledQuotes",
     {.BackslashEscapes = true},
     u"'abcdefghijk\\'lmnopqrstu''vwxyz0123456789\\\\' y",
     {{kString, u"'abcdefghijk\\'lmnopqrstu''vwxyz0123456789\\\\'"}, {toyIdent, u"y"}}},
    {"EscapedQuoteAtTheEnd", {.BackslashEscapes = true}, u"'a\\'", {{toyUnknown, u"'a\\'"}}},
    {"DollarQuote", {.DollarQuotes = true}, u"$$a'b$$ y", {{kDollarString, u"$$a'b$$"}, {toyIdent, u"y"}}},
    {"TaggedDollarQuote", {.DollarQuotes = true}, u"$tag$a$$b$tag$", {{kDollarString, u"$tag$a$$b$tag$"}}},
    {"TagComparesAsWritten", {.DollarQuotes = true}, u"$Tag$a$tag$b$Tag$", {{kDollarString, u"$Tag$a$tag$b$Tag$"}}},
    {"LongTaggedDollarQuote",
     {.DollarQuotes = true},
     u"$tag$abcdefghijklmnop$ta$tagg$qrstuvwxyz$tag$ y",
     {{kDollarString, u"$tag$abcdefghijklmnop$ta$tagg$qrstuvwxyz$tag$"}, {toyIdent, u"y"}}},
    {"EmptyDollarQuotes",
     {.DollarQuotes = true},
     u"$$$$ $a$$a$",
     {{kDollarString, u"$$$$"}, {kDollarString, u"$a$$a$"}}},
    {"DollarBeforeADigitIsNoTag", {.DollarQuotes = true}, u"$1 y", {{kParam, u"$1"}, {toyIdent, u"y"}}},
    {"DollarBeforeANameWithoutClosingDollar",
     {.DollarQuotes = true},
     u"$p q",
     {{toyUnknown, u"$"}, {toyIdent, u"p"}, {toyIdent, u"q"}}},
    {"UnclosedDollarQuote", {.DollarQuotes = true}, u"$$open", {{toyUnknown, u"$$open"}}},
    {"StringContinuedOnTheNextLine", {.ContinuedStrings = true}, u"'a'\n'b'", {{kString, u"'ab'"}}},
    {"StringsOnOneLineStayTwo", {.ContinuedStrings = true}, u"'a' 'b'", {{kString, u"'a'"}, {kString, u"'b'"}}},
    {"SeveralContinuations",
     {.ContinuedStrings = true},
     u"'a'  \r\n  'b'\n'c' y",
     {{kString, u"'abc'"}, {toyIdent, u"y"}}},
    {"LineBreakBeforeANonString", {.ContinuedStrings = true}, u"'a'\ny", {{kString, u"'a'"}, {toyIdent, u"y"}}},
    {"UnclosedContinuation", {.ContinuedStrings = true}, u"'a'\n'b", {{toyUnknown, u"'ab"}}},
};

class ScannerKitTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(ScannerKitTest, DialectForms) {
    const FormCase& c = GetParam();
    FormsScanner scanner(c.Chosen);
    scanner.Tokenize(c.Text);
    // One more than the row lists, for the end token. A wrong count stops the test here, before
    // the loop compares tokens that do not correspond.
    ASSERT_EQ(scanner.GetTokenCount(), static_cast<int>(c.Tokens.size()) + 1) << Utf16ToUtf8(scanner.GetToken(0).Text);
    for (std::size_t i = 0; i < c.Tokens.size(); ++i) {
        EXPECT_EQ(scanner.GetToken(static_cast<int>(i)).Kind, c.Tokens[i].first) << i;
        EXPECT_EQ(scanner.GetToken(static_cast<int>(i)).Text, c.Tokens[i].second) << i;
    }
    EXPECT_EQ(scanner.GetToken(static_cast<int>(c.Tokens.size())).Kind, 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, ScannerKitTest, ::testing::ValuesIn(kFormCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// A joined string counts the line breaks it spans, so the tokens after it keep their lines.
TEST(ScannerKitPlaceTest, TokenAfterAContinuedStringKeepsItsLine) {
    FormsScanner scanner({.ContinuedStrings = true});
    scanner.Tokenize(u"'a'\n'b' y\nz");
    // The joined string, y, z and the end token. On the second line 'b' fills columns 1 to 3 and a
    // blank column 4, which puts y at column 5.
    ASSERT_EQ(scanner.GetTokenCount(), 4);
    EXPECT_EQ(scanner.GetToken(1).Line, 2);
    EXPECT_EQ(scanner.GetToken(1).Col, 5);
    EXPECT_EQ(scanner.GetToken(2).Line, 3);
}

// Escaped and dollar-quoted strings are read in runs; the line breaks inside them still count.
TEST(ScannerKitPlaceTest, TokenAfterAStringOverLineBreaksKeepsItsPlace) {
    for (const auto& [forms, text] : {std::pair{Forms{.BackslashEscapes = true}, u"'abcdefgh\r\nij\\'kl\nmn' y"},
                                      std::pair{Forms{.DollarQuotes = true}, u"$$abcdefgh\r\nij'kl\nmn$$ y"}}) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        FormsScanner scanner(forms);
        scanner.Tokenize(text);
        ASSERT_EQ(scanner.GetTokenCount(), 3);
        EXPECT_EQ(scanner.GetToken(1).Pos, static_cast<int>(std::u16string_view(text).size()) - 1);
        EXPECT_EQ(scanner.GetToken(1).Line, 3);
        EXPECT_EQ(scanner.GetToken(1).Col, text[0] == u'$' ? 6 : 5);
    }
}

// Tokens refer to their texts in the scanner, not in the text handed to it: the text may go first, and a
// joined string, which the text does not hold as one run, has its own.
TEST(ScannerKitPlaceTest, TokensKeepTheirTextsWhenTheScannedTextIsGone) {
    FormsScanner scanner({.ContinuedStrings = true});
    // The temporary string is destroyed at the end of this statement, before any token is looked
    // at.
    scanner.Tokenize(std::u16string(u"name 'a'\n'b' other"));
    // Close in size to the text just freed, so it may take over that memory; a token still
    // pointing there could then show '#' characters instead of its text.
    const std::u16string reused(19, u'#');
    ASSERT_EQ(scanner.GetTokenCount(), 4) << Utf16ToUtf8(reused);
    EXPECT_EQ(scanner.GetToken(0).Text, u"name");
    EXPECT_EQ(scanner.GetToken(1).Text, u"'ab'");
    EXPECT_EQ(scanner.GetToken(2).Text, u"other");
}

TEST(ScannerKitPlaceTest, ScannerThatNeverReadAnswersWithTheEndToken) {
    ToyScanner scanner;
    // Any index is answered with the end token, even a negative one, although the count stays 0:
    // before a scan the end token is not counted, after one it is.
    for (int index : {-1, 0, 1, 100}) {
        EXPECT_EQ(scanner.GetToken(index).Kind, 0) << index;
        EXPECT_EQ(scanner.GetToken(index).Text, u"EOF") << index;
    }
    EXPECT_EQ(scanner.GetTokenCount(), 0);
}

} // namespace
} // namespace velmar::test
