/*
 * Splits PostgreSQL text into tokens and turns string literals back into their characters. The
 * first character picks a state from the start table; StartInPlace settles the simple cases from
 * the text alone, and ReadStartState hands the others to one reader per state. A reader finds the
 * first character already in the draft, takes more and sets the draft's kind. LiteralValue later
 * undoes quotes and escapes, relying on the kind. It consults StandardConformingStrings as the
 * readers do, so the setting must be the same at both times.
 */
#include "dialects/postgresql/PGSQLScanner.h"

namespace velmar {

using namespace pgsql;

namespace {

using enum TacPunctuation::Read;

// Counting starts at 1 because InitStartStates uses 0 for characters that have no state.
enum State : std::uint16_t {
    stIdentifier = 1,
    stQuotedIdent,
    stBackquote,
    stOperator,
    stNumber,
    stPrefix,
    stString,
    stDollar,
    stDot,
};

// Each row pairs a spelling, in lower case, with its token number. The numbers have gaps, such as
// 24 to 26, so they are no index into the table.
const TacKeyword kKeywords[] = {
    {u"=", 11},
    {u">", 12},
    {u"<", 13},
    {u"notnull", 14},
    {u"isnull", 15},
    {u"is", 16},
    {u"avg", 17},
    {u"min", 18},
    {u"max", 19},
    {u"sum", 20},
    {u"count", 21},
    {u"like", 22},
    {u"between", 23},
    {u"in", 24},
    {u"limit", 26},
    {u"offset", 27},
    {u"order", 28},
    {u"by", 29},
    {u"asc", 31},
    {u"desc", 32},
    {u"nulls", 33},
    {u"first", 34},
    {u"last", 35},
    {u"union", 36},
    {u"except", 37},
    {u"intersect", 38},
    {u"all", 39},
    {u"where", 42},
    {u"having", 43},
    {u"into", 44},
    {u"temporary", 45},
    {u"temp", 46},
    {u"table", 47},
    {u"select", 48},
    {u"distinct", 49},
    {u"group", 50},
    {u"*", 51},
    {u"as", 53},
    {u"from", 54},
    {u"cross", 55},
    {u"join", 56},
    {u"inner", 57},
    {u"left", 58},
    {u"right", 59},
    {u"full", 60},
    {u"outer", 61},
    {u"on", 62},
    {u"or", 63},
    {u"and", 64},
    {u"not", 65},
    {u"ilike", 66},
    {u"similar", 67},
    {u"to", 68},
    {u"escape", 69},
    {u"overlaps", 70},
    {u"true", 71},
    {u"false", 72},
    {u"null", 73},
    {u"unknown", 74},
    {u"+", 75},
    {u"-", 76},
    {u"/", 77},
    {u"%", 78},
    {u"^", 79},
    {u"some", 80},
    {u"any", 81},
    {u"$", 87},
    {u"exists", 88},
    {u"?", 89},
    {u"char_length", 90},
    {u"character_length", 91},
    {u"octet_length", 92},
    {u"bit_length", 93},
    {u"extract", 94},
    {u"timezone_hour", 95},
    {u"timezone_minute", 96},
    {u"second", 97},
    {u"year", 98},
    {u"month", 99},
    {u"day", 100},
    {u"hour", 101},
    {u"minute", 102},
    {u"bigint", 103},
    {u"int8", 104},
    {u"bigserial", 105},
    {u"serial8", 106},
    {u"int", 107},
    {u"int4", 108},
    {u"integer", 109},
    {u"bool", 110},
    {u"boolean", 111},
    {u"box", 112},
    {u"bytea", 113},
    {u"cidr", 114},
    {u"circle", 115},
    {u"date", 116},
    {u"double", 117},
    {u"precision", 118},
    {u"float8", 119},
    {u"inet", 120},
    {u"line", 121},
    {u"lseg", 122},
    {u"macaddr", 123},
    {u"money", 124},
    {u"path", 125},
    {u"point", 126},
    {u"polygon", 127},
    {u"real", 128},
    {u"float4", 129},
    {u"smallint", 130},
    {u"int2", 131},
    {u"serial", 132},
    {u"serial4", 133},
    {u"text", 134},
    {u"time", 135},
    {u"timetz", 136},
    {u"timestamp", 137},
    {u"timestamptz", 138},
    {u"bit", 139},
    {u"varying", 140},
    {u"varbit", 141},
    {u"char", 142},
    {u"character", 143},
    {u"interval", 144},
    {u"float", 145},
    {u"nchar", 146},
    {u"nvarchar", 147},
    {u"varchar", 148},
    {u"binary", 149},
    {u"varbinary", 150},
    {u"decimal", 151},
    {u"numeric", 152},
    {u"without", 153},
    {u"with", 154},
    {u"zone", 155},
    {u"operator", 156},
    {u"case", 157},
    {u"when", 158},
    {u"then", 159},
    {u"else", 160},
    {u"end", 161},
    {u"cast", 162},
    {u"ada", 163},
    {u"c", 164},
    {u"catalog_name", 165},
    {u"character_set_catalog", 166},
    {u"character_set_name", 167},
    {u"character_set_schema", 168},
    {u"class_origin", 169},
    {u"cobol", 170},
    {u"collation_catalog", 171},
    {u"collation_name", 172},
    {u"collation_schema", 173},
    {u"column_name", 174},
    {u"command_function", 175},
    {u"committed", 176},
    {u"condition_number", 177},
    {u"connection_name", 178},
    {u"constraint_catalog", 179},
    {u"constraint_name", 180},
    {u"constraint_schema", 181},
    {u"cursor_name", 182},
    {u"data", 183},
    {u"datetime_interval_code", 184},
    {u"datetime_interval_precision", 185},
    {u"dynamic_function", 186},
    {u"fortran", 187},
    {u"length", 188},
    {u"message_length", 189},
    {u"message_octet_length", 190},
    {u"message_text", 191},
    {u"more", 192},
    {u"mumps", 193},
    {u"name", 194},
    {u"nullable", 195},
    {u"number", 196},
    {u"pascal", 197},
    {u"pli", 198},
    {u"repeatable", 199},
    {u"returned_length", 200},
    {u"returned_octet_length", 201},
    {u"returned_sqlstate", 202},
    {u"row_count", 203},
    {u"scale", 204},
    {u"schema_name", 205},
    {u"serializable", 206},
    {u"server_name", 207},
    {u"subclass_origin", 208},
    {u"table_name", 209},
    {u"type", 210},
    {u"uncommitted", 211},
    {u"unnamed", 212},
    {u"only", 213},
};

const TacKeywordTable& Keywords() {
    // Built on the first call and kept to the end of the program, so scanners can hold a reference
    // to it.
    static const TacKeywordTable table(kKeywords);
    return table;
}

constexpr TacLiteralKinds kLiteralKinds{.Integer = tokInteger,
                                        .Real = tokReal,
                                        .Hex = tokHexString,
                                        .String = tokString,
                                        .Dot = tokDot,
                                        .DotStar = tokDotStar,
                                        .Identifier = tokIdent,
                                        .Unknown = tokUnknown};

// The colon, the dot and '$' are missing on purpose of the grammar: in a=$1 or a::int they end a
// run instead of joining it.
constexpr std::u16string_view kOperatorChars = u"!#%&*+-/<=>?@^|~";

bool IsOperatorChar(std::int32_t c) {
    // The range is checked before the cast: -1 stands for the end of the text, and a larger unit
    // must not be narrowed into a match.
    return c >= 0 && c < 128 && kOperatorChars.find(static_cast<char16_t>(c)) != std::u16string_view::npos;
}

bool IsBinaryDigit(std::int32_t c) { return c == u'0' || c == u'1'; }

bool IsHexDigitChar(std::int32_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); }

// The operator characters' own marks are read by the operator run, '$' by the dollar's reader and '.' by the
// dot's.
constexpr TacPunctuation kPunctuation[] = {
    {u";", tokSemicolon, Whole}, {u",", tokComma, Whole},
    {u"(", tokLParen, Whole},    {u")", tokRParen, Whole},
    {u"[", tokLBracket, Whole},  {u"]", tokRBracket, Whole},
    {u":", tokColon, Longest},   {u"::", tokDoubleColon, Longest},
    {u"=", tokEq, Apart},        {u">", tokGt, Apart},
    {u"<", tokLt, Apart},        {u"*", tokStar, Apart},
    {u"+", tokPlus, Apart},      {u"-", tokMinus, Apart},
    {u"/", tokSlash, Apart},     {u"%", tokPercent, Apart},
    {u"^", tokCaret, Apart},     {u"?", tokParam, Apart},
    {u".", tokDot, Apart},       {u".*", tokDotStar, Apart},
    {u"$", tokDollar, Apart},
};

const TacPunctuationTable& Punctuation() {
    static const TacPunctuationTable table(kPunctuation);
    return table;
}

// A one-character operator run is the mark it makes, where it is one.
constexpr std::array<std::int16_t, 128> kOneCharOperatorKinds = OneCharacterKinds(kPunctuation, tokOperator);

// The bound keeps the table index valid; '=' gives tokEq, while a character with no mark of its
// own, such as '!', gives tokOperator.
int OneCharOperatorKind(char16_t c) { return c < 128 ? int{kOneCharOperatorKinds[c]} : int{tokOperator}; }

void AppendCodePoint(char32_t code, std::u16string& out) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    // Beyond the first 65536 code points UTF-16 needs two units. For U+1F600 the rest is 0xF600:
    // its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

int DigitValue(char16_t c, int base) {
    int value = -1;
    if (c >= u'0' && c <= u'9')
        value = c - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c - u'A' + 10;
    // One test serves each base: '9' in base 8 has the value 9 and is refused, and a character
    // that is no digit keeps its -1.
    return value < base ? value : -1;
}

// Reads up to maxDigits digits of the base from body at i; how many it read.
std::size_t ReadDigits(std::u16string_view body, std::size_t i, int base, std::size_t maxDigits, char32_t& value) {
    std::size_t n = 0;
    value = 0;
    // Stops at the first character that is no digit, at maxDigits or at the end of body. "41" in
    // base 16 gives 4 * 16 + 1 = 65. Callers that need an exact number of digits compare the
    // returned count.
    for (; n < maxDigits && i + n < body.size() && DigitValue(body[i + n], base) >= 0; ++n)
        value = value * static_cast<char32_t>(base) + static_cast<char32_t>(DigitValue(body[i + n], base));
    return n;
}

// The body of a quoted string: doubled quotes stand for one; with escapes, a backslash introduces the
// escapes of E'' strings (\b \f \n \r \t, octal, \x hex, \u and \U code points, any other character as is).
std::u16string QuotedValue(std::u16string_view body, bool escapes) {
    std::u16string value;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char16_t c = body[i];
        // Tested before the backslash and in both modes, so it''s gives it's whether or not
        // escapes are on.
        if (c == u'\'' && i + 1 < body.size() && body[i + 1] == u'\'') {
            value.push_back(c);
            ++i;
            continue;
        }
        // A backslash is an ordinary character without escapes, and also as the last character,
        // where nothing follows for it to introduce.
        if (c != u'\\' || !escapes || i + 1 == body.size()) {
            value.push_back(c);
            continue;
        }
        // From here i stands on the character after the backslash. Each case must leave it on the
        // last character it used, because the loop's ++i moves past that one.
        const char16_t e = body[++i];
        char32_t code = 0;
        std::size_t n = 0;
        switch (e) {
        case u'b': value.push_back(u'\b'); break;
        case u'f': value.push_back(u'\f'); break;
        case u'n': value.push_back(u'\n'); break;
        case u'r': value.push_back(u'\r'); break;
        case u't': value.push_back(u'\t'); break;
        case u'x':
            // Takes one or two digits, so \x414 gives A and then a plain 4. Without a digit the x
            // itself is kept.
            n = ReadDigits(body, i + 1, 16, 2, code);
            if (n == 0) {
                value.push_back(e);
                break;
            }
            AppendCodePoint(code, value);
            i += n;
            break;
        case u'u':
        case u'U':
            // n is the exact number of digits wanted. With fewer, the letter is kept and i does
            // not move, so the digits after it are read again as plain text.
            n = e == u'u' ? 4 : 8;
            if (ReadDigits(body, i + 1, 16, n, code) != n) {
                value.push_back(e);
                break;
            }
            AppendCodePoint(code, value);
            i += n;
            break;
        default:
            n = ReadDigits(body, i, 8, 3, code);
            if (n == 0) {
                value.push_back(e);
                break;
            }
            AppendCodePoint(code, value);
            i += n - 1;
            break;
        }
    }
    return value;
}

