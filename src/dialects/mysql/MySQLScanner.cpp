/*
 * Turns MySQL text into tokens on top of the shared scanner kit. A start table maps the first
 * character of a token to a state, and ReadStartState sends that state to the reader for numbers,
 * strings, quoted names, parameters or words. Readers that must look ahead save the position and
 * restore it when their first guess fails. SkipComment lets the text of executable comments
 * through as ordinary tokens, and ReviewTokens finally corrects kinds that depend on the following
 * token. The choice of ANSI quotes, fixed at construction, decides whether double quotes hold a
 * name or a string.
 */
#include "dialects/mysql/MySQLScanner.h"
#include "dialects/mysql/MySQLServerWords.h"
#include "sql/engine/KeywordText.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

namespace velmar {

namespace {

using enum TacPunctuation::Read;

// The values start at 1 because InitStartStates uses 0 for characters that have no state of their
// own.
enum State : std::uint16_t {
    stIdentifier = 1,
    stNumber,
    stDot,
    stBackquoted,
    stDoubleQuoted,
    stString,
    stEscape,
    stParam,
    stColonParam,
    stAtName,
    stHexOrBit,
    stUnderscore,
};

// The standard table begins with a word no text holds, so that the kind of double-quoted names has a word
// there too; the ANSI table is the rest.
const TacKeyword kKeywords[] = {
    {u"a7c3e9f1b5d2086e4a9c1f3b7d5e2c08", mysqlQuotedIdent},
    {u"avg", 12},
    {u"group_concat", 13},
    {u"min", 14},
    {u"max", 15},
    {u"sum", 16},
    {u"bit_and", 17},
    {u"bit_or", 18},
    {u"bit_xor", 19},
    {u"std", 20},
    {u"stddev", 21},
    {u"stddev_pop", 22},
    {u"stddev_samp", 23},
    {u"var_pop", 24},
    {u"var_samp", 25},
    {u"variance", 26},
    {u"count", 27},
    {u"add", 28},
    {u"all", 29},
    {u"alter", 30},
    {u"analyze", 31},
    {u"and", 32},
    {u"as", 33},
    {u"asc", 34},
    {u"asensitive", 35},
    {u"before", 36},
    {u"between", 37},
    {u"bigint", 38},
    {u"binary", 39},
    {u"blob", 40},
    {u"both", 41},
    {u"by", 42},
    {u"call", 43},
    {u"cascade", 44},
    {u"case", 45},
    {u"change", 46},
    {u"char", 47},
    {u"character", 48},
    {u"check", 49},
    {u"collate", 50},
    {u"column", 51},
    {u"condition", 52},
    {u"constraint", 53},
    {u"continue", 54},
    {u"convert", 55},
    {u"create", 56},
    {u"cross", 57},
    {u"cursor", 58},
    {u"database", 59},
    {u"databases", 60},
    {u"day_hour", 61},
    {u"day_microsecond", 62},
    {u"day_minute", 63},
    {u"day_second", 64},
    {u"dec", 65},
    {u"decimal", 66},
    {u"declare", 67},
    {u"default", 68},
    {u"delayed", 69},
    {u"delete", 70},
    {u"desc", 71},
    {u"describe", 72},
    {u"deterministic", 73},
    {u"distinct", 74},
    {u"distinctrow", 75},
    {u"div", 76},
    {u"double", 77},
    {u"drop", 78},
    {u"dual", 79},
    {u"each", 80},
    {u"else", 81},
    {u"elseif", 82},
    {u"enclosed", 83},
    {u"escaped", 84},
    {u"exists", 85},
    {u"exit", 86},
    {u"explain", 87},
    {u"false", 88},
    {u"fetch", 89},
    {u"float", 90},
    {u"float4", 91},
    {u"float8", 92},
    {u"for", 93},
    {u"force", 94},
    {u"foreign", 95},
    {u"from", 96},
    {u"fulltext", 97},
    {u"grant", 98},
    {u"group", 99},
    {u"having", 100},
    {u"high_priority", 101},
    {u"hour_microsecond", 102},
    {u"hour_minute", 103},
    {u"hour_second", 104},
    {u"ignore", 105},
    {u"in", 106},
    {u"index", 107},
    {u"infile", 108},
    {u"inner", 109},
    {u"inout", 110},
    {u"insensitive", 111},
    {u"insert", 112},
    {u"int", 113},
    {u"int1", 114},
    {u"int2", 115},
    {u"int3", 116},
    {u"int4", 117},
    {u"int8", 118},
    {u"integer", 119},
    {u"interval", 120},
    {u"into", 121},
    {u"is", 122},
    {u"iterate", 123},
    {u"join", 124},
    {u"key", 125},
    {u"keys", 126},
    {u"kill", 127},
    {u"leading", 128},
    {u"leave", 129},
    {u"left", 130},
    {u"like", 131},
    {u"limit", 132},
    {u"lines", 133},
    {u"load", 134},
    {u"lock", 135},
    {u"long", 136},
    {u"longblob", 137},
    {u"longtext", 138},
    {u"loop", 139},
    {u"low_priority", 140},
    {u"match", 141},
    {u"mediumblob", 142},
    {u"mediumint", 143},
    {u"mediumtext", 144},
    {u"middleint", 145},
    {u"minute_microsecond", 146},
    {u"minute_second", 147},
    {u"mod", 148},
    {u"modifies", 149},
    {u"natural", 150},
    {u"not", 151},
    {u"no_write_to_binlog", 152},
    {u"null", 153},
    {u"numeric", 154},
    {u"on", 155},
    {u"optimize", 156},
    {u"option", 157},
    {u"optionally", 158},
    {u"or", 159},
    {u"order", 160},
    {u"out", 161},
    {u"outer", 162},
    {u"outfile", 163},
    {u"precision", 164},
    {u"primary", 165},
    {u"procedure", 166},
    {u"purge", 167},
    {u"raid0", 168},
    {u"read", 169},
    {u"reads", 170},
    {u"real", 171},
    {u"references", 172},
    {u"regexp", 173},
    {u"release", 174},
    {u"rename", 175},
    {u"repeat", 176},
    {u"replace", 177},
    {u"require", 178},
    {u"restrict", 179},
    {u"return", 180},
    {u"revoke", 181},
    {u"right", 182},
    {u"rlike", 183},
    {u"schema", 184},
    {u"schemas", 185},
    {u"second_microsecond", 186},
    {u"select", 187},
    {u"sensitive", 188},
    {u"separator", 189},
    {u"set", 190},
    {u"show", 191},
    {u"smallint", 192},
    {u"soname", 193},
    {u"spatial", 194},
    {u"specific", 195},
    {u"sql", 196},
    {u"sqlexception", 197},
    {u"sqlstate", 198},
    {u"sqlwarning", 199},
    {u"sql_big_result", 200},
    {u"sql_calc_found_rows", 201},
    {u"sql_small_result", 202},
    {u"ssl", 203},
    {u"starting", 204},
    {u"straight_join", 205},
    {u"table", 206},
    {u"terminated", 207},
    {u"then", 208},
    {u"tinyblob", 209},
    {u"tinyint", 210},
    {u"tinytext", 211},
    {u"to", 212},
    {u"trailing", 213},
    {u"trigger", 214},
    {u"true", 215},
    {u"undo", 216},
    {u"union", 217},
    {u"unique", 218},
    {u"unlock", 219},
    {u"unsigned", 220},
    {u"update", 221},
    {u"usage", 222},
    {u"use", 223},
    {u"using", 224},
    {u"utc_date", 225},
    {u"utc_time", 226},
    {u"utc_timestamp", 227},
    {u"values", 228},
    {u"varbinary", 229},
    {u"varchar", 230},
    {u"varcharacter", 231},
    {u"varying", 232},
    {u"when", 233},
    {u"where", 234},
    {u"while", 235},
    {u"with", 236},
    {u"write", 237},
    {u"x509", 238},
    {u"xor", 239},
    {u"year_month", 240},
    {u"zerofill", 241},
    {u"action", 242},
    {u"bit", 243},
    {u"date", 244},
    {u"enum", 245},
    {u"no", 246},
    {u"text", 247},
    {u"time", 248},
    {u"timestamp", 249},
    {u"share", 254},
    {u"mode", 255},
    {u"offset", 256},
    {u"sql_buffer_result", 257},
    {u"sql_cache", 258},
    {u"sql_no_cache", 259},
    {u"fields", 260},
    {u"dumpfile", 261},
    {u"rollup", 262},
    {u"full", 265},
    {u"escape", 269},
    {u"some", 270},
    {u"any", 271},
    {u"microsecond", 282},
    {u"second", 283},
    {u"minute", 284},
    {u"hour", 285},
    {u"day", 286},
    {u"week", 287},
    {u"month", 288},
    {u"quarter", 289},
    {u"year", 290},
    {u"extract", 291},
    {u"timezone_hour", 292},
    {u"timezone_minute", 293},
    {u"end", 294},
    {u"bool", 295},
    {u"boolean", 296},
    {u"geometry", 297},
    {u"point", 298},
    {u"linestring", 299},
    {u"polygon", 300},
    {u"multigeometry", 301},
    {u"multipoint", 302},
    {u"multilinestring", 303},
    {u"multipolygon", 304},
    {u"nchar", 305},
    {u"nvarchar", 306},
    {u"national", 307},
    {u"fixed", 308},
    {u"cast", 309},
    {u"f_connections", 311},
    {u"f_cpu_busy", 312},
    {u"f_cursor_rows", 313},
    {u"f_datefirst", 314},
    {u"f_dbts", 315},
    {u"f_error", 316},
    {u"f_fetch_status", 317},
    {u"f_identity", 318},
    {u"f_idle", 319},
    {u"f_io_busy", 320},
    {u"f_langid", 321},
    {u"f_language", 322},
    {u"f_lock_timeout", 323},
    {u"f_max_connections", 324},
    {u"f_max_precision", 325},
    {u"f_nestlevel", 326},
    {u"f_options", 327},
    {u"f_pack_received", 328},
    {u"f_pack_sent", 329},
    {u"f_packet_errors", 330},
    {u"f_procid", 331},
    {u"f_remserver", 332},
    {u"f_rowcount", 333},
    {u"f_servername", 334},
    {u"f_servicename", 335},
    {u"f_spid", 336},
    {u"f_textsize", 337},
    {u"f_timeticks", 338},
    {u"f_total_errors", 339},
    {u"f_total_read", 340},
    {u"f_total_write", 341},
    {u"f_trancount", 342},
    {u"f_version", 343},
    {u"stdev", 344},
    {u"datetime", 345},
    {u"current_date", 346},
    {u"current_time", 347},
    {u"current_timestamp", 348},
    {u"current_user", 349},
    {u"localtime", 350},
    {u"localtimestamp", 351},
};

// Both tables are built once, on first use. The ANSI table leaves out exactly one entry, so the
// mysqlQuotedIdent entry has to stay first: a word put before it would be lost to ANSI scanners.
const TacKeywordTable& Keywords(bool ansiQuotes) {
    static const TacKeywordTable standard(kKeywords);
    static const TacKeywordTable ansi(std::span<const TacKeyword>(kKeywords).subspan(1));
    return ansiQuotes ? ansi : standard;
}

// The kinds the shared readers of the kit give to the tokens they make, so that they match the
// numbers of this grammar.
constexpr TacLiteralKinds kLiteralKinds{.Escape = mysqlEscape,
                                        .Hex = mysqlHex,
                                        .String = mysqlString,
                                        .Dot = mysqlDot,
                                        .DotStar = mysqlDotStar,
                                        .Identifier = mysqlIdent,
                                        .Unknown = mysqlUnknown};

// The character sets the server knows, which an underscore before a string names.
constexpr std::u16string_view kCharacterSets[] = {
    u"armscii8", u"ascii",   u"big5",   u"binary",   u"cp1250",  u"cp1251",  u"cp1256",  u"cp1257", u"cp850",
    u"cp852",    u"cp866",   u"cp932",  u"dec8",     u"eucjpms", u"euckr",   u"gb18030", u"gb2312", u"gbk",
    u"geostd8",  u"greek",   u"hebrew", u"hp8",      u"keybcs2", u"koi8r",   u"koi8u",   u"latin1", u"latin2",
    u"latin5",   u"latin7",  u"macce",  u"macroman", u"sjis",    u"swe7",    u"tis620",  u"ucs2",   u"ujis",
    u"utf16",    u"utf16le", u"utf32",  u"utf8",     u"utf8mb3", u"utf8mb4",
};

// Compares a lower-cased copy with the full names, so UTF8 is found, while utf and an empty name
// are not.
bool IsCharacterSet(std::u16string_view name) {
    std::u16string lower(name);
    for (char16_t& c : lower) c = LowerCaseChar(c);
    return std::find(std::begin(kCharacterSets), std::end(kCharacterSets), lower) != std::end(kCharacterSets);
}

// Operators that begin alike are marked Longest, so that <=> is one token and not <= followed by
// >. The two dot entries are marked Apart; a dot has its own start state, stDot, and goes through
// ReadDot.
constexpr TacPunctuation kPunctuation[] = {
    {u"%", mysqlPercent, Whole},      {u"(", mysqlLParen, Whole},
    {u")", mysqlRParen, Whole},       {u"*", mysqlStar, Whole},
    {u"+", mysqlPlus, Whole},         {u",", mysqlComma, Whole},
    {u"-", mysqlMinus, Whole},        {u"/", mysqlSlash, Whole},
    {u";", mysqlSemicolon, Whole},    {u"=", mysqlEq, Whole},
    {u"^", mysqlCaret, Whole},        {u"~", mysqlTilde, Whole},
    {u"!=", mysqlBangEq, Longest},    {u"!>", mysqlNotGt, Longest},
    {u"!<", mysqlNotLt, Longest},     {u"<", mysqlLt, Longest},
    {u"<<", mysqlShiftLeft, Longest}, {u"<>", mysqlNe, Longest},
    {u"<=", mysqlLe, Longest},        {u"<=>", mysqlNullSafeEq, Longest},
    {u">", mysqlGt, Longest},         {u">>", mysqlShiftRight, Longest},
    {u">=", mysqlGe, Longest},        {u"|", mysqlBar, Longest},
    {u"||", mysqlConcat, Longest},    {u"&", mysqlAmp, Longest},
    {u"&&", mysqlDoubleAmp, Longest}, {u".", mysqlDot, Apart},
    {u".*", mysqlDotStar, Apart},
};

const TacPunctuationTable& Punctuation() {
    static const TacPunctuationTable table(kPunctuation);
    return table;
}

} // namespace

MySQLScanner::MySQLScanner() : MySQLScanner(false) {}

MySQLScanner::MySQLScanner(bool ansiQuotes)
    : TacScannerKit(Keywords(ansiQuotes), kLiteralKinds, Punctuation()), ansiQuotes_(ansiQuotes) {
    // These switches set up the kit's comment and string reading: # opens a line comment, -- opens
    // one only before a blank, so that 5--1 remains a subtraction of -1, and strings on the same
    // line can continue each other.
    NestedBlockComments = true;
    HashLineComments = true;
    DashCommentNeedsBlank = true;
    ContinuedStringsNeedLineBreak = false;
    // The server's unquoted names hold letters, digits, '$', '_' and every character beyond ASCII: ~x is the
    // operator before x.
    for (char16_t c : {u'~', u'\x7f'}) SetIdentifierChar(c, false);
    if (ansiQuotes)
        InitSharedStartStates<MySQLANSIScanner>();
    else
        InitSharedStartStates<MySQLScanner>();
}

const TacTokenVocabulary& MySQLScanner::Vocabulary() {
    // One vocabulary serves both quotings. It takes the ANSI keyword table because
    // mysqlQuotedIdent gets its name, quoted_identifier, from the list below and needs no keyword
    // entry.
    static const TacTokenVocabulary vocabulary(Keywords(true),
                                               {{"integer", mysqlInteger},
                                                {"real", mysqlReal},
                                                {"escape_literal", mysqlEscape},
                                                {"identifier", mysqlIdent},
                                                {"backquoted_identifier", mysqlBackquoteIdent},
                                                {"quoted_identifier", mysqlQuotedIdent},
                                                {"hex_literal", mysqlHex},
                                                {"string", mysqlString},
                                                {"parameter", mysqlParam},
                                                {"colon_parameter", mysqlColonParam},
                                                {"at_name", mysqlAtName},
                                                {"charset_introducer", mysqlIntroducer}},
                                               Punctuation(), mysqlUnknown);
    return vocabulary;
}

void MySQLScanner::InitStartStates(TacStartStates& states) {
    // Has to run first: the settings below replace the common ones for the same characters, such
    // as x, b and the underscore, which otherwise just begin a name.
    InitCommonStates(states, stIdentifier);
    for (char16_t c = u'0'; c <= u'9'; ++c) states.StartTable.SetState(c, stNumber);
    states.StartTable.SetState(u'.', stDot);
    states.StartTable.SetState(u'`', stBackquoted);
    states.StartTable.SetState(u'"', stDoubleQuoted);
    states.StartTable.SetState(u'\'', stString);
    states.StartTable.SetState(u'{', stEscape);
    states.StartTable.SetState(u'?', stParam);
    states.StartTable.SetState(u':', stColonParam);
    states.StartTable.SetState(u'@', stAtName);
    states.StartTable.SetState(u'x', stHexOrBit);
    states.StartTable.SetState(u'b', stHexOrBit);
    states.StartTable.SetState(u'_', stUnderscore);
    // Cleared last, so that none of these characters keeps a state from the calls above.
    for (char16_t c : std::u16string_view(u"#[\\]}\x7f")) states.StartTable.SetState(c, 0);
}

// X'...' holds pairs of hex digits and B'...' binary digits: the server reads them as literals, not as a
// name before a string.
void MySQLScanner::ReadHexOrBit(char16_t first, TacTokenDraft& token) {
    // The first argument tells hex pairs from binary digits, and both forms become mysqlHex.
    // Without a fitting quoted part the letter begins a plain word, as in xmin or b1.
    if (!ReadQuotedDigits(first == u'x' || first == u'X', mysqlHex, token)) ReadIdentifier(token);
}

// The server reads digits that a name character follows as a name, unless they make a number with a fraction or
// an exponent first: 3_000_000 and 0x1g are names, 1e5a is 1e5 before the name a. Taking the digits for a
// number before an alias would change what the text means. 0b101 is a bit value, as B'101' is, and 0b2 a name.
// Only a lower-case x or b makes the prefix: 0X1F is a name.
void MySQLScanner::ReadNumberOrName(char16_t first, TacTokenDraft& token) {
    // The digits are first read as a number; this position lets the method go back and read them
    // as a name.
    const SavedState saved = Save();
    // OriginalCh keeps the case of the typed letter, which is needed to turn down 0X and 0B.
    const bool upperPrefix = first == u'0' && (OriginalCh == u'X' || OriginalCh == u'B');
    if (first == u'0' && OriginalCh == u'b') {
        Take(token);
        // 0b without a binary digit becomes mysqlUnknown, which fails the number test below and so
        // leads to the name: 0b2 is read again as a whole. 0b102 takes 0b10, then meets the 2, a
        // name character, and becomes a name too.
        token.Kind = TakeWhile([](std::int32_t c) { return c == u'0' || c == u'1'; }, token) ? mysqlHex : mysqlUnknown;
    } else {
        ReadNumber(first, token);
    }
    // The fraction is looked for in the text taken so far, so it counts whatever kind ReadNumber
    // chose.
    const bool fraction = token.Text.find(u'.') != std::u16string::npos;
    const bool number = token.Kind == mysqlInteger || token.Kind == mysqlHex;
    // A fraction or exponent is final even before a letter: 1.5a ends after 1.5. An integer or hex
    // value stands only if no name character follows, so 12 before a blank is a number, while 12ab
    // goes on to be read as a name.
    if (!upperPrefix && (fraction || token.Kind == mysqlReal || (number && !IsIdentifierChar(Ch)))) return;
    Restore(saved);
    // Restore moves the scanner back but not the draft, so the text is cut to its first character;
    // otherwise the digits would be in it twice.
    token.Text.resize(1);
    ReadIdentifier(token);
}

// Strings that only white space separates are one value on the server: 'a' 'b' reads as 'ab'. The string of a
// date or time literal is one string, and a string after it is the literal's alias, again one string:
// DATE '2001-01-01' 'd' is a date named d, and DATE 'a' 'b' 'c' is no statement.
void MySQLScanner::ReadString(char16_t quote, TacTokenDraft& token) {
    // This reads one quoted piece. Further pieces are joined to it unless the tokens before it
    // show that it must stay separate.
    ReadBackslashQuoted(quote, mysqlString, token);
    if (!StringStandsAlone()) JoinContinuedStrings(quote, mysqlString, token, true);
}

// Looks at the tokens finished before the current string, which is not among them yet. After DATE
// the last token is the keyword, so the string stands alone. After DATE 'a' the last is a string
// and the one before it the keyword, so the alias stands alone as well.
bool MySQLScanner::StringStandsAlone() const {
    const std::vector<TacToken>& tokens = Tokens();
    const auto datedAt = [&](std::size_t back) {
        // Counting back starts at 1 for the last token; too short a list means there is no date
        // word, and the check keeps the index from wrapping around.
        if (tokens.size() < back) return false;
        const int kind = tokens[tokens.size() - back].Kind;
        return kind == mysqlDate || kind == mysqlTime || kind == mysqlTimeStamp;
    };
    return datedAt(1) || (!tokens.empty() && tokens.back().Kind == mysqlString && datedAt(2));
}

// The word comes with its underscore: _utf8 is looked up as utf8. A lone underscore leaves an
// empty name, which matches no character set, and _total stays an ordinary name.
bool MySQLScanner::IsCharsetIntroducer(std::u16string_view word) {
    return word.starts_with(u'_') && IsCharacterSet(word.substr(1));
}

void MySQLScanner::ReadUnderscoreWord(TacTokenDraft& token) {
    // The word is read as a name first and changes its kind only if a string follows: _utf8 'text'
    // gives an introducer, _utf8 + 1 an identifier.
    ReadIdentifier(token);
    if (token.Kind != mysqlIdent || !IsCharsetIntroducer(token.Text)) return;
    // The blanks are passed just to see the next character. Restoring afterwards leaves them to
    // the normal scan and keeps them out of the token.
    const SavedState saved = Save();
    while (Ch != kEnd && IgnoreSet().GetFlag(static_cast<char16_t>(Ch))) NextChar();
    // With ANSI quotes a double quote opens a name, so there only a single quote makes the word an
    // introducer.
    if (Ch == u'\'' || (Ch == u'"' && !ansiQuotes_)) token.Kind = mysqlIntroducer;
    Restore(saved);
}

// Reads what follows ?, : or @: a backquoted name, with ANSI quotes also a double-quoted one, or
// else the name characters that come next. There may be none, so a lone ? is still a parameter.
void MySQLScanner::ReadPrefixedName(int kind, TacTokenDraft& token) {
    if (TakeIf(u'`', token))
        ReadQuoted(u'`', kind, token);
    else if (ansiQuotes_ && TakeIf(u'"', token))
        ReadQuoted(u'"', kind, token);
    else
        TakeIdentifierChars(token);
    // A token the reader marked mysqlUnknown keeps that kind, so that a failed read does not pass
    // for a parameter.
    if (token.Kind != mysqlUnknown) token.Kind = kind;
}

TacScannerKit::CommentResult MySQLScanner::SkipComment(TacTokenDraft& unterminated) {
    // Inside an executable comment the text is scanned as SQL, so its closing mark is met here on
    // its own. It is skipped like a comment; otherwise it would become a star and a slash. The
    // reading mode from before the comment is put back at the same time.
    if (inExecutableComment_ && Ch == u'*' && InText() && Buffer.Peek() == u'/') {
        NextChar();
        NextChar();
        inExecutableComment_ = false;
        ReadInPlace = readInPlaceOutside_;
        return CommentResult::Comment;
    }
    // Entering moves past just the opening mark and the version, then reports a comment, and
    // scanning continues with the text inside. Within such a comment, or when entering is refused,
    // the kit treats the mark as it does any other comment.
    if (Ch == u'/' && !inExecutableComment_ && EnterExecutableComment()) return CommentResult::Comment;
    return TacScannerKit::SkipComment(unterminated);
}

// The server runs the text of /*! ... */, of /*!NNNNN ... */ from version NNNNN on, and so of MariaDB's /*M! ... */
// and /*M!NNNNNN ... */: dropped as a comment, it would leave a text that means something else.
bool MySQLScanner::EnterExecutableComment() {
    if (!InText()) return false;
    const std::u16string_view chars = Buffer.Chars();
    // CharStart is the position of the slash, so this is the star after it.
    std::size_t at = static_cast<std::size_t>(CharStart) + 1;
    if (chars.substr(at, 2) == u"*!")
        at += 2;
    else if (chars.substr(at, 3) == u"*M!")
        at += 3;
    else
        return false;
    std::size_t digits = 0;
    int version = 0;
    while (digits < 6 && at + digits < chars.size() && IsDigit(chars[at + digits]))
        version = version * 10 + (chars[at + digits++] - u'0');
    // Any other count is no version: the position does not move and the digits are scanned as part
    // of the SQL text.
    if (digits == 6 || digits == 5) {
        at += digits;
        // A ServerVersion of 0 accepts every version. With 40100 set, a comment for 50001 is
        // refused here, and SkipComment then drops it as an ordinary comment.
        if (ServerVersion != 0 && version > ServerVersion) return false;
    }
    // Without a closing mark nothing is entered, so the kit deals with the unclosed comment. No
    // state has changed up to this point, which makes all the refusals above free of side effects.
    if (chars.find(u"*/", at) == std::u16string_view::npos) return false;
    SkipWithinLine(static_cast<std::int32_t>(at));
    inExecutableComment_ = true;
    // The old mode is kept so that either way out, the closing mark in SkipComment or the end of
    // the text in ReviewTokens, can bring it back.
    readInPlaceOutside_ = ReadInPlace;
    ReadInPlace = false;
    return true;
}

// A text may end inside an executable comment; the next one starts outside. The server reads a function word
// as its keyword only with the '(' right after it, else as a name; and an N right before a string's quote as
// the string's national character set, but as a name after a blank.
void MySQLScanner::ReviewTokens(std::vector<TacToken>& tokens) {
    // Each token is judged with the one after it, so the last is not reviewed. Adding 1 to i,
    // instead of subtracting from the size, keeps an empty list from wrapping around.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        TacToken& token = tokens[i];
        const TacToken& next = tokens[i + 1];
        // True when nothing lies between the two: a count at position 7 ends at 12, so a bracket
        // at 12 touches it and one at 13 does not.
        const bool touches = next.Pos == token.Pos + static_cast<std::int32_t>(token.Text.size());
        // The kind is changed in place, so a function word such as count before a blank and a
        // bracket is a plain name by the time the next test looks at it.
        if (!(touches && next.Kind == mysqlLParen) && IsKeywordOfList(MySQLFunctionWords(), token.Text))
            token.Kind = mysqlIdent;
        if (touches && next.Kind == mysqlString && token.Kind == mysqlIdent &&
            (token.Text == u"N" || token.Text == u"n"))
            token.Kind = mysqlIntroducer;
    }
    // Still set here only if the text ended before the closing mark was scanned; left alone, it
    // would make the next text start inside a comment.
    if (!inExecutableComment_) return;
    inExecutableComment_ = false;
    ReadInPlace = readInPlaceOutside_;
}

