/*
 * Splits Sybase SQL text into tokens, with the reading done by TacScannerKit from tables set up
 * here. A start table maps a token's first character to a State, and StartInPlace and
 * ReadStartState turn that state into the way the rest is read. ReviewTokens goes over the list of
 * tokens and marks a string glued to a word as unknown. The scanner and its vocabulary are built
 * from the same keyword and punctuation tables, so a kind means the same to both.
 */
#include "dialects/sybase/SybaseScanner.h"

namespace velmar {

namespace {

using enum TacPunctuation::Read;

// Counted from 1, because 0 is what InitStartStates stores for characters that select none of
// these readers.
enum State : std::uint16_t {
    stIdentifier = 1,
    stNumber,
    stDot,
    stBracketIdent,
    stQuotedIdent,
    stString,
    stEscape,
};

// In lookup order, the kinds rising with it. '~' is read as a mark of its own, whose lookup finds it here.
const TacKeyword kKeywords[] = {
    {u"avg", 9},
    {u"sum", 10},
    {u"count", 11},
    {u"count_big", 12},
    {u"max", 13},
    {u"min", 14},
    {u"like", 15},
    {u"between", 16},
    {u"in", 17},
    {u"with", 19},
    {u"as", 21},
    {u"order", 24},
    {u"by", 25},
    {u"asc", 26},
    {u"desc", 27},
    {u"union", 28},
    {u"all", 29},
    {u"except", 30},
    {u"intersect", 31},
    {u"where", 32},
    {u"having", 33},
    {u"select", 34},
    {u"distinct", 35},
    {u"first", 36},
    {u"top", 37},
    {u"starting", 38},
    {u"at", 39},
    {u"group", 40},
    {u"option", 41},
    {u"hash", 42},
    {u"join", 43},
    {u"concat", 44},
    {u"merge", 45},
    {u"loop", 46},
    {u"fast", 47},
    {u"force", 48},
    {u"maxdop", 49},
    {u"robust", 50},
    {u"plan", 51},
    {u"keep", 52},
    {u"keepfixed", 53},
    {u"expand", 54},
    {u"views", 55},
    {u"for", 56},
    {u"browse", 57},
    {u"xml", 58},
    {u"raw", 59},
    {u"auto", 60},
    {u"explicit", 61},
    {u"xmldata", 62},
    {u"elements", 63},
    {u"binary", 64},
    {u"base64", 65},
    {u"or", 66},
    {u"and", 67},
    {u"not", 68},
    {u"true", 70},
    {u"false", 71},
    {u"is", 72},
    {u"null", 73},
    {u"unknown", 74},
    {u"escape", 75},
    {u"exists", 76},
    {u"some", 77},
    {u"any", 78},
    {u"~", 88},
    {u"bigint", 93},
    {u"int", 94},
    {u"integer", 95},
    {u"smallint", 96},
    {u"tinyint", 97},
    {u"bit", 98},
    {u"real", 99},
    {u"money", 100},
    {u"smallmoney", 101},
    {u"datetime", 102},
    {u"smalldatetime", 103},
    {u"text", 104},
    {u"ntext", 105},
    {u"national", 106},
    {u"image", 107},
    {u"cursor", 108},
    {u"double", 109},
    {u"precision", 110},
    {u"sql_variant", 111},
    {u"table", 112},
    {u"timestamp", 113},
    {u"rowversion", 114},
    {u"uniqueidentifier", 115},
    {u"float", 116},
    {u"nchar", 117},
    {u"nvarchar", 118},
    {u"varchar", 119},
    {u"char", 120},
    {u"character", 121},
    {u"varying", 122},
    {u"varbinary", 123},
    {u"decimal", 124},
    {u"dec", 125},
    {u"numeric", 126},
    {u"cast", 127},
    {u"convert", 128},
    {u"from", 130},
    {u"cross", 131},
    {u"inner", 132},
    {u"left", 133},
    {u"right", 134},
    {u"full", 135},
    {u"outer", 136},
    {u"on", 137},
    {u"remote", 138},
    {u"fastfirstrow", 139},
    {u"holdlock", 140},
    {u"nolock", 141},
    {u"paglock", 142},
    {u"readcommited", 143},
    {u"readpast", 144},
    {u"readuncommited", 145},
    {u"repeatableread", 146},
    {u"rowlock", 147},
    {u"serializable", 148},
    {u"tablock", 149},
    {u"tablockx", 150},
    {u"updlock", 151},
    {u"xlock", 152},
    {u"if", 153},
    {u"then", 154},
    {u"else", 155},
    {u"endif", 156},
    {u"case", 157},
    {u"when", 158},
    {u"end", 159},
    {u"identitycol", 161},
    {u"rowguidcol", 162},
    {u"f_connections", 163},
    {u"f_cpu_busy", 164},
    {u"f_cursor_rows", 165},
    {u"f_datefirst", 166},
    {u"f_dbts", 167},
    {u"f_error", 168},
    {u"f_fetch_status", 169},
    {u"f_identity", 170},
    {u"f_idle", 171},
    {u"f_io_busy", 172},
    {u"f_langid", 173},
    {u"f_language", 174},
    {u"f_lock_timeout", 175},
    {u"f_max_connections", 176},
    {u"f_max_precision", 177},
    {u"f_nestlevel", 178},
    {u"f_options", 179},
    {u"f_pack_received", 180},
    {u"f_pack_sent", 181},
    {u"f_packet_errors", 182},
    {u"f_procid", 183},
    {u"f_remserver", 184},
    {u"f_rowcount", 185},
    {u"f_servername", 186},
    {u"f_servicename", 187},
    {u"f_spid", 188},
    {u"f_textsize", 189},
    {u"f_timeticks", 190},
    {u"f_total_errors", 191},
    {u"f_total_read", 192},
    {u"f_total_write", 193},
    {u"f_trancount", 194},
    {u"f_version", 195},
    {u"cube", 196},
    {u"rollup", 197},
    {u"ties", 198},
    {u"current_timestamp", 199},
    {u"current_user", 200},
    {u"session_user", 201},
    {u"system_user", 202},
};

// Built on the first call and kept from then on. The scanner, the vocabulary and IsWord share this
// one table.
const TacKeywordTable& Keywords() {
    static const TacKeywordTable table(kKeywords);
    return table;
}

// ReadQuoted is passed its kind with each call, but ReadDot, ReadEscapeLiteral and ReadIdentifier
// are passed none, so the kit gets those kinds from here.
constexpr TacLiteralKinds kLiteralKinds{.Escape = syEscape,
                                        .Hex = syHex,
                                        .String = syString,
                                        .Dot = syDot,
                                        .DotStar = syDotStar,
                                        .Identifier = syIdent,
                                        .Unknown = syUnknown};

// A single '!' is no mark: the longest-mark reader makes it an unknown token.
constexpr TacPunctuation kPunctuation[] = {
    {u";", sySemicolon, Whole}, {u",", syComma, Whole},    {u"(", syLParen, Whole},   {u")", syRParen, Whole},
    {u"=", syEq, Whole},        {u"+", syPlus, Whole},     {u"-", syMinus, Whole},    {u"&", syAmp, Whole},
    {u"^", syCaret, Whole},     {u"*", syStar, Whole},     {u"/", sySlash, Whole},    {u"%", syPercent, Whole},
    {u"~", syTilde, Whole},     {u"?", syParam, Whole},    {u":", syColon, Whole},    {u"|", syBar, Longest},
    {u"||", syConcat, Longest}, {u"@", syAt, Longest},     {u"@@", syAtAt, Longest},  {u"<>", syNe, Longest},
    {u"!=", syBangEq, Longest}, {u"<=", syLe, Longest},    {u"!>", syNotGt, Longest}, {u"<", syLt, Longest},
    {u">=", syGe, Longest},     {u"!<", syNotLt, Longest}, {u">", syGt, Longest},     {u".", syDot, Apart},
    {u".*", syDotStar, Apart},
};

const TacPunctuationTable& Punctuation() {
    static const TacPunctuationTable table(kPunctuation);
    return table;
}

// A word is a plain identifier or a keyword, whose text looks up to the token's own kind.
// Bracketed and quoted names have kinds of their own and do not count. '~' has to be excluded by
// name because it stands in the keyword table too: without that test the string in ~'1' would be
// taken for one glued to a word.
bool IsWord(const TacToken& token) {
    return token.Kind == syIdent || (token.Kind != syTilde && Keywords().FindAnyCase(token.Text) == token.Kind);
}

} // namespace

SybaseScanner::SybaseScanner() : TacScannerKit(Keywords(), kLiteralKinds, Punctuation()) {
    NestedBlockComments = true;
    // With '@' and '#' counted as name characters, a#1 stays one name instead of breaking at the
    // mark.
    SetIdentifierChar(u'@', true);
    SetIdentifierChar(u'#', true);
    // '~' is the operator before a name and DEL no part of one: the server reads ~x as ~ applied to x, and a
    // name taken whole with its tilde would be written back quoted as one name.
    SetIdentifierChar(u'~', false);
    SetIdentifierChar(u'\x7f', false);
    InitSharedStartStates<SybaseScanner>();
}

// Gives names such as hex_literal to the token kinds that have no fixed spelling; keywords and
// marks come from the tables the scanner itself uses. kSybaseDialect holds the address of this
// function, not the table, so nothing is built until the first call.
const TacTokenVocabulary& SybaseScanner::Vocabulary() {
    static const TacTokenVocabulary vocabulary(Keywords(),
                                               {{"integer", syInteger},
                                                {"real", syReal},
                                                {"escape_literal", syEscape},
                                                {"identifier", syIdent},
                                                {"bracketed_identifier", syBracketIdent},
                                                {"quoted_identifier", syQuotedIdent},
                                                {"hex_literal", syHex},
                                                {"string", syString}},
                                               Punctuation(), syUnknown);
    return vocabulary;
}

// The common states are filled in first, so that the settings after them have the last word on
// their characters.
void SybaseScanner::InitStartStates(TacStartStates& states) {
    InitCommonStates(states, stIdentifier);
    for (char16_t c = u'0'; c <= u'9'; ++c) states.StartTable.SetState(c, stNumber);
    states.StartTable.SetState(u'.', stDot);
    states.StartTable.SetState(u'[', stBracketIdent);
    states.StartTable.SetState(u'"', stQuotedIdent);
    states.StartTable.SetState(u'\'', stString);
    states.StartTable.SetState(u'{', stEscape);
    // Takes away any start state these characters were given. ']' and '}' close what '[' and '{'
    // open and start no token themselves.
    for (char16_t c : std::u16string_view(u"$\\]`}\x7f")) states.StartTable.SetState(c, 0);
}

// Describes a token's form without reading it. Kinds and closing marks repeat those in
// ReadStartState, so a change to one belongs in the other as well. stIdentifier and stEscape fall
// to the empty answer; their readers are called in ReadStartState.
TacScannerKit::InPlaceStart SybaseScanner::StartInPlace(std::uint16_t state, std::u16string_view text) const {
    using Form = InPlaceStart::Form;
    switch (state) {
    case stNumber: return {Form::Number};
    case stDot: return DotInPlace(text);
    case stString: return {Form::Quoted, syString, u'\''};
    case stBracketIdent: return {Form::Quoted, syBracketIdent, u']'};
    case stQuotedIdent: return {Form::Quoted, syQuotedIdent, u'"'};
    default: return {};
    }
}

// The draft must already hold the token's first character, since ReadNumber is given it from
// token.Text[0]. Identifiers have no case of their own and are read by the default branch.
void SybaseScanner::ReadStartState(std::uint16_t state, TacTokenDraft& token) {
    switch (state) {
    case stNumber: ReadNumber(token.Text[0], token); break;
    case stDot: ReadDot(token); break;
    case stBracketIdent: ReadQuoted(u']', syBracketIdent, token); break;
    case stQuotedIdent: ReadQuoted(u'"', syQuotedIdent, token); break;
    case stString: ReadQuoted(u'\'', syString, token); break;
    case stEscape: ReadEscapeLiteral(token); break;
    default: ReadIdentifier(token); break;
    }
}

// A string right after a name (N'x', x'1F') is a form this dialect does not read; taken apart it would be a column
// and its alias, and written back with a blank between them it would be another query.
void SybaseScanner::ReviewTokens(std::vector<TacToken>& tokens) {
    // Starts at the second token, as each one is compared with its predecessor; a list of none or
    // one is left as it is.
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const TacToken& before = tokens[i - 1];
        // Glued means that the string starts where the word ends. For N'x' with N at position 7, 7
        // + 1 = 8 is where the string starts, so it becomes unknown. With a blank between them the
        // string starts at 9 and stays a string.
        if (tokens[i].Kind == syString && tokens[i].Pos == before.Pos + static_cast<std::int32_t>(before.Text.size()) &&
            IsWord(before))
            tokens[i].Kind = syUnknown;
    }
}

} // namespace velmar