// The body of a U&'' string: doubled quotes stand for one, \XXXX and \+XXXXXX are code points, \ a backslash.
std::u16string UnicodeValue(std::u16string_view body) {
    std::u16string value;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char16_t c = body[i];
        char32_t code = 0;
        // The branches go from the shortest form to the longest, and each success moves i to the
        // last character of its escape.
        if (c == u'\'' && i + 1 < body.size() && body[i + 1] == u'\'') {
            value.push_back(c);
            ++i;
        } else if (c != u'\\' || i + 1 == body.size()) {
            value.push_back(c);
        } else if (body[i + 1] == u'\\') {
            value.push_back(c);
            ++i;
        } else if (body[i + 1] == u'+' && ReadDigits(body, i + 2, 16, 6, code) == 6) {
            AppendCodePoint(code, value);
            // The seven are the '+' and six digits, so \+01F600 leaves i on its final 0; the
            // four-digit form below steps over four in the same way.
            i += 7;
        } else if (ReadDigits(body, i + 1, 16, 4, code) == 4) {
            AppendCodePoint(code, value);
            i += 4;
        } else {
            // A backslash that begins no complete escape is kept, and the characters after it are
            // then read as plain text.
            value.push_back(c);
        }
    }
    return value;
}

} // namespace

PGSQLScanner::PGSQLScanner() : TacScannerKit(Keywords(), kLiteralKinds, Punctuation()) {
    NestedBlockComments = true;
    // The server's names hold letters, digits, '_', '$' and every character beyond ASCII.
    for (char16_t c : {u'~', u'\x7f', u'\0'}) SetIdentifierChar(c, false);
    InitSharedStartStates<PGSQLScanner>();
}

