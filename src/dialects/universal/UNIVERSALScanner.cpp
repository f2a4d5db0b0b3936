/*
 * Turns SQL text of the universal dialect into tokens numbered by TokenKind. The constructor hands
 * the base scanner three tables, for keywords, literal kinds and punctuation, and InitStartStates
 * maps a token's first character to one of the states below. StartInPlace then describes the token
 * forms that can be read where they stand, while an empty answer leaves the token to
 * ReadStartState, which picks a reading routine by the same state. Vocabulary builds on the same
 * keyword and punctuation tables, so the names the grammar uses and the kinds the scanner produces
 * stay in step.
 */
#include "dialects/universal/UNIVERSALScanner.h"

namespace velmar {

using namespace universal;

namespace {

using enum TacPunctuation::Read;

// Numbering starts at 1 because InitStartStates stores 0 for characters that open no token.
enum State : std::uint16_t {
    stIdentifier = 1,
    stNumber,
    stDot,
    stQuotedIdent,
    stBracketIdent,
    stBackquoteIdent,
    stString,
    stEscape,
    stX,
    stPrefix,
};

// In ascending kind order; '~' is found by the lookup like a word.
const TacKeyword UNIVERSALKeywords[] = {
    {u"avg", 12},
    {u"min", 13},
    {u"max", 14},
    {u"sum", 15},
    {u"count", 16},
    {u"like", 17},
    {u"between", 18},
    {u"in", 19},
    {u"order", 21},
    {u"by", 22},
    {u"asc", 23},
    {u"desc", 24},
    {u"union", 25},
    {u"except", 26},
    {u"intersect", 27},
    {u"all", 28},
    {u"where", 31},
    {u"having", 32},
    {u"select", 33},
    {u"distinct", 34},
    {u"group", 35},
    {u"as", 39},
    {u"from", 40},
    {u"cross", 41},
    {u"join", 42},
    {u"inner", 43},
    {u"left", 44},
    {u"right", 45},
    {u"full", 46},
    {u"outer", 47},
    {u"on", 48},
    {u"or", 49},
    {u"and", 50},
    {u"not", 51},
    {u"true", 52},
    {u"false", 53},
    {u"is", 54},
    {u"null", 55},
    {u"escape", 56},
    {u"exists", 57},
    {u"some", 58},
    {u"any", 59},
    {u"~", 65},
    {u"year", 69},
    {u"month", 70},
    {u"day", 71},
    {u"hour", 72},
    {u"minute", 73},
    {u"case", 74},
    {u"when", 75},
    {u"then", 76},
    {u"else", 77},
    {u"end", 78},
    {u"int", 79},
    {u"integer", 80},
    {u"smallint", 81},
    {u"real", 82},
    {u"double", 83},
    {u"precision", 84},
    {u"date", 85},
    {u"national", 86},
    {u"char", 87},
    {u"character", 88},
    {u"varying", 89},
    {u"varchar", 90},
    {u"nchar", 91},
    {u"bit", 92},
    {u"float", 93},
    {u"decimal", 94},
    {u"dec", 95},
    {u"numeric", 96},
    {u"time", 97},
    {u"timestamp", 98},
    {u"with", 99},
    {u"zone", 100},
    {u"interval", 101},
    {u"to", 102},
    {u"second", 103},
    {u"cast", 104},
    {u"substring", 105},
    {u"for", 106},
    {u"position", 107},
    {u"char_length", 108},
    {u"character_length", 109},
    {u"octet_length", 110},
    {u"bit_length", 111},
    {u"extract", 112},
    {u"upper", 113},
    {u"lower", 114},
    {u"convert", 115},
    {u"translate", 116},
    {u"trim", 117},
    {u"current_time", 118},
    {u"current_timestamp", 119},
    {u"microsecond", 120},
    {u"nullif", 121},
    {u"coalesce", 122},
    {u"current_user", 123},
    {u"session_user", 124},
    {u"system_user", 125},
};

// Built on the first call and shared by the scanner and Vocabulary. The plain numbers in
// UNIVERSALKeywords must equal the kw values of TokenKind: "in" is 19 and "order" is 21 because
// tokSemicolon takes 20. Renumbering the enum means changing both places, as the compiler checks
// neither against the other.
const TacKeywordTable& Keywords() {
    static const TacKeywordTable table(UNIVERSALKeywords);
    return table;
}

// Designated initializers must keep the order in which TacLiteralKinds declares its members, so an
// entry cannot be moved freely.
constexpr TacLiteralKinds kLiteralKinds{.Escape = tokEscape,
                                        .Hex = tokHex,
                                        .String = tokString,
                                        .Dot = tokDot,
                                        .DotStar = tokDotStar,
                                        .Identifier = tokIdent,
                                        .Unknown = tokUnknown};

// '~' is read as a name, which the keyword table makes this mark.
constexpr TacPunctuation kPunctuation[] = {
    {u"%", tokPercent, Whole},  {u"(", tokLParen, Whole},    {u")", tokRParen, Whole},    {u"*", tokStar, Whole},
    {u"+", tokPlus, Whole},     {u",", tokComma, Whole},     {u"-", tokMinus, Whole},     {u"/", tokSlash, Whole},
    {u":", tokColon, Whole},    {u";", tokSemicolon, Whole}, {u"=", tokEq, Whole},        {u"?", tokParam, Whole},
    {u"@", tokAt, Whole},       {u"<>", tokNe, Longest},     {u"!=", tokBangEq, Longest}, {u"<=", tokLe, Longest},
    {u"!>", tokNotGt, Longest}, {u"<", tokLt, Longest},      {u">=", tokGe, Longest},     {u"!<", tokNotLt, Longest},
    {u">", tokGt, Longest},     {u"||", tokConcat, Longest}, {u".", tokDot, Apart},       {u".*", tokDotStar, Apart},
    {u"~", tokTilde, Apart},
};

// Whole marks are single characters that begin no longer mark of the table. Longest marks include
// those that share a beginning, so "<" must yield to "<>" or "<=" when more text matches. Apart
// marks come from elsewhere: the dots from stDot and "~" from the keyword table, where its 65 must
// equal tokTilde.
const TacPunctuationTable& Punctuation() {
    static const TacPunctuationTable table(kPunctuation);
    return table;
}

} // namespace

// The start states are set up here and not in the base constructor, because a virtual call made
// there would not reach this class's InitStartStates. '#' and '@' count as name characters, though
// '@' is also a mark of its own in the punctuation table.
UNIVERSALScanner::UNIVERSALScanner() : TacScannerKit(Keywords(), kLiteralKinds, Punctuation()) {
    SetIdentifierChar(u'#', true);
    SetIdentifierChar(u'@', true);
    InitSharedStartStates<UNIVERSALScanner>();
}

// The static object gives every caller the same vocabulary, and the dialect constant stores this
// function's address. The quoted names are the spellings the grammar text has to use, so renaming
// one here breaks the rules that mention it.
const TacTokenVocabulary& UNIVERSALScanner::Vocabulary() {
    static const TacTokenVocabulary vocabulary(Keywords(),
                                               {{"integer", tokInteger},
                                                {"real", tokReal},
                                                {"escape_literal", tokEscape},
                                                {"identifier", tokIdent},
                                                {"bracketed_identifier", tokBracketIdent},
                                                {"quoted_identifier", tokQuotedIdent},
                                                {"backquoted_identifier", tokBackquoteIdent},
                                                {"hex_literal", tokHex},
                                                {"string", tokString}},
                                               Punctuation(), tokUnknown);
    return vocabulary;
}

// Every character without a pair, '#', '~' and all from 126 up among them, starts an identifier.
void UNIVERSALScanner::InitStartStates(TacStartStates& states) {
    // Runs before the single entries below so that they have the last word over the common ones.
    InitCommonStates(states, stIdentifier);
    for (char16_t c = u'0'; c <= u'9'; ++c) states.StartTable.SetState(c, stNumber);
    states.StartTable.SetState(u'.', stDot);
    states.StartTable.SetState(u'"', stQuotedIdent);
    states.StartTable.SetState(u'[', stBracketIdent);
    states.StartTable.SetState(u'`', stBackquoteIdent);
    states.StartTable.SetState(u'\'', stString);
    states.StartTable.SetState(u'{', stEscape);
    // The letter x gets a state apart from b and n because its string has a kind in this grammar,
    // tokHex, while theirs ends as tokUnknown.
    states.StartTable.SetState(u'x', stX);
    states.StartTable.SetState(u'b', stPrefix);
    states.StartTable.SetState(u'n', stPrefix);
    // ']' and '}' close a form but do not open one, so they get 0 like the other characters here.
    for (char16_t c : std::u16string_view(u"$&\\]^}")) states.StartTable.SetState(c, 0);
}

// Must agree with ReadStartState on the kind and closing character of each quoted form, since
// either of them may handle the token. For [a] it answers Quoted with tokBracketIdent and ']'; for
// [] it answers nothing, and ReadQuotedName decides.
TacScannerKit::InPlaceStart UNIVERSALScanner::StartInPlace(std::uint16_t state, std::u16string_view text) const {
    using Form = InPlaceStart::Form;
    switch (state) {
    case stNumber: return {Form::Number};
    case stDot: return DotInPlace(text);
    // X, B and N begin a name where the quote of a string does not follow them.
    case stX:
    case stPrefix: return PrefixInPlace(text);
    case stString: return {Form::Quoted, tokString, u'\''};
    // A name in quotes right away closed is left to ReadQuotedName.
    case stQuotedIdent:
        // This also turns away a name that begins with a doubled quote, such as """a". That costs
        // nothing but the shortcut: ReadQuotedName reads it, and its text is longer than the two
        // units that mark an empty name.
        if (SecondUnit(text) == u'"') return {};
        return {Form::Quoted, tokQuotedIdent, u'"'};
    case stBracketIdent:
        if (SecondUnit(text) == u']') return {};
        return {Form::Quoted, tokBracketIdent, u']'};
    case stBackquoteIdent:
        if (SecondUnit(text) == u'`') return {};
        return {Form::Quoted, tokBackquoteIdent, u'`'};
    // Plain names and the brace form of stEscape come here and are read by ReadStartState.
    default: return {};
    }
}

// The draft must already hold the first character of the token, since Text[0] is read before the
// state is looked at.
void UNIVERSALScanner::ReadStartState(std::uint16_t state, TacTokenDraft& token) {
    char16_t first = token.Text[0];
    switch (state) {
    case stNumber: ReadWholeNumber(first, token); break;
    case stDot: ReadWholeDot(token); break;
    case stX: ReadHexString(tokHex, token); break;
    // The grammar has neither bit nor national strings.
    case stPrefix: ReadPrefixedString(tokUnknown, token); break;
    case stQuotedIdent: ReadQuotedName(u'"', tokQuotedIdent, token); break;
    case stBracketIdent: ReadQuotedName(u']', tokBracketIdent, token); break;
    case stBackquoteIdent: ReadQuotedName(u'`', tokBackquoteIdent, token); break;
    case stString: ReadQuoted(u'\'', tokString, token); break;
    case stEscape: ReadEscapeLiteral(token); break;
    // stIdentifier has no case of its own and is read here.
    default: ReadIdentifier(token); break;
    }
}

// An empty name in quotes, such as the [] of array[], would be written back as no name at all and the text
// would read as something else: it is a token the dialect does not know.
void UNIVERSALScanner::ReadQuotedName(char16_t closing, int kind, TacTokenDraft& token) {
    ReadQuoted(closing, kind, token);
    // A size of 2 means the two delimiters and nothing between them. The kind is compared first so
    // that a draft to which ReadQuoted gave another kind keeps it.
    if (token.Kind == kind && token.Text.size() == 2) token.Kind = tokUnknown;
}

} // namespace velmar
