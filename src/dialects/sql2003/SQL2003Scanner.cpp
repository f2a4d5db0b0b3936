/*
 * Splits SQL:2003 text into tokens, choosing how to read each one from a state that its first
 * character selects. InitStartStates fills the table of states, ReadStartState reads the token a
 * state begins, and StartInPlace describes the form of a token from its text alone, answering None
 * for some that need closer reading. The keyword and punctuation tables serve both the scanner and
 * the vocabulary that names the token kinds, so the two cannot drift apart. A new kind of token
 * start needs a state, its characters in the table and a case in ReadStartState, plus one in
 * StartInPlace where the form can be told from the text.
 */
#include "dialects/sql2003/SQL2003Scanner.h"

namespace velmar {

namespace {

using enum TacPunctuation::Read;

// Numbering starts at 1 because InitStartStates uses 0 for characters that this dialect gives no
// state. Letters with a state of their own, such as e or n, can begin something other than a plain
// name.
enum State : std::uint16_t {
    stIdentifier = 1,
    stNumber,
    stDot,
    stE,
    stB,
    stN,
    stU,
    stX,
    stQuotedIdent,
    stString,
};

// Each word is spelled in lower case and paired with its token kind. The numbers cannot be worked
// out from the position: 99 is skipped between end and escape, and the entries after year (298)
// jump to 302 and leave alphabetical order. Changing a number changes the kind the scanner reports
// for that word. END-EXEC is not listed, since it has a hyphen and is read by its own state.
const TacKeyword kKeywords[] = {
    {u"abs", 11},
    {u"all", 12},
    {u"allocate", 13},
    {u"alter", 14},
    {u"and", 15},
    {u"any", 16},
    {u"are", 17},
    {u"array", 18},
    {u"as", 19},
    {u"asensitive", 20},
    {u"asymmetric", 21},
    {u"at", 22},
    {u"atomic", 23},
    {u"authorization", 24},
    {u"avg", 25},
    {u"begin", 26},
    {u"between", 27},
    {u"bigint", 28},
    {u"binary", 29},
    {u"blob", 30},
    {u"boolean", 31},
    {u"both", 32},
    {u"by", 33},
    {u"call", 34},
    {u"called", 35},
    {u"cardinality", 36},
    {u"cascaded", 37},
    {u"case", 38},
    {u"cast", 39},
    {u"ceil", 40},
    {u"ceiling", 41},
    {u"char", 42},
    {u"char_length", 43},
    {u"character", 44},
    {u"character_length", 45},
    {u"check", 46},
    {u"clob", 47},
    {u"close", 48},
    {u"coalesce", 49},
    {u"collate", 50},
    {u"collect", 51},
    {u"column", 52},
    {u"commit", 53},
    {u"condition", 54},
    {u"connect", 55},
    {u"constraint", 56},
    {u"convert", 57},
    {u"corr", 58},
    {u"corresponding", 59},
    {u"count", 60},
    {u"covar_pop", 61},
    {u"covar_samp", 62},
    {u"create", 63},
    {u"cross", 64},
    {u"cube", 65},
    {u"cume_dist", 66},
    {u"current", 67},
    {u"current_date", 68},
    {u"current_default_transform_group", 69},
    {u"current_path", 70},
    {u"current_role", 71},
    {u"current_time", 72},
    {u"current_timestamp", 73},
    {u"current_transform_group_for_type", 74},
    {u"current_user", 75},
    {u"cursor", 76},
    {u"cycle", 77},
    {u"date", 78},
    {u"day", 79},
    {u"deallocate", 80},
    {u"dec", 81},
    {u"decimal", 82},
    {u"declare", 83},
    {u"default", 84},
    {u"delete", 85},
    {u"dense_rank", 86},
    {u"deref", 87},
    {u"describe", 88},
    {u"deterministic", 89},
    {u"disconnect", 90},
    {u"distinct", 91},
    {u"double", 92},
    {u"drop", 93},
    {u"dynamic", 94},
    {u"each", 95},
    {u"element", 96},
    {u"else", 97},
    {u"end", 98},
    {u"escape", 100},
    {u"every", 101},
    {u"except", 102},
    {u"exec", 103},
    {u"execute", 104},
    {u"exists", 105},
    {u"exp", 106},
    {u"external", 107},
    {u"extract", 108},
    {u"false", 109},
    {u"fetch", 110},
    {u"filter", 111},
    {u"float", 112},
    {u"floor", 113},
    {u"for", 114},
    {u"foreign", 115},
    {u"free", 116},
    {u"from", 117},
    {u"full", 118},
    {u"function", 119},
    {u"fusion", 120},
    {u"get", 121},
    {u"global", 122},
    {u"grant", 123},
    {u"group", 124},
    {u"grouping", 125},
    {u"having", 126},
    {u"hold", 127},
    {u"hour", 128},
    {u"identity", 129},
    {u"in", 130},
    {u"indicator", 131},
    {u"inner", 132},
    {u"inout", 133},
    {u"insensitive", 134},
    {u"insert", 135},
    {u"int", 136},
    {u"integer", 137},
    {u"intersect", 138},
    {u"intersection", 139},
    {u"interval", 140},
    {u"into", 141},
    {u"is", 142},
    {u"join", 143},
    {u"language", 144},
    {u"large", 145},
    {u"lateral", 146},
    {u"leading", 147},
    {u"left", 148},
    {u"like", 149},
    {u"ln", 150},
    {u"local", 151},
    {u"localtime", 152},
    {u"localtimestamp", 153},
    {u"lower", 154},
    {u"match", 155},
    {u"max", 156},
    {u"member", 157},
    {u"merge", 158},
    {u"method", 159},
    {u"min", 160},
    {u"minute", 161},
    {u"mod", 162},
    {u"modifies", 163},
    {u"module", 164},
    {u"month", 165},
    {u"multiset", 166},
    {u"national", 167},
    {u"natural", 168},
    {u"nchar", 169},
    {u"nclob", 170},
    {u"new", 171},
    {u"no", 172},
    {u"none", 173},
    {u"normalize", 174},
    {u"not", 175},
    {u"null", 176},
    {u"nullif", 177},
    {u"numeric", 178},
    {u"octet_length", 179},
    {u"of", 180},
    {u"old", 181},
    {u"on", 182},
    {u"only", 183},
    {u"open", 184},
    {u"or", 185},
    {u"order", 186},
    {u"out", 187},
    {u"outer", 188},
    {u"over", 189},
    {u"overlaps", 190},
    {u"overlay", 191},
    {u"parameter", 192},
    {u"partition", 193},
    {u"percent_rank", 194},
    {u"percentile_cont", 195},
    {u"percentile_disc", 196},
    {u"position", 197},
    {u"power", 198},
    {u"precision", 199},
    {u"prepare", 200},
    {u"primary", 201},
    {u"procedure", 202},
    {u"range", 203},
    {u"rank", 204},
    {u"reads", 205},
    {u"real", 206},
    {u"recursive", 207},
    {u"ref", 208},
    {u"references", 209},
    {u"referencing", 210},
    {u"regr_avgx", 211},
    {u"regr_avgy", 212},
    {u"regr_count", 213},
    {u"regr_intercept", 214},
    {u"regr_r2", 215},
    {u"regr_slope", 216},
    {u"regr_sxx", 217},
    {u"regr_sxy", 218},
    {u"regr_syy", 219},
    {u"release", 220},
    {u"result", 221},
    {u"return", 222},
    {u"returns", 223},
    {u"revoke", 224},
    {u"right", 225},
    {u"rollback", 226},
    {u"rollup", 227},
    {u"row", 228},
    {u"row_number", 229},
    {u"rows", 230},
    {u"savepoint", 231},
    {u"scope", 232},
    {u"scroll", 233},
    {u"search", 234},
    {u"second", 235},
    {u"select", 236},
    {u"sensitive", 237},
    {u"session_user", 238},
    {u"set", 239},
    {u"similar", 240},
    {u"smallint", 241},
    {u"some", 242},
    {u"specific", 243},
    {u"specifictype", 244},
    {u"sql", 245},
    {u"sqlexception", 246},
    {u"sqlstate", 247},
    {u"sqlwarning", 248},
    {u"sqrt", 249},
    {u"start", 250},
    {u"static", 251},
    {u"stddev_pop", 252},
    {u"stddev_samp", 253},
    {u"submultiset", 254},
    {u"substring", 255},
    {u"sum", 256},
    {u"symmetric", 257},
    {u"system", 258},
    {u"system_user", 259},
    {u"table", 260},
    {u"tablesample", 261},
    {u"then", 262},
    {u"time", 263},
    {u"timestamp", 264},
    {u"timezone_hour", 265},
    {u"timezone_minute", 266},
    {u"to", 267},
    {u"trailing", 268},
    {u"translate", 269},
    {u"translation", 270},
    {u"treat", 271},
    {u"trigger", 272},
    {u"trim", 273},
    {u"true", 274},
    {u"uescape", 275},
    {u"union", 276},
    {u"unique", 277},
    {u"unknown", 278},
    {u"unnest", 279},
    {u"update", 280},
    {u"upper", 281},
    {u"user", 282},
    {u"using", 283},
    {u"value", 284},
    {u"values", 285},
    {u"var_pop", 286},
    {u"var_samp", 287},
    {u"varchar", 288},
    {u"varying", 289},
    {u"when", 290},
    {u"whenever", 291},
    {u"where", 292},
    {u"width_bucket", 293},
    {u"window", 294},
    {u"with", 295},
    {u"within", 296},
    {u"without", 297},
    {u"year", 298},
    {u"asc", 302},
    {u"desc", 303},
    {u"nulls", 304},
    {u"first", 305},
    {u"last", 306},
    {u"~", 315},
    {u"object", 318},
    {u"k", 319},
    {u"m", 320},
    {u"g", 321},
    {u"characters", 322},
    {u"octets", 323},
    {u"zone", 324},
};

// Built on the first call. The scanner's constructor and Vocabulary both go through this function
// and so use the same table.
const TacKeywordTable& Keywords() {
    static const TacKeywordTable table(kKeywords);
    return table;
}

// Tells the shared scanner kit which of this dialect's kinds to use for the tokens it reads
// itself. A name that is not in the keyword table gets the Identifier kind.
constexpr TacLiteralKinds kLiteralKinds{.String = sql2003String,
                                        .Dot = sql2003Dot,
                                        .DotStar = sql2003DotStar,
                                        .Identifier = sql2003Ident,
                                        .Unknown = sql2003Unknown};

// '~' is read as a name, which the keyword table makes this mark.
constexpr TacPunctuation kPunctuation[] = {
    {u"(", sql2003LParen, Whole},    {u")", sql2003RParen, Whole},  {u"*", sql2003Star, Whole},
    {u"+", sql2003Plus, Whole},      {u",", sql2003Comma, Whole},   {u"-", sql2003Minus, Whole},
    {u"/", sql2003Slash, Whole},     {u"%", sql2003Percent, Whole}, {u":", sql2003Colon, Whole},
    {u";", sql2003Semicolon, Whole}, {u"=", sql2003Eq, Whole},      {u"?", sql2003Param, Whole},
    {u"!=", sql2003BangEq, Longest}, {u"<", sql2003Lt, Longest},    {u"<>", sql2003Ne, Longest},
    {u"<=", sql2003Le, Longest},     {u">", sql2003Gt, Longest},    {u">=", sql2003Ge, Longest},
    {u"||", sql2003Concat, Longest}, {u".", sql2003Dot, Apart},     {u".*", sql2003DotStar, Apart},
    {u"~", sql2003Tilde, Apart},
};

// The third field of an entry says how the mark is read. The marks <, <> and <= are Longest
// because they share a first character: for a<=b the token must be <= and not < followed by =. The
// dot marks are Apart because the stDot state reads them, and ~ because it comes through the
// keyword table.
const TacPunctuationTable& Punctuation() {
    static const TacPunctuationTable table(kPunctuation);
    return table;
}

} // namespace

// The kit receives tables that live in function-local statics, so creating a scanner does not
// build them anew.
SQL2003Scanner::SQL2003Scanner() : TacScannerKit(Keywords(), kLiteralKinds, Punctuation()) {
    StandardNameUnits = true;
    InitSharedStartStates<SQL2003Scanner>();
}

// Keywords and punctuation bring their own spellings. The list adds the kinds whose text varies,
// such as numbers, names and strings, and END-EXEC, which is in neither table. A name here is how
// the grammar text refers to a kind, so renaming one means changing the grammar too.
const TacTokenVocabulary& SQL2003Scanner::Vocabulary() {
    static const TacTokenVocabulary vocabulary(Keywords(),
                                               {{"integer", sql2003Integer},
                                                {"real", sql2003Real},
                                                {"identifier", sql2003Ident},
                                                {"quoted_identifier", sql2003QuotedIdent},
                                                {"string", sql2003String},
                                                {"national_string", sql2003NationalString},
                                                {"unicode_string", sql2003UnicodeString},
                                                {"hex_string", sql2003HexString},
                                                {"END-EXEC", sql2003EndExec}},
                                               Punctuation(), sql2003Unknown);
    return vocabulary;
}

void SQL2003Scanner::InitStartStates(TacStartStates& states) {
    // The common states come first so that the settings below override them: e, b, n, u and x are
    // letters too, but each needs its own state in place of stIdentifier.
    InitCommonStates(states, stIdentifier);
    for (char16_t c = u'0'; c <= u'9'; ++c) states.StartTable.SetState(c, stNumber);
    states.StartTable.SetState(u'.', stDot);
    // Only END-EXEC sets e apart from other letters; words such as else and exists also start in
    // this state.
    states.StartTable.SetState(u'e', stE);
    states.StartTable.SetState(u'b', stB);
    states.StartTable.SetState(u'n', stN);
    states.StartTable.SetState(u'u', stU);
    states.StartTable.SetState(u'x', stX);
    states.StartTable.SetState(u'"', stQuotedIdent);
    states.StartTable.SetState(u'\'', stString);
    // These characters begin no token of the dialect. The & is among them although u&'...'
    // contains it, because there it is the second character and ReadUnicodeString takes it.
    for (char16_t c : std::u16string_view(u"#&@[\\]^`{}")) states.StartTable.SetState(c, 0);
}

// u& must open a string: u&x is the unknown token u& before the identifier x.
void SQL2003Scanner::ReadUnicodeString(TacTokenDraft& token) {
    // Without the & this is an ordinary word: user and union arrive here with only their u read,
    // and ReadIdentifier reads the rest.
    if (!TakeIf(u'&', token)) {
        ReadIdentifier(token);
        return;
    }
    // TakeIf consumes the opening quote, as ReadQuoted expects to start just after it; the plain
    // string state calls it at the same point. For u&'ab' the token is therefore one Unicode
    // string from the u to the closing quote.
    if (TakeIf(u'\'', token))
        ReadQuoted(u'\'', sql2003UnicodeString, token);
    else
        token.Kind = sql2003Unknown;
}

// Tells whether the next character is a size letter standing alone, without consuming it. After
// the 10 in "10k)" the letter is followed by a bracket and the answer is true; in "10kb" the b
// continues the name and the answer is false. The tests name lower-case letters only.
bool SQL2003Scanner::AtMultiplier() {
    if (Ch != u'k' && Ch != u'm' && Ch != u'g') return false;
    // Looking past the letter moves the scanner, so the position is saved first.
    const SavedState saved = Save();
    NextChar();
    const bool alone = !IsIdentifierChar(Ch);
    // Restored whatever the answer, so that the letter is still there to be read as the next
    // token.
    Restore(saved);
    return alone;
}

// Answers from the state and the text alone and, being const, leaves the scanner where it is. Its
// answers have to match what ReadStartState makes of the same text, so a change to one usually
// needs the other checked.
TacScannerKit::InPlaceStart SQL2003Scanner::StartInPlace(std::uint16_t state, std::u16string_view text) const {
    using Form = InPlaceStart::Form;
    switch (state) {
    case stNumber: return {Form::Number};
    case stDot: return DotInPlace(text);
    // For end-exec the answer is None, because a name would stop at the hyphen; else or end is a
    // plain name.
    case stE: return {StartsEndExec(text) ? Form::None : Form::Name};
    // A prefix letter begins a name where the quote of its string does not follow it, nor the '&' of u&.
    case stB:
    case stN:
    case stX: return PrefixInPlace(text);
    // The second character decides: user is a name, while u& gets None whether or not a quote
    // follows, which leaves the string or unknown token to ReadUnicodeString.
    case stU: return {SecondUnit(text) == u'&' ? Form::None : Form::Name};
    // A quoted form carries the kind of the finished token and the character that closes it.
    case stString: return {Form::Quoted, sql2003String, u'\''};
    case stQuotedIdent: return {Form::Quoted, sql2003QuotedIdent, u'"'};
    default: return {};
    }
}

void SQL2003Scanner::ReadStartState(std::uint16_t state, TacTokenDraft& token) {
    // The token already holds its first character, and Ch is the one after it. The token's text
    // must therefore not be empty on entry.
    char16_t first = token.Text[0];
    switch (state) {
    case stNumber:
        // No hexadecimal numbers: 0x1F is one token the dialect does not know.
        if (first == u'0' && Ch == u'x')
            token.Kind = sql2003Integer;
        else
            ReadNumber(first, token);
        // A name glued to a number is refused, except a size letter after an integer. "10k" gives
        // the integer 10 and then the token k; "10kb" is refused because the letter is not alone,
        // and "1.5k" because the number is not an integer. In 0x1F the integer kind set above is
        // provisional: Ch is x, which is no multiplier, so the refusal takes the whole of it.
        if (token.Kind != sql2003Integer || !AtMultiplier()) RefuseNameAfterNumber(token);
        break;
    // The dot has its own state because . and .* are different kinds.
    case stDot: ReadWholeDot(token); break;
    case stE: ReadEndExec(sql2003EndExec, token); break;
    // SQL:2003 has no bit strings.
    case stB: ReadPrefixedString(sql2003Unknown, token); break;
    // The n marks a national string only together with its quote: n'abc' is one token, while null
    // and natural are words.
    case stN: ReadPrefixedString(sql2003NationalString, token); break;
    case stU: ReadUnicodeString(token); break;
    // This is the form in which hexadecimal digits are accepted: x'1F' is a hex string, unlike
    // 0x1F above.
    case stX: ReadPrefixedString(sql2003HexString, token); break;
    // Double quotes delimit a name and single quotes a string, so "a" and 'a' get different kinds.
    case stQuotedIdent: ReadQuoted(u'"', sql2003QuotedIdent, token); break;
    case stString: ReadQuoted(u'\'', sql2003String, token); break;
    // Ordinary words end here. The keyword table then settles the kind: select becomes 236, and a
    // word it does not hold stays an identifier.
    default: ReadIdentifier(token); break;
    }
}

} // namespace velmar