const TacTokenVocabulary& PGSQLScanner::Vocabulary() {
    // Names the kinds whose text varies; the keywords and the marks bring their spellings with
    // their own tables.
    static const TacTokenVocabulary vocabulary(Keywords(),
                                               {{"identifier", tokIdent},
                                                {"quoted_identifier", tokQuotedIdent},
                                                {"integer", tokInteger},
                                                {"real", tokReal},
                                                {"hex_string", tokHexString},
                                                {"bit_string", tokBitString},
                                                {"escape_string", tokEscapeString},
                                                {"unicode_string", tokUnicodeString},
                                                {"string", tokString},
                                                {"operator", tokOperator}},
                                               Punctuation(), tokUnknown);
    return vocabulary;
}

void PGSQLScanner::InitStartStates(TacStartStates& states) {
    // The common states come first, since the lines below overwrite single characters: b, e, u and
    // x, for instance, change from a plain name start to stPrefix.
    InitCommonStates(states, stIdentifier);
    for (char16_t c = u'0'; c <= u'9'; ++c) states.StartTable.SetState(c, stNumber);
    for (char16_t c : kOperatorChars) states.StartTable.SetState(c, stOperator);
    for (char16_t c : std::u16string_view(u"beux")) states.StartTable.SetState(c, stPrefix);
    states.StartTable.SetState(u'"', stQuotedIdent);
    states.StartTable.SetState(u'`', stBackquote);
    states.StartTable.SetState(u'\'', stString);
    states.StartTable.SetState(u'$', stDollar);
    states.StartTable.SetState(u'.', stDot);
    // Zero is no value of State, so these characters have no reader in this dialect.
    for (char16_t c : std::u16string_view(u"\\{}\x7f")) states.StartTable.SetState(c, 0);
}

