/*
 * Splits SQL-92 text into tokens. The first character selects a State in the start table;
 * StartInPlace gives the form of tokens that can be told from the text alone, and ReadStartState
 * reads a token step by step into a draft. The two switches share the State values and must give
 * the same kinds for the same text. The letter E has a state of its own because END-EXEC, unlike
 * the words in the keyword table, contains a hyphen. The keyword and punctuation tables serve the
 * scanner and the vocabulary alike, so both work with the same token numbers.
 */
#include "dialects/sql92/SQL92Scanner.h"

namespace velmar {

namespace {

using enum TacPunctuation::Read;

// 0 is kept free for the characters that InitStartStates leaves without a state. stIdentifier is
// not named in either switch: the default branches handle it, so a new state without a case would
// be read as an identifier too.
enum State : std::uint16_t {
    stIdentifier = 1,
    stNumber,
    stDot,
    stE,
    stQuotedIdent,
    stString,
    stEscape,
    stX,
    stPrefix,
};

// The words are in lower case, and each number is the kind the grammar sees, so it must stay
// unique across keywords, literals and marks. From 10 to 236 the numbers run on with one gap, 87,
// between END and ESCAPE. END-EXEC is not listed, because a name ends at its hyphen; Vocabulary
// adds it by name and ReadEndExec reads it.
const TacKeyword kKeywords[] = {
    {u"avg", 10},
    {u"min", 11},
    {u"max", 12},
    {u"sum", 13},
    {u"count", 14},
    {u"absolute", 15},
    {u"action", 16},
    {u"add", 17},
    {u"all", 18},
    {u"allocate", 19},
    {u"alter", 20},
    {u"and", 21},
    {u"any", 22},
    {u"are", 23},
    {u"as", 24},
    {u"asc", 25},
    {u"assertion", 26},
    {u"at", 27},
    {u"authorization", 28},
    {u"begin", 29},
    {u"between", 30},
    {u"bit", 31},
    {u"bit_length", 32},
    {u"both", 33},
    {u"by", 34},
    {u"cascade", 35},
    {u"cascaded", 36},
    {u"case", 37},
    {u"cast", 38},
    {u"catalog", 39},
    {u"char", 40},
    {u"character", 41},
    {u"char_length", 42},
    {u"character_length", 43},
    {u"check", 44},
    {u"close", 45},
    {u"coalesce", 46},
    {u"collate", 47},
    {u"collation", 48},
    {u"column", 49},
    {u"commit", 50},
    {u"connect", 51},
    {u"connection", 52},
    {u"constraint", 53},
    {u"constraints", 54},
    {u"continue", 55},
    {u"convert", 56},
    {u"corresponding", 57},
    {u"create", 58},
    {u"cross", 59},
    {u"current", 60},
    {u"current_date", 61},
    {u"current_time", 62},
    {u"current_timestamp", 63},
    {u"current_user", 64},
    {u"cursor", 65},
    {u"date", 66},
    {u"day", 67},
    {u"deallocate", 68},
    {u"dec", 69},
    {u"decimal", 70},
    {u"declare", 71},
    {u"default", 72},
    {u"deferrable", 73},
    {u"deferred", 74},
    {u"delete", 75},
    {u"desc", 76},
    {u"describe", 77},
    {u"descriptor", 78},
    {u"diagnostics", 79},
    {u"disconnect", 80},
    {u"distinct", 81},
    {u"domain", 82},
    {u"double", 83},
    {u"drop", 84},
    {u"else", 85},
    {u"end", 86},
    {u"escape", 88},
    {u"except", 89},
    {u"exception", 90},
    {u"exec", 91},
    {u"execute", 92},
    {u"exists", 93},
    {u"external", 94},
    {u"extract", 95},
    {u"false", 96},
    {u"fetch", 97},
    {u"first", 98},
    {u"float", 99},
    {u"for", 100},
    {u"foreign", 101},
    {u"found", 102},
    {u"from", 103},
    {u"full", 104},
    {u"get", 105},
    {u"global", 106},
    {u"go", 107},
    {u"goto", 108},
    {u"grant", 109},
    {u"group", 110},
    {u"having", 111},
    {u"hour", 112},
    {u"identity", 113},
    {u"immediate", 114},
    {u"in", 115},
    {u"indicator", 116},
    {u"initially", 117},
    {u"inner", 118},
    {u"input", 119},
    {u"insensitive", 120},
    {u"insert", 121},
    {u"int", 122},
    {u"integer", 123},
    {u"intersect", 124},
    {u"interval", 125},
    {u"into", 126},
    {u"is", 127},
    {u"isolation", 128},
    {u"join", 129},
    {u"key", 130},
    {u"language", 131},
    {u"last", 132},
    {u"leading", 133},
    {u"left", 134},
    {u"level", 135},
    {u"like", 136},
    {u"local", 137},
    {u"lower", 138},
    {u"match", 139},
    {u"minute", 140},
    {u"module", 141},
    {u"month", 142},
    {u"names", 143},
    {u"national", 144},
    {u"natural", 145},
    {u"nchar", 146},
    {u"next", 147},
    {u"no", 148},
    {u"not", 149},
    {u"null", 150},
    {u"nullif", 151},
    {u"numeric", 152},
    {u"octet_length", 153},
    {u"of", 154},
    {u"on", 155},
    {u"only", 156},
    {u"open", 157},
    {u"option", 158},
    {u"or", 159},
    {u"order", 160},
    {u"outer", 161},
    {u"output", 162},
    {u"overlaps", 163},
    {u"pad", 164},
    {u"partial", 165},
    {u"position", 166},
    {u"precision", 167},
    {u"prepare", 168},
    {u"preserve", 169},
    {u"primary", 170},
    {u"prior", 171},
    {u"privileges", 172},
    {u"procedure", 173},
    {u"public", 174},
    {u"read", 175},
    {u"real", 176},
    {u"references", 177},
    {u"relative", 178},
    {u"restrict", 179},
    {u"revoke", 180},
    {u"right", 181},
    {u"rollback", 182},
    {u"rows", 183},
    {u"schema", 184},
    {u"scroll", 185},
    {u"second", 186},
    {u"section", 187},
    {u"select", 188},
    {u"session", 189},
    {u"session_user", 190},
    {u"set", 191},
    {u"size", 192},
    {u"smallint", 193},
    {u"some", 194},
    {u"space", 195},
    {u"sql", 196},
    {u"sqlcode", 197},
    {u"sqlerror", 198},
    {u"sqlstate", 199},
    {u"substring", 200},
    {u"system_user", 201},
    {u"table", 202},
    {u"temporary", 203},
    {u"then", 204},
    {u"time", 205},
    {u"timestamp", 206},
    {u"timezone_hour", 207},
    {u"timezone_minute", 208},
    {u"to", 209},
    {u"trailing", 210},
    {u"transaction", 211},
    {u"translate", 212},
    {u"translation", 213},
    {u"trim", 214},
    {u"true", 215},
    {u"union", 216},
    {u"unique", 217},
    {u"unknown", 218},
    {u"update", 219},
    {u"upper", 220},
    {u"usage", 221},
    {u"user", 222},
    {u"using", 223},
    {u"value", 224},
    {u"values", 225},
    {u"varchar", 226},
    {u"varying", 227},
    {u"view", 228},
    {u"when", 229},
    {u"whenever", 230},
    {u"where", 231},
    {u"with", 232},
    {u"work", 233},
    {u"write", 234},
    {u"year", 235},
    {u"zone", 236},
    {u"~", 248},
};

// A local static is built when first asked for, so the table is ready even if a scanner or the
// vocabulary is needed while other static objects are still being set up.
const TacKeywordTable& Keywords() {
    static const TacKeywordTable table(kKeywords);
    return table;
}

// Kinds that the shared reading code cannot know by itself, since each dialect numbers its tokens
// differently. The quoted identifier and END-EXEC are missing because their kinds are passed at
// the call.
constexpr TacLiteralKinds kLiteralKinds{.Escape = sql92Escape,
                                        .Hex = sql92Hex,
                                        .String = sql92String,
                                        .Dot = sql92Dot,
                                        .DotStar = sql92DotStar,
                                        .Identifier = sql92Ident,
                                        .Unknown = sql92Unknown};

// '~' is read as a name, which the keyword table makes this mark.
constexpr TacPunctuation kPunctuation[] = {
    {u"(", sql92LParen, Whole},    {u")", sql92RParen, Whole},    {u"*", sql92Star, Whole},
    {u"+", sql92Plus, Whole},      {u",", sql92Comma, Whole},     {u"-", sql92Minus, Whole},
    {u"/", sql92Slash, Whole},     {u"%", sql92Percent, Whole},   {u":", sql92Colon, Whole},
    {u";", sql92Semicolon, Whole}, {u"=", sql92Eq, Whole},        {u"?", sql92Param, Whole},
    {u"<>", sql92Ne, Longest},     {u"!=", sql92BangEq, Longest}, {u"<=", sql92Le, Longest},
    {u"!>", sql92NotGt, Longest},  {u"<", sql92Lt, Longest},      {u">=", sql92Ge, Longest},
    {u"!<", sql92NotLt, Longest},  {u">", sql92Gt, Longest},      {u"||", sql92Concat, Longest},
    {u".", sql92Dot, Apart},       {u".*", sql92DotStar, Apart},  {u"~", sql92Tilde, Apart},
};

// Marks that begin alike, such as "<", "<=" and "<>", are marked Longest, so that "<=" is one
// token and not "<" followed by "=". The dot state reads the Apart marks "." and ".*" instead.
const TacPunctuationTable& Punctuation() {
    static const TacPunctuationTable table(kPunctuation);
    return table;
}

} // namespace

// The base receives tables that live until the program ends, so a scanner never outlasts them.
SQL92Scanner::SQL92Scanner() : TacScannerKit(Keywords(), kLiteralKinds, Punctuation()) {
    StandardNameUnits = true;
    // Called from this body because the object is a SQL92Scanner by now, and a virtual call finds
    // the InitStartStates below.
    InitSharedStartStates<SQL92Scanner>();
}

const TacTokenVocabulary& SQL92Scanner::Vocabulary() {
    // Made once and shared by reference. END-EXEC stands among the named kinds because the keyword
    // table does not have it; without this entry the grammar could not refer to it.
    static const TacTokenVocabulary vocabulary(Keywords(),
                                               {{"integer", sql92Integer},
                                                {"real", sql92Real},
                                                {"escape_literal", sql92Escape},
                                                {"identifier", sql92Ident},
                                                {"quoted_identifier", sql92QuotedIdent},
                                                {"hex_literal", sql92Hex},
                                                {"string", sql92String},
                                                {"END-EXEC", sql92EndExec}},
                                               Punctuation(), sql92Unknown);
    return vocabulary;
}

// Later assignments win: the common states fill the table, then single characters get their
// special state. Moving the first call to the end could undo the entries below it.
void SQL92Scanner::InitStartStates(TacStartStates& states) {
    InitCommonStates(states, stIdentifier);
    for (char16_t c = u'0'; c <= u'9'; ++c) states.StartTable.SetState(c, stNumber);
    states.StartTable.SetState(u'.', stDot);
    // Every word that begins with E takes this state, not only END-EXEC: ELSE, EXISTS and a column
    // named emp come this way too, so the code for stE has to cope with ordinary names and
    // keywords.
    states.StartTable.SetState(u'e', stE);
    states.StartTable.SetState(u'"', stQuotedIdent);
    states.StartTable.SetState(u'\'', stString);
    states.StartTable.SetState(u'{', stEscape);
    states.StartTable.SetState(u'x', stX);
    states.StartTable.SetState(u'b', stPrefix);
    states.StartTable.SetState(u'n', stPrefix);
    // Clears any state the common set gave these characters; 0 matches no State value.
    for (char16_t c : std::u16string_view(u"#&[\\]^}`@")) states.StartTable.SetState(c, 0);
}

// Gives a form only where the end of the token follows from simple rules: digits, a dot, a closing
// quote or the end of a name. The default leaves an escape literal without a form, as "{" needs
// the reader in ReadStartState.
TacScannerKit::InPlaceStart SQL92Scanner::StartInPlace(std::uint16_t state, std::u16string_view text) const {
    using Form = InPlaceStart::Form;
    switch (state) {
    case stNumber: return {Form::Number};
    case stDot: return DotInPlace(text);
    // END-EXEC gets no form, because reading it as a name would stop at the hyphen. Other words
    // with E, such as ELSE, are plain names.
    case stE: return {StartsEndExec(text) ? Form::None : Form::Name};
    // X, B and N begin a name where the quote of a string does not follow them.
    case stX:
    case stPrefix: return PrefixInPlace(text);
    // The last value is the quote that closes the token; it must be the same one ReadQuoted is
    // given for this state.
    case stString: return {Form::Quoted, sql92String, u'\''};
    case stQuotedIdent: return {Form::Quoted, sql92QuotedIdent, u'"'};
    default: return {};
    }
}

void SQL92Scanner::ReadStartState(std::uint16_t state, TacTokenDraft& token) {
    // Requires a draft that already holds its first character; the number reader needs that digit.
    char16_t first = token.Text[0];
    switch (state) {
    case stNumber: ReadWholeNumber(first, token); break;
    case stDot: ReadWholeDot(token); break;
    // Also finishes the words with E that are not END-EXEC, since no other case takes this state.
    case stE: ReadEndExec(sql92EndExec, token); break;
    // The grammar has neither bit nor national strings.
    case stPrefix: ReadPrefixedString(sql92Unknown, token); break;
    case stQuotedIdent: ReadQuoted(u'"', sql92QuotedIdent, token); break;
    case stString: ReadQuoted(u'\'', sql92String, token); break;
    case stEscape: ReadEscapeLiteral(token); break;
    // Only X has a string kind in this grammar, so it cannot share the case of B and N as it does
    // in StartInPlace.
    case stX: ReadHexString(sql92Hex, token); break;
    // Plain names and keywords end here through stIdentifier.
    default: ReadIdentifier(token); break;
    }
}

} // namespace velmar