// Offers the kit a direct form for numbers and dots alone; for other states the result is empty. A
// state added to the enum gets the empty result until it has a case here.
TacScannerKit::InPlaceStart MySQLScanner::StartInPlace(std::uint16_t state, std::u16string_view text) const {
    switch (state) {
    case stNumber: return {InPlaceStart::Form::Number};
    case stDot: return DotInPlace(text);
    default: return {};
    }
}

// The draft already holds the first character, and the readers add to it. Reading Text[0] relies
// on that, as does the cut to one character in ReadNumberOrName.
void MySQLScanner::ReadStartState(std::uint16_t state, TacTokenDraft& token) {
    char16_t first = token.Text[0];
    switch (state) {
    case stNumber: ReadNumberOrName(first, token); break;
    case stDot: ReadDot(token); break;
    case stBackquoted: ReadQuoted(u'`', mysqlBackquoteIdent, token); break;
    case stDoubleQuoted:
        // The same character opens a name or a string depending on the quoting; only the string
        // form takes part in joining neighbouring strings.
        if (ansiQuotes_)
            ReadQuoted(u'"', mysqlQuotedIdent, token);
        else
            ReadString(u'"', token);
        break;
    case stString: ReadString(u'\'', token); break;
    case stEscape: ReadEscapeLiteral(token); break;
    case stParam: ReadPrefixedName(mysqlParam, token); break;
    case stColonParam: ReadPrefixedName(mysqlColonParam, token); break;
    case stAtName: ReadPrefixedName(mysqlAtName, token); break;
    case stHexOrBit: ReadHexOrBit(first, token); break;
    case stUnderscore: ReadUnderscoreWord(token); break;
    // Covers stIdentifier and any state without a case of its own.
    default: ReadIdentifier(token); break;
    }
}

} // namespace velmar