// A letter that may prefix a string begins a name where neither a quote nor the '&' of u&'' follows it; an operator
// character that no other one follows is an operator run of its own; a standard string without backslash escapes
// is read as written unless another string continues it; the '$' of a positional parameter is a token of its own.
TacScannerKit::InPlaceStart PGSQLScanner::StartInPlace(std::uint16_t state, std::u16string_view text) const {
    using Form = InPlaceStart::Form;
    const std::int32_t next = SecondUnit(text);
    switch (state) {
    // The letter itself is not looked at, so b&c also answers None; ReadPrefixedString then finds
    // no quote and reads the name b.
    case stPrefix: return {next != u'\'' && next != u'&' ? Form::Name : Form::None};
    case stNumber: return {Form::Number};
    case stDot: return DotInPlace(text);
    case stString:
        // With backslash escapes on, a quote after a backslash does not end the string, so
        // ReadStandardString has to read it.
        return StandardConformingStrings ? InPlaceStart{Form::Quoted, tokString, u'\'', true} : InPlaceStart{};
    case stOperator:
        // In a = b the mark is settled here with its own kind. In a<=b, or in a=-1, a second
        // operator character follows and ReadOperatorRun decides where the run ends.
        return IsOperatorChar(next) ? InPlaceStart{} : InPlaceStart{Form::Chars, OneCharOperatorKind(text[0])};
    case stDollar: return IsDigit(next) ? InPlaceStart{Form::Chars, tokDollar} : InPlaceStart{};
    default: return {};
    }
}

