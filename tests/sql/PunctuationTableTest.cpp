// A dialect states its punctuation once: the tokens its scanner makes of the marks, read in place and by the
// token reader, and the names its vocabulary gives them all come from the one table.
#include "sql/engine/PunctuationTable.h"
#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velmar::test {
namespace {

using enum TacPunctuation::Read;

// The values are the token kinds that the tables below hand out and the cases compare by number.
// They are all distinct, and they stay clear of 30, the kind kWords gives to select, so a token of
// the wrong sort cannot pass for the expected one.
enum Kind {
    kIdent = 3,
    kLParen = 4,
    kComma = 5,
    kLt = 6,
    kLe = 7,
    kNullSafeEq = 8,
    kNe = 9,
    kBangEq = 10,
    kColon = 11,
    kDoubleColon = 12,
    kTilde = 13,
    kDot = 14,
    kDotStar = 15,
    kUnknown = 20,
};

// '<=>' goes on from '<=', '!' alone is no mark, '~' is read as a name that the keyword table knows and '=' is
// unknown.
constexpr TacPunctuation kMarks[] = {
    {u"(", kLParen, Whole},         {u",", kComma, Whole}, {u"<", kLt, Longest},      {u"<=", kLe, Longest},
    {u"<=>", kNullSafeEq, Longest}, {u"<>", kNe, Longest}, {u"!=", kBangEq, Longest}, {u":", kColon, Longest},
    {u"::", kDoubleColon, Longest}, {u".", kDot, Apart},   {u".*", kDotStar, Apart},  {u"~", kTilde, Apart},
};

constexpr TacKeyword kWords[] = {{u"select", 30}, {u"~", kTilde}};

// Built on the first call and kept until the program ends, so each scanner and the vocabulary are
// given the same table and a reference to it cannot dangle. Marks works the same way.
const TacKeywordTable& Words() {
    static const TacKeywordTable table(kWords);
    return table;
}

const TacPunctuationTable& Marks() {
    static const TacPunctuationTable table(kMarks);
    return table;
}

class MarksScanner : public TacScannerKit {
public:
    explicit MarksScanner(bool inPlace)
        : TacScannerKit(Words(),
                        TacLiteralKinds{.Dot = kDot, .DotStar = kDotStar, .Identifier = kIdent, .Unknown = kUnknown},
                        Marks()) {
        ReadInPlace = inPlace;
        // This runs in the body because a virtual call reaches the overrides below only once the
        // base constructor has finished.
        InitSharedStartStates<MarksScanner>();
    }

protected:
    // The order matters: the common states come first, then '.' and '=' replace whatever was set
    // for them. State 2 is the one ReadStartState and StartInPlace test for; state 0 leaves a lone
    // '=' to come out as kUnknown.
    void InitStartStates(TacStartStates& states) override {
        InitCommonStates(states, 1);
        states.StartTable.SetState(u'.', 2);
        states.StartTable.SetState(u'=', 0);
    }
    // Every state but 2 goes to the identifier reader, which is how '~' comes to be looked up as a
    // word.
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override {
        if (state == 2)
            ReadDot(token);
        else
            ReadIdentifier(token);
    }
    // The counterpart of ReadStartState for reading in place. Only the dot state has an answer of
    // its own, other states get a default InPlaceStart, and both ways must yield the same tokens.
    InPlaceStart StartInPlace(std::uint16_t state, std::u16string_view text) const override {
        return state == 2 ? DotInPlace(text) : InPlaceStart{};
    }
};

// Name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores only.
struct MarksCase {
    const char* Name;
    const char16_t* Text;
    std::vector<std::pair<int, std::u16string>> Tokens; // the end token left out
};

const MarksCase kCases[] = {
    {"WholeMarks", u"(,(", {{kLParen, u"("}, {kComma, u","}, {kLParen, u"("}}},
    {"LongestMark", u"a<=>b", {{kIdent, u"a"}, {kNullSafeEq, u"<=>"}, {kIdent, u"b"}}},
    {"MarkThatALongerOneBegins", u"a<=b", {{kIdent, u"a"}, {kLe, u"<="}, {kIdent, u"b"}}},
    {"OneCharacterMarkBeforeAnother", u"<(", {{kLt, u"<"}, {kLParen, u"("}}},
    {"SecondCharacterThatMakesNoMark", u"<!", {{kLt, u"<"}, {kUnknown, u"!"}}},
    {"MarkAtTheEnd", u"a <", {{kIdent, u"a"}, {kLt, u"<"}}},
    {"MarksSideBySide", u"<><=", {{kNe, u"<>"}, {kLe, u"<="}}},
    {"FirstCharacterThatIsNoMarkAlone",
     u"!x != y",
     {{kUnknown, u"!"}, {kIdent, u"x"}, {kBangEq, u"!="}, {kIdent, u"y"}}},
    {"LineBreakInsideAMark", u"<\r\n= :\n:", {{kLt, u"<"}, {kUnknown, u"="}, {kColon, u":"}, {kColon, u":"}}},
    {"CommentInsideAMark", u"</**/=", {{kLt, u"<"}, {kUnknown, u"="}}},
    {"TripleColon", u":::", {{kDoubleColon, u"::"}, {kColon, u":"}}},
    {"MarksOfOtherReaders", u"a.* ~", {{kIdent, u"a"}, {kDotStar, u".*"}, {kTilde, u"~"}}},
};

class PunctuationTableTest : public ::testing::TestWithParam<MarksCase> {};

// Each text is scanned by a fresh scanner in either mode and held against one expected list, so a
// difference between the two modes fails at least one pass.
TEST_P(PunctuationTableTest, TokensInPlaceAndByTheReader) {
    const MarksCase& c = GetParam();
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "by the reader");
        MarksScanner scanner(inPlace);
        scanner.Tokenize(c.Text);
        // One is added for the end token: "<><=" gives "<>", "<=" and the end, so 3. The assertion
        // ends the test on a wrong count, which keeps the loop from asking for tokens that are not
        // there.
        ASSERT_EQ(scanner.GetTokenCount(), static_cast<int>(c.Tokens.size()) + 1)
            << Utf16ToUtf8(scanner.GetToken(0).Text);
        for (std::size_t i = 0; i < c.Tokens.size(); ++i) {
            EXPECT_EQ(scanner.GetToken(static_cast<int>(i)).Kind, c.Tokens[i].first) << i;
            EXPECT_EQ(scanner.GetToken(static_cast<int>(i)).Text, c.Tokens[i].second) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Marks, PunctuationTableTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// The grammar names every mark in single quotes, whoever reads it; a keyword word of a mark's kind is no name of
// its own.
TEST(PunctuationTableVocabularyTest, QuotedNamesComeFromTheTable) {
    const TacTokenVocabulary vocabulary(Words(), {{"identifier", kIdent}}, Marks(), kUnknown);
    for (const TacPunctuation& mark : kMarks) {
        const std::string name = "'" + Utf16ToUtf8(mark.Chars) + "'";
        // Checked in both directions, so '~' must also win over the word of the same kind when
        // NameOf is asked for kTilde.
        EXPECT_EQ(vocabulary.Find(name), mark.Kind) << name;
        EXPECT_EQ(vocabulary.NameOf(mark.Kind), name);
    }
    // The bare character is not found although kWords lists it, while select is found in capitals
    // although it is listed in small letters.
    EXPECT_EQ(vocabulary.Find("~"), -1);
    EXPECT_EQ(vocabulary.Find("SELECT"), 30);
    EXPECT_EQ(vocabulary.Find("'!'"), -1);
}

} // namespace
} // namespace velmar::test
