/*
 * Splits Informix SQL text into tokens. The first character of a token selects a state through the
 * table that InitStartStates fills, and ReadStartState reads the rest of the token for that state.
 * StartInPlace describes the simpler forms of the same states. The keyword and punctuation tables
 * serve both the scanner and its vocabulary, and their kinds must stay in step with
 * InformixTokenKind and the parser.
 */
#include "dialects/informix/InformixScanner.h"

namespace velmar {

namespace {

using enum TacPunctuation::Read;

// Numbering starts at 1 because InitStartStates stores 0 for characters that have no state here.
enum State : std::uint16_t {
    stIdentifier = 1,
    stNumber,
    stDot,
    stQuotedIdent,
    stString,
    stEscape,
    stAtName,
};

// In lookup order, the kinds rising with it; the marks of the punctuation table take the kinds between them.
const TacKeyword kKeywords[] = {
    {u"avg", 9},
    {u"min", 10},
    {u"max", 11},
    {u"sum", 12},
    {u"count", 13},
    {u"range", 14},
    {u"stdev", 15},
    {u"variance", 16},
    {u"like", 17},
    {u"between", 18},
    {u"in", 19},
    {u"for", 21},
    {u"read", 22},
    {u"only", 23},
    {u"update", 24},
    {u"of", 25},
    {u"order", 27},
    {u"by", 28},
    {u"asc", 29},
    {u"desc", 30},
    {u"union", 31},
    {u"all", 32},
    {u"where", 35},
    {u"having", 36},
    {u"select", 37},
    {u"skip", 38},
    {u"first", 39},
    {u"limit", 40},
    {u"middle", 41},
    {u"distinct", 42},
    {u"unique", 43},
    {u"group", 44},
    {u"as", 48},
    {u"from", 49},
    {u"cross", 50},
    {u"join", 51},
    {u"inner", 52},
    {u"left", 53},
    {u"right", 54},
    {u"full", 55},
    {u"outer", 56},
    {u"on", 57},
    {u"or", 58},
    {u"and", 59},
    {u"not", 60},
    {u"true", 61},
    {u"false", 62},
    {u"is", 63},
    {u"null", 64},
    {u"escape", 65},
    {u"exists", 66},
    {u"some", 67},
    {u"any", 68},
    {u"rowid", 75},
    {u"row", 80},
    {u"set", 81},
    {u"multiset", 82},
    {u"list", 83},
    {u"case", 84},
    {u"when", 85},
    {u"then", 86},
    {u"else", 87},
    {u"end", 88},
    {u"year", 89},
    {u"month", 90},
    {u"day", 91},
    {u"hour", 92},
    {u"minute", 93},
    {u"second", 94},
    {u"fraction", 95},
    {u"int", 96},
    {u"integer", 97},
    {u"smallint", 98},
    {u"int8", 99},
    {u"smallfloat", 100},
    {u"real", 101},
    {u"text", 102},
    {u"byte", 103},
    {u"date", 104},
    {u"boolean", 105},
    {u"blob", 106},
    {u"clob", 107},
    {u"collection", 108},
    {u"char", 109},
    {u"character", 110},
    {u"nchar", 111},
    {u"lvarchar", 112},
    {u"serial", 113},
    {u"serial8", 114},
    {u"float", 115},
    {u"double", 116},
    {u"precision", 117},
    {u"nvarchar", 118},
    {u"varchar", 119},
    {u"varying", 120},
    {u"decimal", 121},
    {u"dec", 122},
    {u"numeric", 123},
    {u"money", 124},
    {u"interval", 125},
    {u"datetime", 126},
    {u"to", 127},
    {u"cast", 128},
    {u"extend", 130},
    {u"current", 131},
    {u"current_role", 132},
    {u"default_role", 133},
    {u"dbservername", 134},
    {u"sitename", 135},
    {u"today", 136},
    {u"user", 137},
    {u"units", 138},
    {u"curval", 139},
    {u"nextval", 140},
};

// Built on the first call and shared by all scanners and the vocabulary. Being a local static, it
// is ready even when another static initialiser asks for it.
const TacKeywordTable& Keywords() {
    static const TacKeywordTable table(kKeywords);
    return table;
}

// Quoted identifiers and '@' names have no entry here; ReadStartState supplies their kinds itself.
constexpr TacLiteralKinds kLiteralKinds{.Escape = ifxEscape,
                                        .Hex = ifxHex,
                                        .String = ifxString,
                                        .Dot = ifxDot,
                                        .DotStar = ifxDotStar,
                                        .Identifier = ifxIdent,
                                        .Unknown = ifxUnknown};

// A single '!' or '|' is no mark: the longest-mark reader makes it an unknown token.
constexpr TacPunctuation kPunctuation[] = {
    {u";", ifxSemicolon, Whole}, {u",", ifxComma, Whole},
    {u"(", ifxLParen, Whole},    {u")", ifxRParen, Whole},
    {u"*", ifxStar, Whole},      {u"=", ifxEq, Whole},
    {u"+", ifxPlus, Whole},      {u"-", ifxMinus, Whole},
    {u"/", ifxSlash, Whole},     {u"[", ifxLBracket, Whole},
    {u"]", ifxRBracket, Whole},  {u"?", ifxParam, Whole},
    {u"#", ifxHash, Whole},      {u"||", ifxConcat, Longest},
    {u":", ifxColon, Longest},   {u"::", ifxDoubleColon, Longest},
    {u"<>", ifxNe, Longest},     {u"!=", ifxBangEq, Longest},
    {u"<=", ifxLe, Longest},     {u"!>", ifxNotGt, Longest},
    {u"<", ifxLt, Longest},      {u">=", ifxGe, Longest},
    {u"!<", ifxNotLt, Longest},  {u">", ifxGt, Longest},
    {u".", ifxDot, Apart},       {u".*", ifxDotStar, Apart},
};

const TacPunctuationTable& Punctuation() {
    static const TacPunctuationTable table(kPunctuation);
    return table;
}

} // namespace

INFORMIXScanner::INFORMIXScanner() : TacScannerKit(Keywords(), kLiteralKinds, Punctuation()) {
    // Called from this constructor and not left to the base one, because during base construction
    // a virtual call would not yet reach this class's InitStartStates.
    InitSharedStartStates<INFORMIXScanner>();
}

const TacTokenVocabulary& INFORMIXScanner::Vocabulary() {
    // The names listed here belong to kinds that are neither keywords nor marks. "integer" and
    // "real" mean the literals, kinds 1 and 2; the type keywords with the same spelling have kinds
    // 97 and 101.
    static const TacTokenVocabulary vocabulary(Keywords(),
                                               {{"integer", ifxInteger},
                                                {"real", ifxReal},
                                                {"escape_literal", ifxEscape},
                                                {"identifier", ifxIdent},
                                                {"quoted_identifier", ifxQuotedIdent},
                                                {"hex_literal", ifxHex},
                                                {"string", ifxString},
                                                {"at_name", ifxAtName}},
                                               Punctuation(), ifxUnknown);
    return vocabulary;
}

void INFORMIXScanner::InitStartStates(TacStartStates& states) {
    // The common states go in first, so that an entry below replaces whatever was set for the same
    // character.
    InitCommonStates(states, stIdentifier);
    for (char16_t c = u'0'; c <= u'9'; ++c) states.StartTable.SetState(c, stNumber);
    states.StartTable.SetState(u'.', stDot);
    states.StartTable.SetState(u'"', stQuotedIdent);
    states.StartTable.SetState(u'\'', stString);
    states.StartTable.SetState(u'{', stEscape);
    states.StartTable.SetState(u'@', stAtName);
    // None of these characters begins a name, literal or mark in this dialect. A '{' opens an
    // escape literal, but a '}' cannot start a token of its own.
    for (char16_t c : std::u16string_view(u"%&\\^`}")) states.StartTable.SetState(c, 0);
}

// Must agree with ReadStartState: a string, for example, has the kind ifxString and the closing
// quote ' in both, and a change to one needs the same change in the other.
TacScannerKit::InPlaceStart INFORMIXScanner::StartInPlace(std::uint16_t state, std::u16string_view text) const {
    using Form = InPlaceStart::Form;
    switch (state) {
    case stNumber: return {Form::Number};
    case stDot: return DotInPlace(text);
    case stString: return {Form::Quoted, ifxString, u'\''};
    case stQuotedIdent: return {Form::Quoted, ifxQuotedIdent, u'"'};
    // Names, escape literals and '@' names get the empty answer.
    default: return {};
    }
}

void INFORMIXScanner::ReadStartState(std::uint16_t state, TacTokenDraft& token) {
    switch (state) {
    // Relies on the start character being in token.Text already; here it is the first digit.
    case stNumber: ReadNumber(token.Text[0], token); break;
    case stDot: ReadDot(token); break;
    // Double quotes make a name and not a string: "abc" becomes ifxQuotedIdent, while 'abc'
    // becomes ifxString.
    case stQuotedIdent: ReadQuoted(u'"', ifxQuotedIdent, token); break;
    case stString: ReadQuoted(u'\'', ifxString, token); break;
    case stEscape: ReadEscapeLiteral(token); break;
    // An '@' name is never a keyword, and the '@' alone is one.
    case stAtName:
        // The kind is set directly after the characters are taken, so @select becomes one
        // ifxAtName token and not ifxSelect.
        TakeIdentifierChars(token);
        token.Kind = ifxAtName;
        break;
    // Takes stIdentifier and whatever other state has no case above.
    default: ReadIdentifier(token); break;
    }
}

} // namespace velmar