void PGSQLScanner::ReadStartState(std::uint16_t state, TacTokenDraft& token) {
    // Folding the case lets E'', B'', X'' and U&'' take the same paths as their lower-case forms.
    const char16_t first = LowerCaseChar(token.Text[0]);
    switch (state) {
    case stQuotedIdent:
        ReadQuoted(u'"', tokQuotedIdent, token);
        // The server has no name of no characters.
        if (token.Text.size() == 2) token.Kind = tokUnknown;
        break;
    case stBackquote: ReadBackquotes(token); break;
    case stOperator: ReadOperatorRun(token); break;
    case stNumber: ReadNumberOrHexString(first, token); break;
    case stPrefix: ReadPrefixedString(first, token); break;
    case stString: ReadStandardString(token); break;
    case stDollar: ReadDollar(token); break;
    case stDot: ReadDot(token); break;
    default: ReadIdentifier(token); break;
    }
}

// The server's rule: a run ends before a comment that starts inside it, and loses its trailing '+' and '-'
// unless it holds one of ~ ! @ # % ^ & | ` ?, so that a=-1 is a, =, -1.
void PGSQLScanner::ReadOperatorRun(TacTokenDraft& token) {
    // The first character is already in the token, so the length never falls below 1, and outside
    // a text it stays there.
    std::size_t length = 1;
    if (InText()) {
        const std::u16string_view chars = Buffer.Chars();
        // CharStart lies just after the character already taken, so one less is the start of the
        // run.
        const std::size_t first = static_cast<std::size_t>(CharStart) - 1;
        // Gives -1 past the end, which IsOperatorChar refuses, so neither the loop nor the look
        // one character ahead leaves the buffer.
        const auto at = [&](std::size_t i) -> std::int32_t { return i < chars.size() ? chars[i] : -1; };
        // Needs both characters: =--x stops after '=', while a single '-' or '/' may still belong
        // to the run.
        const auto opensComment = [&](std::size_t i) {
            return (at(i) == u'-' && at(i + 1) == u'-') || (at(i) == u'/' && at(i + 1) == u'*');
        };
        while (IsOperatorChar(at(first + length)) && !opensComment(first + length)) ++length;
        const std::u16string_view run = chars.substr(first, length);
        const auto signAtEnd = [&] { return run[length - 1] == u'+' || run[length - 1] == u'-'; };
        // The search covers the run before it is cut. <=+- has none of these characters and
        // shrinks to <=, but @- keeps its sign because of the '@'.
        if (length > 1 && signAtEnd() && run.find_first_of(u"~!@#%^&|`?") == std::u16string_view::npos)
            while (length > 1 && signAtEnd()) --length;
        // Characters are taken only now, when the length is final, so a sign that was cut off is
        // still there to begin the next token.
        TakeTo(static_cast<std::int32_t>(first + length), token, true);
    }
    // A run cut down to one character gets the kind of its mark, so the '=' of a=-1 is tokEq just
    // as it is in a = 1.
    token.Kind = length == 1 ? OneCharOperatorKind(token.Text[0]) : tokOperator;
}

void PGSQLScanner::ReadNumberOrHexString(char16_t first, TacTokenDraft& token) {
    // Right after a parameter's '$' the digits are the parameter's number alone, as the server reads them, so that
    // $2.f selects the field f.
    if (token.Pos > 0 && Buffer.Chars()[static_cast<std::size_t>(token.Pos) - 1] == u'$') {
        TakeWhile(IsDigit, token);
        token.Kind = tokInteger;
        return;
    }
    // Covers the spelling 0x'1f', which gets the same kind as x'1f'. Without the quote the token
    // ends after 0x as unknown.
    if (first == u'0' && Ch == u'x') {
        Take(token);
        if (TakeIf(u'\'', token))
            ReadDigitString(IsHexDigitChar, tokHexString, token);
        else
            token.Kind = tokUnknown;
        return;
    }
    ReadNumber(first, token);
}

