/*
 * Splits SQLite text into tokens. InitStartStates gives each first character a state, and
 * ReadStartState reads the token that begins in that state; StartInPlace answers for the same
 * states with a form, a kind and a closing mark. ReviewTokens corrects kinds that depend on the
 * token before. The keyword and punctuation tables are static and serve both the scanner and the
 * vocabulary the grammar is built against, so the two agree on token kinds.
 */
#include "dialects/sqlite/SQLiteScanner.h"

namespace velmar {

namespace {

using enum TacPunctuation::Read;

// Numbering starts at 1 because InitStartStates uses 0 for characters that have no reader here; a
// new state must not take 0.
enum State : std::uint16_t {
    stIdentifier = 1,
    stNumber,
    stDot,
    stQuotedIdent,
    stBracketIdent,
    stString,
    stEscape,
    stVariable,
    stHexBlob,
    stBackquoteIdent,
};

// Words stand in lower case beside the token kind they yield. The kinds have gaps (in is 21, order
// is 23), so a kind cannot be worked out from an entry's position, and a new word needs a number
// no other token uses.
const TacKeyword kKeywords[] = {
    {u"avg", 14},        {u"min", 15},      {u"max", 16},        {u"sum", 17},          {u"count", 18},
    {u"like", 19},       {u"between", 20},  {u"in", 21},         {u"order", 23},        {u"by", 24},
    {u"collate", 26},    {u"asc", 27},      {u"desc", 28},       {u"limit", 29},        {u"offset", 30},
    {u"union", 31},      {u"all", 32},      {u"except", 33},     {u"intersect", 34},    {u"where", 35},
    {u"having", 36},     {u"select", 37},   {u"distinct", 38},   {u"group", 39},        {u"as", 42},
    {u"from", 43},       {u"cross", 46},    {u"join", 47},       {u"inner", 48},        {u"left", 49},
    {u"right", 50},      {u"full", 51},     {u"outer", 52},      {u"on", 53},           {u"or", 54},
    {u"and", 55},        {u"not", 56},      {u"is", 57},         {u"null", 58},         {u"glob", 59},
    {u"regexp", 60},     {u"match", 61},    {u"escape", 62},     {u"notnull", 63},      {u"isnull", 64},
    {u"~", 75},          {u"exists", 76},   {u"values", 79},     {u"case", 80},         {u"when", 81},
    {u"then", 82},       {u"else", 83},     {u"end", 84},        {u"bigint", 85},       {u"int8", 86},
    {u"bigserial", 87},  {u"serial8", 88},  {u"int", 89},        {u"int4", 90},         {u"integer", 91},
    {u"bool", 92},       {u"boolean", 93},  {u"box", 94},        {u"bytea", 95},        {u"cidr", 96},
    {u"circle", 97},     {u"date", 98},     {u"double", 99},     {u"precision", 100},   {u"float8", 101},
    {u"inet", 102},      {u"line", 103},    {u"lseg", 104},      {u"macaddr", 105},     {u"money", 106},
    {u"path", 107},      {u"point", 108},   {u"polygon", 109},   {u"real", 110},        {u"float4", 111},
    {u"smallint", 112},  {u"int2", 113},    {u"serial", 114},    {u"serial4", 115},     {u"text", 116},
    {u"time", 117},      {u"timetz", 118},  {u"timestamp", 119}, {u"timestamptz", 120}, {u"bit", 121},
    {u"varying", 122},   {u"varbit", 123},  {u"char", 124},      {u"character", 125},   {u"varchar", 126},
    {u"interval", 127},  {u"float", 128},   {u"nchar", 129},     {u"nvarchar", 130},    {u"binary", 131},
    {u"varbinary", 132}, {u"decimal", 133}, {u"numeric", 134},   {u"without", 135},     {u"with", 136},
    {u"zone", 137},      {u"cast", 138},    {u"rowid", 140},     {u"oid", 141},         {u"_rowid_", 142},
    {u"datetime", 143},  {u"natural", 148},
};

// The constructor and Vocabulary both call this, so the scanner and the grammar see one and the
// same word list.
const TacKeywordTable& Keywords() {
    static const TacKeywordTable table(kKeywords);
    return table;
}

// Tells the shared kit which SQLite kinds to give its literals. C++ requires these designated
// initialisers to keep the order in which TacLiteralKinds declares its members.
constexpr TacLiteralKinds kLiteralKinds{.Escape = sqliteEscape,
                                        .Hex = sqliteHex,
                                        .String = sqliteString,
                                        .Dot = sqliteDot,
                                        .DotStar = sqliteDotStar,
                                        .Identifier = sqliteIdent,
                                        .Unknown = sqliteUnknown};

// Entries marked Longest share their first character with another entry, so the longer match has
// to win: a<=b must give "<=", not "<" and "=". Entries marked Whole are the only ones for their
// first character. The two dot entries are Apart, as a dot has the state stDot to itself.
constexpr TacPunctuation kPunctuation[] = {
    {u"%", sqlitePercent, Whole},      {u"&", sqliteAmp, Whole},           {u"(", sqliteLParen, Whole},
    {u")", sqliteRParen, Whole},       {u"*", sqliteStar, Whole},          {u"+", sqlitePlus, Whole},
    {u",", sqliteComma, Whole},        {u"-", sqliteMinus, Whole},         {u"/", sqliteSlash, Whole},
    {u";", sqliteSemicolon, Whole},    {u"?", sqliteParam, Whole},         {u"!", sqliteBang, Longest},
    {u"!=", sqliteBangEq, Longest},    {u"<", sqliteLt, Longest},          {u"<=", sqliteLe, Longest},
    {u"<<", sqliteShiftLeft, Longest}, {u"<>", sqliteNe, Longest},         {u">", sqliteGt, Longest},
    {u">=", sqliteGe, Longest},        {u">>", sqliteShiftRight, Longest}, {u"=", sqliteEq, Longest},
    {u"==", sqliteEqEq, Longest},      {u"|", sqliteBar, Longest},         {u"||", sqliteConcat, Longest},
    {u".", sqliteDot, Apart},          {u".*", sqliteDotStar, Apart},      {u"~", sqliteTilde, Whole},
};

const TacPunctuationTable& Punctuation() {
    static const TacPunctuationTable table(kPunctuation);
    return table;
}

} // namespace

SQLiteScanner::SQLiteScanner() : TacScannerKit(Keywords(), kLiteralKinds, Punctuation()) {
    // '~' is SQLite's bitwise NOT and DEL no part of a name: SQLite reads ~1 as NOT 1, and a name taken whole with
    // its tilde would be a column written back quoted.
    SetIdentifierChar(u'~', false);
    SetIdentifierChar(u'\x7f', false);
    InitSharedStartStates<SQLiteScanner>();
}

const TacTokenVocabulary& SQLiteScanner::Vocabulary() {
    // These names must match those in the grammar text, since SQLiteParser builds its grammar from
    // that text against this vocabulary.
    static const TacTokenVocabulary vocabulary(Keywords(),
                                               {{"integer", sqliteInteger},
                                                {"real", sqliteReal},
                                                {"escape_literal", sqliteEscape},
                                                {"identifier", sqliteIdent},
                                                {"bracketed_identifier", sqliteBracketIdent},
                                                {"quoted_identifier", sqliteQuotedIdent},
                                                {"backquoted_identifier", sqliteBackquoteIdent},
                                                {"hex_literal", sqliteHex},
                                                {"string", sqliteString},
                                                {"variable", sqliteVariable}},
                                               Punctuation(), sqliteUnknown);
    return vocabulary;
}

void SQLiteScanner::InitStartStates(TacStartStates& states) {
    // The common states come first because the lines below replace the state of single characters;
    // run last, this call could undo them.
    InitCommonStates(states, stIdentifier);
    for (char16_t c = u'0'; c <= u'9'; ++c) states.StartTable.SetState(c, stNumber);
    states.StartTable.SetState(u'.', stDot);
    states.StartTable.SetState(u'"', stQuotedIdent);
    states.StartTable.SetState(u'[', stBracketIdent);
    states.StartTable.SetState(u'`', stBackquoteIdent);
    states.StartTable.SetState(u'\'', stString);
    states.StartTable.SetState(u'{', stEscape);
    // The three marks share one state because ReadVariable reads the name after each of them
    // alike. The '?' parameter is not among them: it comes from the punctuation table.
    for (char16_t c : std::u16string_view(u"$:@")) states.StartTable.SetState(c, stVariable);
    // An x may open a literal such as x'1f' or a plain name such as xmax, so it needs a state
    // apart from the other letters.
    states.StartTable.SetState(u'x', stHexBlob);
    // None of these starts a token above. A closing square bracket, for instance, matters only
    // inside the name that its opening bracket began.
    for (char16_t c : std::u16string_view(u"#\\]^}\x7f")) states.StartTable.SetState(c, 0);
    // Tab, line feed, form feed and carriage return are SQLite's only blanks among the control characters; it
    // reads any other as a token it does not know.
    for (char16_t c = 1; c < 32; ++c) {
        if (c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r') continue;
        // Both settings are needed: clearing the flag stops the character from being skipped as a
        // blank, and state 0 stops it from starting one of the tokens above.
        states.IgnoreSet.SetFlag(c, false);
        states.StartTable.SetState(c, 0);
    }
}

TacScannerKit::InPlaceStart SQLiteScanner::StartInPlace(std::uint16_t state, std::u16string_view text) const {
    using Form = InPlaceStart::Form;
    // Quoted forms carry their kind and closing mark: a square bracket closes with its partner,
    // the others with the mark that opened them. Kinds and marks must agree with ReadStartState,
    // or the same text could give different tokens.
    switch (state) {
    case stNumber: return {Form::Number};
    case stDot: return DotInPlace(text);
    case stString: return {Form::Quoted, sqliteString, u'\''};
    case stQuotedIdent: return {Form::Quoted, sqliteQuotedIdent, u'"'};
    case stBracketIdent: return {Form::Quoted, sqliteBracketIdent, u']'};
    case stBackquoteIdent: return {Form::Quoted, sqliteBackquoteIdent, u'`'};
    case stHexBlob: return PrefixInPlace(text);
    // Escape literals, variables and names get an empty start; their reading is set out only in
    // ReadStartState.
    default: return {};
    }
}

void SQLiteScanner::ReadStartState(std::uint16_t state, TacTokenDraft& token) {
    // The first character is already in the draft when this is called, so token.Text must not be
    // empty.
    char16_t first = token.Text[0];
    switch (state) {
    // SQLite ends a hexadecimal number at its last digit.
    case stNumber:
        ReadNumber(first, token);
        // The test relies on the kind ReadNumber has just set. With 12ab the name right after the
        // digits is refused, while 0x1fgh ends its number at f and leaves gh for the next token.
        if (token.Kind != sqliteHex) RefuseNameAfterNumber(token);
        break;
    case stDot: ReadWholeDot(token); break;
    case stHexBlob: ReadHexString(sqliteHex, token); break;
    case stQuotedIdent: ReadQuoted(u'"', sqliteQuotedIdent, token); break;
    case stBracketIdent: ReadQuoted(u']', sqliteBracketIdent, token); break;
    case stBackquoteIdent: ReadQuoted(u'`', sqliteBackquoteIdent, token); break;
    case stString: ReadQuoted(u'\'', sqliteString, token); break;
    case stEscape: ReadEscapeLiteral(token); break;
    case stVariable: ReadVariable(token); break;
    // stIdentifier has no case of its own and is read here.
    default: ReadIdentifier(token); break;
    }
}

namespace {

// The characters SQLite reads in a name: a parameter's name holds them whatever the scanner's names hold.
bool IsVariableChar(std::int32_t c) {
    // Every code from 128 up counts, so accented letters are accepted, and '$' may stand inside a
    // name: $a$b is one variable.
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' || c >= 128;
}

// The range covers 9 to 13 and so takes in the vertical tab, 11, which InitStartStates does not
// leave among the blanks between tokens.
bool IsSQLiteSpace(std::int32_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

} // namespace

// After the mark of a named parameter ($, : or @): the name as SQLite reads it, which for each mark takes '::' within
// the name and ends at a bracketed suffix closed before any blank ($a::b(c)). The mark alone, or a suffix left open,
// is a token SQLite does not know.
void SQLiteScanner::ReadVariable(TacTokenDraft& token) {
    // Set by the first name character and not by '::', so $::a is a variable while $:: alone ends
    // as unknown.
    bool named = false;
    token.Kind = sqliteVariable;
    for (;;) {
        if (IsVariableChar(Ch)) {
            named = true;
            Take(token);
        } else if (Ch == u'(' && named) {
            // A bracket opens a suffix only after a name. In $(a) the loop ends at the bracket, so
            // '$' alone becomes an unknown token and the bracket is left for the next one.
            Take(token);
            while (Ch != kEnd && !IsSQLiteSpace(Ch) && Ch != u')') Take(token);
            // The loop above stops at a blank, a closing bracket or the end of the text, and only
            // the bracket completes the suffix. For $a(b c) the token is $a(b, with the unknown
            // kind.
            if (!TakeIf(u')', token)) token.Kind = sqliteUnknown;
            break;
        } else if (Ch == u':' && Buffer.Peek() == u':') {
            // Both colons are taken in one turn, so the second is not tested by itself. A single
            // colon ends the name: $a:b gives $a and leaves :b.
            Take(token);
            Take(token);
        } else {
            break;
        }
    }
    // Each way out of the loop passes here. A suffix left open already has the unknown kind, and
    // this line never turns it back.
    if (!named) token.Kind = sqliteUnknown;
}

// ?928 is one parameter to SQLite, which reads the digits as its number only where they follow the '?' directly;
// after a blank or a comment they are an integer it never takes there.
void SQLiteScanner::ReviewTokens(std::vector<TacToken>& tokens) {
    // Starting at 1 gives each token a predecessor and leaves lists of none or one untouched. With
    // '?' at position 4, an integer at 5 keeps its kind, while one at 6 becomes unknown.
    for (std::size_t i = 1; i < tokens.size(); ++i)
        if (tokens[i].Kind == sqliteInteger && tokens[i - 1].Kind == sqliteParam &&
            tokens[i].Pos != tokens[i - 1].Pos + 1)
            tokens[i].Kind = sqliteUnknown;
}

} // namespace velmar
