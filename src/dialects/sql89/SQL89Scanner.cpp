/*
 * Splits SQL-89 text into tokens. The start table turns a token's first character into a State;
 * StartInPlace then tells the form of a simple token from the text alone, and ReadStartState reads
 * a token character by character into a draft. Both switch on the same State values and have to
 * agree on the kinds they give. The keyword, hyphenated-word and punctuation tables hold the token
 * numbers and also feed the vocabulary, which ties the names in the grammar to those numbers.
 */
#include "dialects/sql89/SQL89Scanner.h"

#include "sql/engine/KeywordText.h"

#include <algorithm>
#include <string>

namespace velmar {

namespace {

using enum TacPunctuation::Read;

// Numbering starts at 1 because InitStartStates writes 0 for characters that have no state here.
// stIdentifier has no case in either switch and is served by their default branches.
enum State : std::uint16_t {
    stIdentifier = 1,
    stHyphenated,
    stNumber,
    stDot,
    stQuotedIdent,
    stString,
    stEscape,
    stX,
    stPrefix,
};

// The words are in lower case. Numbers missing from the run belong to the other tables: 16 is the
// semicolon, 19 the comma, and 78 to 82 are hyphenated words. A number used twice would make two
// tokens look the same to the grammar.
const TacKeyword kKeywords[] = {
    {u"avg", 8},
    {u"min", 9},
    {u"max", 10},
    {u"sum", 11},
    {u"count", 12},
    {u"like", 13},
    {u"between", 14},
    {u"in", 15},
    {u"order", 17},
    {u"by", 18},
    {u"asc", 20},
    {u"desc", 21},
    {u"union", 22},
    {u"except", 23},
    {u"intersect", 24},
    {u"all", 25},
    {u"where", 28},
    {u"having", 29},
    {u"select", 30},
    {u"distinct", 31},
    {u"group", 32},
    {u"as", 36},
    {u"from", 37},
    {u"or", 38},
    {u"and", 39},
    {u"not", 40},
    {u"true", 41},
    {u"false", 42},
    {u"is", 43},
    {u"null", 44},
    {u"escape", 45},
    {u"exists", 46},
    {u"some", 47},
    {u"any", 48},
    {u"~", 54},
    {u"case", 57},
    {u"when", 58},
    {u"then", 59},
    {u"else", 60},
    {u"end", 61},
    {u"int", 62},
    {u"integer", 63},
    {u"smallint", 64},
    {u"real", 65},
    {u"double", 66},
    {u"precision", 67},
    {u"char", 68},
    {u"character", 69},
    {u"float", 70},
    {u"decimal", 71},
    {u"dec", 72},
    {u"numeric", 73},
    {u"cast", 74},
    {u"ada", 76},
    {u"c", 77},
    {u"cobol", 83},
    {u"committed", 89},
    {u"data", 96},
    {u"fortran", 100},
    {u"length", 101},
    {u"more", 105},
    {u"mumps", 106},
    {u"name", 107},
    {u"nullable", 108},
    {u"number", 109},
    {u"pascal", 110},
    {u"pli", 111},
    {u"repeatable", 112},
    {u"scale", 117},
    {u"serializable", 119},
    {u"type", 123},
    {u"uncommitted", 124},
    {u"unnamed", 125},
    {u"current_timestamp", 126},
    {u"current_user", 127},
    {u"session_user", 128},
    {u"system_user", 129},
};

// Built on the first call, so neither the scanner nor the vocabulary depends on the order in which
// static objects of different files are set up.
const TacKeywordTable& Keywords() {
    static const TacKeywordTable table(kKeywords);
    return table;
}

// The non-reserved words with hyphens, which the automaton reads itself: they never reach the keyword table.
constexpr TacKeyword kHyphenatedWords[] = {
    {u"catalog-name", 78},
    {u"character-set-catalog", 79},
    {u"character-set-name", 80},
    {u"character-set-schema", 81},
    {u"class-origin", 82},
    {u"collation-catalog", 84},
    {u"collation-name", 85},
    {u"collation-schema", 86},
    {u"column-name", 87},
    {u"command-function", 88},
    {u"condition-number", 90},
    {u"connection-name", 91},
    {u"constraint-catalog", 92},
    {u"constraint-name", 93},
    {u"constraint-schema", 94},
    {u"cursor-name", 95},
    {u"datetime-interval-code", 97},
    {u"datetime-interval-precision", 98},
    {u"dynamic-function", 99},
    {u"message-length", 102},
    {u"message-octet-length", 103},
    {u"message-text", 104},
    {u"returned-length", 113},
    {u"returned-octet-length", 114},
    {u"returned-sqlstate", 115},
    {u"row-count", 116},
    {u"schema-name", 118},
    {u"server-name", 120},
    {u"subclass-origin", 121},
    {u"table-name", 122},
};

// Expects lower-case text. A complete word counts as its own beginning: "class-" and
// "class-origin" both pass, while "case-" fits no word and fails.
bool BeginsHyphenatedWord(std::u16string_view lowerText) {
    return std::ranges::any_of(kHyphenatedWords,
                               [&](const TacKeyword& word) { return word.Word.starts_with(lowerText); });
}

// The quoted identifier is not listed; StartInPlace and ReadStartState pass its kind themselves.
constexpr TacLiteralKinds kLiteralKinds{.Escape = sql89Escape,
                                        .Hex = sql89Hex,
                                        .String = sql89String,
                                        .Dot = sql89Dot,
                                        .DotStar = sql89DotStar,
                                        .Identifier = sql89Ident,
                                        .Unknown = sql89Unknown};

// '~' is read as a name, which the keyword table makes this mark.
constexpr TacPunctuation kPunctuation[] = {
    {u"(", sql89LParen, Whole},    {u")", sql89RParen, Whole},    {u"*", sql89Star, Whole},
    {u"+", sql89Plus, Whole},      {u",", sql89Comma, Whole},     {u"-", sql89Minus, Whole},
    {u"/", sql89Slash, Whole},     {u"%", sql89Percent, Whole},   {u":", sql89Colon, Whole},
    {u";", sql89Semicolon, Whole}, {u"=", sql89Eq, Whole},        {u"?", sql89Param, Whole},
    {u"<>", sql89Ne, Longest},     {u"!=", sql89BangEq, Longest}, {u"<=", sql89Le, Longest},
    {u"!>", sql89NotGt, Longest},  {u"<", sql89Lt, Longest},      {u">=", sql89Ge, Longest},
    {u"!<", sql89NotLt, Longest},  {u">", sql89Gt, Longest},      {u"||", sql89Concat, Longest},
    {u".", sql89Dot, Apart},       {u".*", sql89DotStar, Apart},  {u"~", sql89Tilde, Apart},
};

// The entries marked Apart have readers of their own: the dot state reads "." and ".*", and the
// keyword lookup settles "~".
const TacPunctuationTable& Punctuation() {
    static const TacPunctuationTable table(kPunctuation);
    return table;
}

} // namespace

// Both tables are function-local statics, so they stay alive as long as the scanners that use
// them.
SQL89Scanner::SQL89Scanner() : TacScannerKit(Keywords(), kLiteralKinds, Punctuation()) {
    StandardNameUnits = true;
    // In this constructor body a virtual call reaches this class's InitStartStates; from the base
    // constructor it would not.
    InitSharedStartStates<SQL89Scanner>();
}

const TacTokenVocabulary& SQL89Scanner::Vocabulary() {
    // The lambda allows the words to be added before the object becomes const. The language runs
    // it once, and a second thread that calls meanwhile waits for it to finish.
    static const TacTokenVocabulary vocabulary = [] {
        TacTokenVocabulary v(Keywords(),
                             {{"integer", sql89Integer},
                              {"real", sql89Real},
                              {"escape_literal", sql89Escape},
                              {"identifier", sql89Ident},
                              {"quoted_identifier", sql89QuotedIdent},
                              {"hex_literal", sql89Hex},
                              {"string", sql89String}},
                             Punctuation(), sql89Unknown);
        // Without this the grammar could not name these words, since the keyword table passed
        // above lacks them.
        v.AddWords(kHyphenatedWords);
        return v;
    }();
    return vocabulary;
}

// The common states go in first, because the lines after them replace the entries of single
// characters.
void SQL89Scanner::InitStartStates(TacStartStates& states) {
    InitCommonStates(states, stIdentifier);
    for (char16_t c = u'0'; c <= u'9'; ++c) states.StartTable.SetState(c, stNumber);
    // These are the first letters of the entries in kHyphenatedWords. A new entry with another
    // first letter must have it added here, or ReadHyphenatedWord is never reached for it.
    for (char16_t c : std::u16string_view(u"cdmrst")) states.StartTable.SetState(c, stHyphenated);
    states.StartTable.SetState(u'.', stDot);
    states.StartTable.SetState(u'"', stQuotedIdent);
    states.StartTable.SetState(u'\'', stString);
    states.StartTable.SetState(u'{', stEscape);
    states.StartTable.SetState(u'x', stX);
    states.StartTable.SetState(u'b', stPrefix);
    states.StartTable.SetState(u'n', stPrefix);
    // 0 is none of the State values and replaces whatever the common states set for these
    // characters.
    for (char16_t c : std::u16string_view(u"#&[\\]^}`@")) states.StartTable.SetState(c, 0);
}

// Up to the first hyphen the word is an identifier that may still turn into one of the words; from the hyphen
// on each character must lead along one of them, and the last letter of a word ends the token whatever
// follows.
void SQL89Scanner::ReadHyphenatedWord(TacTokenDraft& token) {
    TakeIdentifierChars(token);
    if (Ch == u'-') {
        // The hyphen is added to read but is not yet in the token. For "count-1" this gives
        // "count-", which begins no listed word, so COUNT goes to the keyword lookup and the
        // hyphen is left for the next token.
        std::u16string read = KeywordLowerCase(token.Text) + u'-';
        if (BeginsHyphenatedWord(read)) {
            ReadAfterHyphen(read, token);
            return;
        }
    }
    // The lookup is needed here as well, since keywords such as SELECT, COUNT and DISTINCT begin
    // with the same letters as the hyphenated words.
    token.Kind = sql89Ident;
    LookupKeyword(token);
}

void SQL89Scanner::ReadAfterHyphen(std::u16string& read, TacTokenDraft& token) {
    // Takes the hyphen that read already ends with, so that read and the token cover the same
    // characters from here on.
    Take(token);
    for (;;) {
        // A complete word is looked for before the next character is tested, so "row-counter"
        // gives "row-count" and leaves "er". This relies on no listed word being the beginning of
        // another; the longer of two such words could never be read.
        for (const TacKeyword& word : kHyphenatedWords) {
            if (word.Word == read) {
                token.Kind = word.Kind;
                return;
            }
        }
        // The end mark is tested before Ch is narrowed to a character. For "row-1" no word goes on
        // with "1", so the token "row-" becomes unknown and "1" starts the next one.
        if (Ch == kEnd || !BeginsHyphenatedWord(read + static_cast<char16_t>(Ch))) {
            token.Kind = sql89Unknown;
            return;
        }
        read.push_back(static_cast<char16_t>(Ch));
        Take(token);
    }
}

// States left to the default, among them stHyphenated and stEscape, get no form, because the first
// character does not tell how their tokens end.
TacScannerKit::InPlaceStart SQL89Scanner::StartInPlace(std::uint16_t state, std::u16string_view text) const {
    using Form = InPlaceStart::Form;
    switch (state) {
    case stNumber: return {Form::Number};
    case stDot: return DotInPlace(text);
    // X, B and N begin a name where the quote of a string does not follow them.
    case stX:
    case stPrefix: return PrefixInPlace(text);
    case stString: return {Form::Quoted, sql89String, u'\''};
    case stQuotedIdent: return {Form::Quoted, sql89QuotedIdent, u'"'};
    default: return {};
    }
}

void SQL89Scanner::ReadStartState(std::uint16_t state, TacTokenDraft& token) {
    // The draft must already hold the token's first character, or this index is out of range.
    char16_t first = token.Text[0];
    switch (state) {
    case stHyphenated: ReadHyphenatedWord(token); break;
    case stNumber: ReadWholeNumber(first, token); break;
    case stDot: ReadWholeDot(token); break;
    // X parts from B and N here, though StartInPlace treats them alike, because its string has a
    // kind of its own.
    case stX: ReadHexString(sql89Hex, token); break;
    // The grammar has neither bit nor national strings.
    case stPrefix: ReadPrefixedString(sql89Unknown, token); break;
    case stQuotedIdent: ReadQuoted(u'"', sql89QuotedIdent, token); break;
    case stString: ReadQuoted(u'\'', sql89String, token); break;
    case stEscape: ReadEscapeLiteral(token); break;
    default: ReadIdentifier(token); break;
    }
}

} // namespace velmar