void PGSQLScanner::ReadStandardString(TacTokenDraft& token) {
    // The setting decides where the string ends: in 'a\' the backslash is plain text and the
    // second quote closes it, while with escapes on that quote belongs to the string.
    if (StandardConformingStrings)
        ReadQuoted(u'\'', tokString, token);
    else
        ReadBackslashQuoted(u'\'', tokString, token);
    // PostgreSQL joins strings that are separated by white space with a line break. The last
    // argument applies the backslash rule of the first piece to the pieces that follow.
    JoinContinuedStrings(u'\'', tokString, token, !StandardConformingStrings);
}

void PGSQLScanner::ReadPrefixedString(char16_t prefix, TacTokenDraft& token) {
    // Both following characters are checked before either is taken, so in u&b the name u ends and
    // '&' is left for the operator.
    if (prefix == u'u' && Ch == u'&' && Buffer.Peek() == u'\'') {
        Take(token);
        Take(token);
        ReadQuoted(u'\'', tokUnicodeString, token);
        JoinContinuedStrings(u'\'', tokUnicodeString, token);
        return;
    }
    // The test for u comes first so that TakeIf is not reached and cannot take the quote: u'a' is
    // the name u followed by a string. For the other letters a successful TakeIf leaves the
    // readers below inside the body.
    if (prefix == u'u' || !TakeIf(u'\'', token)) {
        ReadIdentifier(token);
        return;
    }
    switch (prefix) {
    case u'e':
        ReadBackslashQuoted(u'\'', tokEscapeString, token);
        JoinContinuedStrings(u'\'', tokEscapeString, token, true);
        break;
    case u'b': ReadDigitString(IsBinaryDigit, tokBitString, token); break;
    default: ReadDigitString(IsHexDigitChar, tokHexString, token); break;
    }
}

void PGSQLScanner::ReadDigitString(bool (*accepts)(std::int32_t), int kind, TacTokenDraft& token) {
    // The digits must run right up to the closing quote. b'102' stops before the 2, finds no quote
    // there and becomes an unknown token, and scanning goes on from the 2.
    TakeWhile(accepts, token);
    token.Kind = TakeIf(u'\'', token) ? kind : tokUnknown;
}

// A '$' before digits is a positional parameter's sign, the number being the next token; before a tag or
// another '$' it opens a dollar-quoted string.
void PGSQLScanner::ReadDollar(TacTokenDraft& token) {
    // With a digit next, the dollar-quoted reader is not tried at all. If it is tried and finds no
    // such string, the token is tokDollar as well.
    if (IsDigit(Ch) || !ReadDollarQuoted(tokString, token)) token.Kind = tokDollar;
}

void PGSQLScanner::ReadBackquotes(TacTokenDraft& token) {
    // Three backquotes in a row, the first of them already taken, form the one accepted token;
    // LiteralValue gives it an empty value.
    token.Kind = TakeIf(u'`', token) && TakeIf(u'`', token) ? tokString : tokUnknown;
}

std::u16string PGSQLScanner::LiteralValue(const TacToken& token) const {
    const std::u16string_view text = token.Text;
    switch (token.Kind) {
    case tokString:
        if (text.starts_with(u'$')) {
            // tag is the length of the opening delimiter with both its '$'. For $q$ab$q$ it is 3,
            // so the body starts at 3 and has 8 - 2 * 3 = 2 characters. Nothing inside is an
            // escape, so the body is returned as written.
            const std::size_t tag = text.find(u'$', 1) + 1;
            return std::u16string(text.substr(tag, text.size() - 2 * tag));
        }
        if (text == u"```") return {};
        // Drops one quote at each end. The two cases below also drop their prefix: E' and the
        // closing quote make 3 characters, U&' and the closing quote make 4. The counts need a
        // literal that is closed.
        return QuotedValue(text.substr(1, text.size() - 2), !StandardConformingStrings);
    case tokEscapeString: return QuotedValue(text.substr(2, text.size() - 3), true);
    case tokUnicodeString: return UnicodeValue(text.substr(3, text.size() - 4));
    // Names, numbers, bit strings and hex strings come back as written, with any prefix and
    // quotes.
    default: return std::u16string(text);
    }
}

} // namespace velmar
