/*
 * Splits Oracle SQL text into tokens on top of a shared scanner kit, which is given the keyword,
 * literal kind and punctuation tables. The first character of a token picks a start state through
 * the table filled by InitStartStates. StartInPlace names a simple form for a start where it can,
 * and ReadStartState sends the state to the reader that collects the characters into the token
 * draft and sets its kind. The two switches have to agree on what each state means. Text that
 * opens like a literal but breaks its rules ends as tokUnknown instead of being read as something
 * else.
 */
#include "dialects/oracle/OracleScanner.h"

namespace velmar {

using namespace oracle;

namespace {

using enum TacPunctuation::Read;

// Numbering begins at 1 because InitStartStates uses 0 to leave a character without a start state.
// A new state needs an entry in the start table and a case in ReadStartState, whose default reads
// an identifier.
enum State : std::uint16_t {
    stIdentifier = 1,
    stNumber,
    stDot,
    stQuotedIdent,
    stString,
    stNational,
    stQuote,
    stEscape,
    stParam,
    stColonParam,
    stAmpName,
};

// In lookup order, the kinds rising with it and skipping the punctuation's.
const TacKeyword kKeywords[] = {
    {u"avg", 12},
    {u"sum", 13},
    {u"count", 14},
    {u"max", 15},
    {u"min", 16},
    {u"stdev", 17},
    {u"stdevp", 18},
    {u"var", 19},
    {u"varp", 20},
    {u"access", 21},
    {u"add", 22},
    {u"all", 23},
    {u"alter", 24},
    {u"and", 25},
    {u"any", 26},
    {u"as", 27},
    {u"asc", 28},
    {u"audit", 29},
    {u"between", 30},
    {u"by", 31},
    {u"char", 32},
    {u"check", 33},
    {u"cluster", 34},
    {u"column", 35},
    {u"comment", 36},
    {u"compress", 37},
    {u"connect", 38},
    {u"create", 39},
    {u"current", 40},
    {u"date", 41},
    {u"decimal", 42},
    {u"default", 43},
    {u"delete", 44},
    {u"desc", 45},
    {u"distinct", 46},
    {u"drop", 47},
    {u"else", 48},
    {u"exclusive", 49},
    {u"exists", 50},
    {u"file", 51},
    {u"float", 52},
    {u"for", 53},
    {u"from", 54},
    {u"grant", 55},
    {u"group", 56},
    {u"having", 57},
    {u"identified", 58},
    {u"immediate", 59},
    {u"in", 60},
    {u"increment", 61},
    {u"index", 62},
    {u"initial", 63},
    {u"insert", 64},
    {u"integer", 65},
    {u"intersect", 66},
    {u"into", 67},
    {u"is", 68},
    {u"level", 69},
    {u"like", 70},
    {u"lock", 71},
    {u"long", 72},
    {u"maxextents", 73},
    {u"minus", 74},
    {u"mlslabel", 75},
    {u"mode", 76},
    {u"modify", 77},
    {u"noaudit", 78},
    {u"nocompress", 79},
    {u"not", 80},
    {u"nowait", 81},
    {u"null", 82},
    {u"number", 83},
    {u"of", 84},
    {u"offline", 85},
    {u"on", 86},
    {u"online", 87},
    {u"option", 88},
    {u"or", 89},
    {u"order", 90},
    {u"pctfree", 91},
    {u"prior", 92},
    {u"privileges", 93},
    {u"public", 94},
    {u"raw", 95},
    {u"rename", 96},
    {u"resource", 97},
    {u"revoke", 98},
    {u"row", 99},
    {u"rowid", 100},
    {u"rows", 101},
    {u"select", 102},
    {u"session", 103},
    {u"set", 104},
    {u"share", 105},
    {u"size", 106},
    {u"smallint", 107},
    {u"start", 108},
    {u"successful", 109},
    {u"synonym", 110},
    {u"sysdate", 111},
    {u"table", 112},
    {u"then", 113},
    {u"to", 114},
    {u"trigger", 115},
    {u"uid", 116},
    {u"union", 117},
    {u"unique", 118},
    {u"update", 119},
    {u"user", 120},
    {u"validate", 121},
    {u"values", 122},
    {u"varchar", 123},
    {u"varchar2", 124},
    {u"view", 125},
    {u"whenever", 126},
    {u"where", 127},
    {u"with", 128},
    {u"siblings", 134},
    {u"nulls", 135},
    {u"first", 136},
    {u"last", 137},
    {u"nocycle", 138},
    {u"model", 139},
    {u"main", 140},
    {u"rules", 141},
    {u"upsert", 142},
    {u"automatic", 143},
    {u"sequental", 144},
    {u"iterate", 145},
    {u"until", 146},
    {u"reference", 150},
    {u"dimension", 151},
    {u"measures", 152},
    {u"partition", 153},
    {u"return", 154},
    {u"updated", 155},
    {u"ignore", 156},
    {u"nav", 157},
    {u"keep", 158},
    {u"single", 159},
    {u"wait", 160},
    {u"true", 161},
    {u"false", 162},
    {u"nan", 163},
    {u"empty", 164},
    {u"type", 165},
    {u"escape", 166},
    {u"only", 167},
    {u"some", 168},
    {u"translate", 173},
    {u"using", 174},
    {u"cursor", 175},
    {u"extract", 176},
    {u"timezone_hour", 177},
    {u"timezone_minute", 178},
    {u"second", 179},
    {u"year", 180},
    {u"month", 181},
    {u"day", 182},
    {u"hour", 183},
    {u"minute", 184},
    {u"over", 185},
    {u"range", 186},
    {u"unbounded", 187},
    {u"preceding", 188},
    {u"following", 189},
    {u"byte", 190},
    {u"nvarchar2", 191},
    {u"binary_float", 192},
    {u"binary_double", 193},
    {u"long_raw", 194},
    {u"urowid", 195},
    {u"nchar", 196},
    {u"clob", 197},
    {u"nclob", 198},
    {u"blob", 199},
    {u"bfile", 200},
    {u"int", 201},
    {u"real", 202},
    {u"double", 203},
    {u"precision", 204},
    {u"national", 205},
    {u"character", 206},
    {u"varying", 207},
    {u"bit", 208},
    {u"dec", 209},
    {u"numeric", 210},
    {u"time", 211},
    {u"timestamp", 212},
    {u"local", 213},
    {u"zone", 214},
    {u"interval", 215},
    {u"cast", 216},
    {u"multiset", 217},
    {u"read", 219},
    {u"constraint", 220},
    {u"subpartition", 221},
    {u"sample", 222},
    {u"block", 223},
    {u"seed", 224},
    {u"cross", 225},
    {u"join", 226},
    {u"inner", 227},
    {u"left", 228},
    {u"right", 229},
    {u"full", 230},
    {u"outer", 231},
    {u"substring", 232},
    {u"case", 233},
    {u"when", 234},
    {u"end", 235},
    {u"rownum", 237},
    {u"auto", 239},
    {u"base64", 240},
    {u"binary", 241},
    {u"concat", 242},
    {u"cube", 243},
    {u"elements", 244},
    {u"expand", 245},
    {u"explicit", 246},
    {u"fast", 247},
    {u"fastfirstrow", 248},
    {u"force", 249},
    {u"hash", 250},
    {u"keepfixed", 251},
    {u"loop", 252},
    {u"maxdop", 253},
    {u"merge", 254},
    {u"nolock", 255},
    {u"paglock", 256},
    {u"readcommited", 257},
    {u"readpast", 258},
    {u"readuncommited", 259},
    {u"remote", 260},
    {u"repeatableread", 261},
    {u"robust", 262},
    {u"rollup", 263},
    {u"rowlock", 264},
    {u"serializable", 265},
    {u"tablock", 266},
    {u"tablockx", 267},
    {u"ties", 268},
    {u"updlock", 269},
    {u"views", 270},
    {u"xlock", 271},
    {u"xml", 272},
    {u"xmldata", 273},
};

// Built on the first call and kept until the program ends, so the constructor and Vocabulary work
// from the same table and do not depend on the order in which globals are initialized.
const TacKeywordTable& Keywords() {
    static const TacKeywordTable table(kKeywords);
    return table;
}

// Kinds handed to the kit for the tokens it makes by itself. Others, such as tokNationalString,
// tokQuotedIdent and the parameter kinds, are not listed because this scanner's own readers pass
// them along with each call.
constexpr TacLiteralKinds kLiteralKinds{.Escape = tokEscape,
                                        .Hex = tokHex,
                                        .String = tokString,
                                        .Dot = tokDot,
                                        .DotStar = tokDotStar,
                                        .Identifier = tokIdent,
                                        .Unknown = tokUnknown};

// A single '!' or '|' is no mark: the longest-mark reader makes it an unknown token.
constexpr TacPunctuation kPunctuation[] = {
    {u";", tokSemicolon, Whole}, {u"/", tokSlash, Whole},    {u",", tokComma, Whole},     {u"(", tokLParen, Whole},
    {u")", tokRParen, Whole},    {u"=", tokEq, Whole},       {u"[", tokLBracket, Whole},  {u"]", tokRBracket, Whole},
    {u"+", tokPlus, Whole},      {u"-", tokMinus, Whole},    {u"*", tokStar, Whole},      {u"@", tokAt, Whole},
    {u"||", tokConcat, Longest}, {u"<>", tokNe, Longest},    {u"!=", tokBangEq, Longest}, {u"<=", tokLe, Longest},
    {u"!>", tokNotGt, Longest},  {u"<", tokLt, Longest},     {u">=", tokGe, Longest},     {u"!<", tokNotLt, Longest},
    {u">", tokGt, Longest},      {u".*", tokDotStar, Apart}, {u".", tokDot, Apart},
};

// Shared by the scanner and its vocabulary in the same way as Keywords(), so a mark added to
// kPunctuation reaches both.
const TacPunctuationTable& Punctuation() {
    static const TacPunctuationTable table(kPunctuation);
    return table;
}

// These are the characters that ReadDelimitedQuoted refuses as the delimiter of a q'...' string.
bool IsBlank(std::int32_t c) { return c == u' ' || c == u'\t' || c == TacBaseScanner::kLineBreak; }

// The character that closes a q'...' string opened with the given one.
char16_t ClosingDelimiter(char16_t opening) {
    // Only the four bracket pairs have a distinct closing character: q'[it's]' ends at ]' while
    // q'!it's!' ends at the second ! and its quote.
    switch (opening) {
    case u'[': return u']';
    case u'{': return u'}';
    case u'(': return u')';
    case u'<': return u'>';
    default: return opening;
    }
}

} // namespace

OracleScanner::OracleScanner() : TacScannerKit(Keywords(), kLiteralKinds, Punctuation()) {
    NestedBlockComments = true;
    // A name may hold # after its first character, as in emp#1; InitStartStates keeps # from
    // opening one.
    SetIdentifierChar(u'#', true);
    // The server's names hold neither: a~=b is the comparison a ~= b to it, which must not read as the name a~.
    SetIdentifierChar(u'~', false);
    SetIdentifierChar(u'\x7f', false);
    InitSharedStartStates<OracleScanner>();
}

// Keywords and marks come from the very tables the scanner reads with, so just the literal kinds
// are named here. A literal kind added to the scanner needs its own pair in this list.
const TacTokenVocabulary& OracleScanner::Vocabulary() {
    static const TacTokenVocabulary vocabulary(Keywords(),
                                               {{"integer", tokInteger},
                                                {"real", tokReal},
                                                {"escape_literal", tokEscape},
                                                {"identifier", tokIdent},
                                                {"quoted_identifier", tokQuotedIdent},
                                                {"hex_literal", tokHex},
                                                {"string", tokString},
                                                {"national_string", tokNationalString},
                                                {"parameter", tokParam},
                                                {"colon_parameter", tokColonParam},
                                                {"amp_name", tokAmpName}},
                                               Punctuation(), tokUnknown);
    return vocabulary;
}

void OracleScanner::InitStartStates(TacStartStates& states) {
    // The common states must be set first: the lines below then overwrite single characters, such
    // as n and q, which would otherwise simply begin a name.
    InitCommonStates(states, stIdentifier);
    for (char16_t c = u'0'; c <= u'9'; ++c) states.StartTable.SetState(c, stNumber);
    states.StartTable.SetState(u'.', stDot);
    states.StartTable.SetState(u'"', stQuotedIdent);
    states.StartTable.SetState(u'\'', stString);
    states.StartTable.SetState(u'n', stNational);
    states.StartTable.SetState(u'q', stQuote);
    states.StartTable.SetState(u'{', stEscape);
    states.StartTable.SetState(u'?', stParam);
    states.StartTable.SetState(u':', stColonParam);
    states.StartTable.SetState(u'&', stAmpName);
    // Zero takes away whatever start state the common set gave these characters. It concerns only
    // the first character of a token, so # can still occur further on in a name.
    for (char16_t c : std::u16string_view(u"#$%\\^_`}~\x7f")) states.StartTable.SetState(c, 0);
}

// Judges a start from the raw text alone, without consuming anything. An empty result leaves the
// token to ReadStartState, so each spelling that needs special reading there has to be sifted out
// here, or it would be taken for the simple form.
TacScannerKit::InPlaceStart OracleScanner::StartInPlace(std::uint16_t state, std::u16string_view text) const {
    using Form = InPlaceStart::Form;
    switch (state) {
    case stNumber: return {Form::Number};
    case stDot: return DotInPlace(text);
    case stString: return {Form::Quoted, tokString, u'\''};
    // A name right away closed is left to ReadQuotedName.
    case stQuotedIdent:
        // Two units are enough to decide: anything that begins with "" takes the longer way, and
        // ReadQuotedName then tells an empty name by its length.
        if (SecondUnit(text) == u'"') return {};
        return {Form::Quoted, tokQuotedIdent, u'"'};
    // N'...', q'...' and Nq'...' are left to ReadQuotedOrName.
    case stNational:
        // The text is unfolded here, so | 0x20 turns Q (0x51) into q (0x71) and both spellings
        // match. The size test comes before text[2] because the input may end right after nq,
        // which is then a plain name.
        if (SecondUnit(text) == u'\'' || ((SecondUnit(text) | 0x20) == u'q' && text.size() > 2 && text[2] == u'\''))
            return {};
        return {Form::Name};
    case stQuote:
        if (SecondUnit(text) == u'\'') return {};
        return {Form::Name};
    // The remaining states, stIdentifier among them, get no form here.
    default: return {};
    }
}

// On entry the character that chose the state is already in token.Text, which is why ReadNumber is
// handed Text[0] and the quote readers do not look for their opening quote.
void OracleScanner::ReadStartState(std::uint16_t state, TacTokenDraft& token) {
    switch (state) {
    case stNumber:
        ReadNumber(token.Text[0], token);
        ReadNumberSuffix(token);
        break;
    case stDot:
        ReadDot(token);
        // A dot can open a number such as .5f. When ReadDot yields a plain mark instead, the
        // suffix reader sees a kind that is no number and leaves the token alone.
        ReadNumberSuffix(token);
        break;
    case stQuotedIdent: ReadQuotedName(token); break;
    case stString: ReadQuoted(u'\'', tokString, token); break;
    case stNational:
        // N'...' is settled at once by the next character. Nq'...' and names beginning with n need
        // a further look, which ReadQuotedOrName takes.
        if (TakeIf(u'\'', token))
            ReadQuoted(u'\'', tokNationalString, token);
        else
            ReadQuotedOrName(tokNationalString, token);
        break;
    case stQuote: ReadQuotedOrName(tokString, token); break;
    case stEscape: ReadEscapeLiteral(token); break;
    case stParam: ReadPrefixedName(tokParam, token); break;
    case stColonParam: ReadPrefixedName(tokColonParam, token); break;
    case stAmpName: ReadPrefixedName(tokAmpName, token); break;
    default: ReadIdentifier(token); break;
    }
}

// The server refuses an empty name; read as a name it would be written back as no name at all, and the text would
// read as something else.
void OracleScanner::ReadQuotedName(TacTokenDraft& token) {
    ReadQuoted(u'"', tokQuotedIdent, token);
    // A length of 2 means that the token holds nothing but its two quotes. The kind is tested
    // first so that only text ReadQuoted accepted as a name is judged by length.
    if (token.Kind == tokQuotedIdent && token.Text.size() == 2) token.Kind = tokUnknown;
}

// 1.5f and 2D are one literal to the server, not a number with the alias f or D; a name character right after the
// suffix leaves it open which was meant, so such a text is refused.
void OracleScanner::ReadNumberSuffix(TacTokenDraft& token) {
    // Runs after ReadNumber and ReadDot alike, so other kinds have to pass through unchanged.
    if (token.Kind != tokInteger && token.Kind != tokReal) return;
    if (Ch != u'f' && Ch != u'd') return;
    Take(token);
    // The suffix makes even an integer a real: 2d becomes tokReal. In 1.5fx only the f is taken
    // before the x is seen, so 1.5f becomes tokUnknown and the x is left for the next token.
    token.Kind = IsIdentifierChar(Ch) ? tokUnknown : tokReal;
}

// Decides between a delimited string and a name once the prefix letter is in token.Text. The kind
// serves two ends: it tells which letter was read, tokNationalString for n and tokString for q,
// and it is the kind given to the string if one follows.
void OracleScanner::ReadQuotedOrName(int kind, TacTokenDraft& token) {
    // After an n, only a q can still lead to a string, since ReadStartState has already dealt with
    // N'...'; all else is a name.
    if (kind == tokNationalString && Ch != u'q') {
        ReadIdentifier(token);
        return;
    }
    // Telling nq'...' from a name like nqa means reading past the q, so the position and the text
    // length are noted for a way back.
    const SavedState start = Save();
    const std::size_t length = token.Text.size();
    if (kind == tokNationalString) Take(token);
    if (TakeIf(u'\'', token)) {
        ReadDelimitedQuoted(kind, token);
        return;
    }
    // Restore is given only the scanner's state, so the draft is cut back separately. For nqa the
    // text goes from "nq" back to "n" and ReadIdentifier reads q and a again; without the cut the
    // name would come out as "nqqa".
    Restore(start);
    token.Text.resize(length);
    ReadIdentifier(token);
}

// The delimiters compare as written: q'a...A' is not closed by the A.
void OracleScanner::ReadDelimitedQuoted(int kind, TacTokenDraft& token) {
    // Set to unknown up front and changed only where the closing pair is found, so a string that
    // runs to the end of the input stays tokUnknown.
    token.Kind = tokUnknown;
    // With no usable delimiter the token ends after the quote, and the blank is not consumed.
    if (Ch == kEnd || IsBlank(Ch)) return;
    // Has to be worked out before Take moves on from the opening delimiter. OriginalCh holds the
    // character as written, whereas Ch is matched in lower case throughout this scanner.
    const char16_t closing = ClosingDelimiter(OriginalCh);
    Take(token);
    while (Ch != kEnd) {
        // Noted before Take for the same reason. The test on Ch keeps a line break from ever
        // counting as the closing delimiter.
        const bool atClosing = OriginalCh == closing && Ch != kLineBreak;
        Take(token);
        // The delimiter closes the string only when a quote follows at once. In q'[a]b]' the first
        // ] is followed by b and stays part of the text; the second is followed by the quote and
        // ends the token. In q'!a!!' the first closing ! fails the test, and the next one is tried
        // afresh.
        if (atClosing && TakeIf(u'\'', token)) {
            token.Kind = kind;
            return;
        }
    }
}

void OracleScanner::ReadPrefixedName(int kind, TacTokenDraft& token) {
    // Set before anything else is read, so a bare prefix such as a lone ? is already a complete
    // token. A name after it may be plain, as in :id, or quoted, as in :"id", and has the same
    // kind either way.
    token.Kind = kind;
    if (TakeIf(u'"', token))
        ReadQuoted(u'"', kind, token);
    else
        TakeIdentifierChars(token);
}

} // namespace velmar
