/*
 * Splits Access SQL text into tokens. The first character of a token picks a start state from the
 * table InitStartStates fills; StartInPlace then says whether the token has a plain form that can
 * be read straight from the text, and ReadStartState reads the others piece by piece into a draft.
 * Names go through the keyword table, and a '$' right after one may turn it into another built-in
 * name. The scanner and the vocabulary for the grammar share the same keyword and punctuation
 * tables, so both use the same token kinds.
 */
#include "dialects/access/AccessScanner.h"

#include <string>

namespace velmar {

namespace {

using enum TacPunctuation::Read;

// Counts from 1, since InitStartStates uses 0 for characters that none of these states reads.
enum State : std::uint16_t {
    stIdentifier = 1,
    stNumber,
    stDot,
    // A letter that may begin one of the names ending in '$'.
    stWord,
    // 'e' may also begin END-EXEC.
    stE,
    stApostrophe,
    stQuote,
    stBracket,
    stDate,
    stGuid,
    stParam,
    stColonParam,
    stAtName,
};

// In lookup order. The kinds rise with the position, leaving out END-EXEC (111), the marks between the last
// entries and the built-in names that end in '$'.
const TacKeyword kKeywords[] = {
    {u"avg", 12},
    {u"min", 13},
    {u"max", 14},
    {u"sum", 15},
    {u"count", 16},
    {u"stdev", 17},
    {u"stdevp", 18},
    {u"var", 19},
    {u"varp", 20},
    {u"absolute", 21},
    {u"action", 22},
    {u"add", 23},
    {u"admindb", 24},
    {u"all", 25},
    {u"allocate", 26},
    {u"alphanumeric", 27},
    {u"alter", 28},
    {u"and", 29},
    {u"any", 30},
    {u"are", 31},
    {u"as", 32},
    {u"asc", 33},
    {u"assertion", 34},
    {u"at", 35},
    {u"authorization", 36},
    {u"autoincrement", 37},
    {u"band", 38},
    {u"begin", 39},
    {u"between", 40},
    {u"binary", 41},
    {u"bit", 42},
    {u"bit_length", 43},
    {u"bnot", 44},
    {u"bor", 45},
    {u"both", 46},
    {u"bxor", 47},
    {u"by", 48},
    {u"byte", 49},
    {u"cascade", 50},
    {u"cascaded", 51},
    {u"case", 52},
    {u"cast", 53},
    {u"catalog", 54},
    {u"char", 55},
    {u"character", 56},
    {u"char_length", 57},
    {u"character_length", 58},
    {u"check", 59},
    {u"close", 60},
    {u"coalesce", 61},
    {u"collate", 62},
    {u"collation", 63},
    {u"column", 64},
    {u"commit", 65},
    {u"comp", 66},
    {u"compression", 67},
    {u"connect", 68},
    {u"connection", 69},
    {u"constraint", 70},
    {u"constraints", 71},
    {u"container", 72},
    {u"continue", 73},
    {u"convert", 74},
    {u"corresponding", 75},
    {u"counter", 76},
    {u"create", 77},
    {u"createdb", 78},
    {u"cross", 79},
    {u"currency", 80},
    {u"current", 81},
    {u"current_date", 82},
    {u"current_time", 83},
    {u"current_timestamp", 84},
    {u"current_user", 85},
    {u"cursor", 86},
    {u"database", 87},
    {u"date", 88},
    {u"datetime", 89},
    {u"day", 90},
    {u"deallocate", 91},
    {u"dec", 92},
    {u"decimal", 93},
    {u"declare", 94},
    {u"default", 95},
    {u"deferrable", 96},
    {u"deferred", 97},
    {u"delete", 98},
    {u"desc", 99},
    {u"describe", 100},
    {u"descriptor", 101},
    {u"diagnostics", 102},
    {u"disallow", 103},
    {u"disconnect", 104},
    {u"distinct", 105},
    {u"domain", 106},
    {u"double", 107},
    {u"drop", 108},
    {u"else", 109},
    {u"end", 110},
    {u"escape", 112},
    {u"except", 113},
    {u"exception", 114},
    {u"exclusiveconnect", 115},
    {u"exec", 116},
    {u"execute", 117},
    {u"exists", 118},
    {u"external", 119},
    {u"extract", 120},
    {u"false", 121},
    {u"fetch", 122},
    {u"first", 123},
    {u"float", 124},
    {u"float4", 125},
    {u"float8", 126},
    {u"for", 127},
    {u"foreign", 128},
    {u"found", 129},
    {u"from", 130},
    {u"full", 131},
    {u"general", 132},
    {u"get", 133},
    {u"global", 134},
    {u"go", 135},
    {u"goto", 136},
    {u"grant", 137},
    {u"group", 138},
    {u"guid", 139},
    {u"having", 140},
    {u"hour", 141},
    {u"identity", 142},
    {u"ieeedouble", 143},
    {u"ieeesingle", 144},
    {u"ignore", 145},
    {u"image", 146},
    {u"immediate", 147},
    {u"in", 148},
    {u"inindex", 149},
    {u"indicator", 150},
    {u"inheritable", 151},
    {u"initially", 152},
    {u"inner", 153},
    {u"input", 154},
    {u"insensitive", 155},
    {u"insert", 156},
    {u"int", 157},
    {u"integer", 158},
    {u"integer1", 159},
    {u"integer2", 160},
    {u"integer4", 161},
    {u"intersect", 162},
    {u"interval", 163},
    {u"into", 164},
    {u"is", 165},
    {u"isolation", 166},
    {u"join", 167},
    {u"key", 168},
    {u"language", 169},
    {u"last", 170},
    {u"leading", 171},
    {u"left", 172},
    {u"level", 173},
    {u"like", 174},
    {u"local", 175},
    {u"logical", 176},
    {u"logical1", 177},
    {u"long", 178},
    {u"longbinary", 179},
    {u"longchar", 180},
    {u"longtext", 181},
    {u"lower", 182},
    {u"match", 183},
    {u"memo", 184},
    {u"minute", 185},
    {u"module", 186},
    {u"money", 187},
    {u"month", 188},
    {u"names", 189},
    {u"national", 190},
    {u"natural", 191},
    {u"nchar", 192},
    {u"next", 193},
    {u"no", 194},
    {u"not", 195},
    {u"note", 196},
    {u"null", 197},
    {u"nullif", 198},
    {u"number", 199},
    {u"numeric", 200},
    {u"object", 201},
    {u"octet_length", 202},
    {u"ofoleobject", 203},
    {u"ononly", 204},
    {u"open", 205},
    {u"option", 206},
    {u"ororder", 207},
    {u"outer", 208},
    {u"output", 209},
    {u"overlaps", 210},
    {u"owneraccess", 211},
    {u"pad", 212},
    {u"parameters", 213},
    {u"partial", 214},
    {u"password", 215},
    {u"percent", 216},
    {u"pivot", 217},
    {u"position", 218},
    {u"precision", 219},
    {u"prepare", 220},
    {u"preserve", 221},
    {u"primary", 222},
    {u"prior", 223},
    {u"privileges", 224},
    {u"proc", 225},
    {u"procedure", 226},
    {u"public", 227},
    {u"read", 228},
    {u"real", 229},
    {u"references", 230},
    {u"relative", 231},
    {u"restrict", 232},
    {u"revoke", 233},
    {u"right", 234},
    {u"rollback", 235},
    {u"rows", 236},
    {u"schema", 237},
    {u"scroll", 238},
    {u"second", 239},
    {u"section", 240},
    {u"select", 241},
    {u"selectschema", 242},
    {u"selectsecurity", 243},
    {u"session", 244},
    {u"session_user", 245},
    {u"set", 246},
    {u"short", 247},
    {u"single", 248},
    {u"size", 249},
    {u"smallint", 250},
    {u"some", 251},
    {u"space", 252},
    {u"sql", 253},
    {u"sqlcode", 254},
    {u"sqlerror", 255},
    {u"sqlstate", 256},
    {u"string", 257},
    {u"substring", 258},
    {u"system_user", 259},
    {u"table", 260},
    {u"tableid", 261},
    {u"temporary", 262},
    {u"text", 263},
    {u"then", 264},
    {u"time", 265},
    {u"timestamp", 266},
    {u"timezone_hour", 267},
    {u"timezone_minute", 268},
    {u"to", 269},
    {u"top", 270},
    {u"trailing", 271},
    {u"transaction", 272},
    {u"transform", 273},
    {u"translate", 274},
    {u"translation", 275},
    {u"trim", 276},
    {u"true", 277},
    {u"union", 278},
    {u"unique", 279},
    {u"uniqueidentifier", 280},
    {u"unknown", 281},
    {u"update", 282},
    {u"updateidentity", 283},
    {u"updateowner", 284},
    {u"updatesecurity", 285},
    {u"upper", 286},
    {u"usage", 287},
    {u"user", 288},
    {u"using", 289},
    {u"value", 290},
    {u"values", 291},
    {u"varbinary", 292},
    {u"varchar", 293},
    {u"varying", 294},
    {u"view", 295},
    {u"when", 296},
    {u"whenever", 297},
    {u"where", 298},
    {u"with", 299},
    {u"work", 300},
    {u"write", 301},
    {u"year", 302},
    {u"yes", 303},
    {u"yesno", 304},
    {u"zone", 305},
    {u"order", 307},
    {u"distinctrow", 311},
    {u"on", 314},
    {u"or", 315},
    {u"mod", 328},
    {u"abs", 329},
    {u"atn", 330},
    {u"cbool", 331},
    {u"cbyte", 332},
    {u"ccur", 333},
    {u"cdate", 334},
    {u"cdbl", 335},
    {u"chr", 336},
    {u"chrb", 337},
    {u"chrw", 338},
    {u"cint", 341},
    {u"clng", 342},
    {u"cos", 343},
    {u"csng", 344},
    {u"cstr", 345},
    {u"cvar", 346},
    {u"cvdate", 347},
    {u"cverr", 348},
    {u"dateadd", 350},
    {u"datediff", 351},
    {u"datepart", 352},
    {u"dateserial", 353},
    {u"datevalue", 354},
    {u"ddb", 355},
    {u"error", 356},
    {u"exp", 358},
    {u"fix", 359},
    {u"format", 360},
    {u"fv", 362},
    {u"hex", 363},
    {u"iif", 365},
    {u"instr", 366},
    {u"ipmt", 367},
    {u"irr", 368},
    {u"isdate", 369},
    {u"isempty", 370},
    {u"iserror", 371},
    {u"isnull", 372},
    {u"isnumeric", 373},
    {u"isobject", 374},
    {u"lcase", 375},
    {u"leftb", 377},
    {u"len", 380},
    {u"log", 381},
    {u"ltrim", 382},
    {u"mid", 384},
    {u"mirr", 386},
    {u"now", 387},
    {u"nper", 388},
    {u"npv", 389},
    {u"oct", 390},
    {u"pmt", 392},
    {u"ppmt", 393},
    {u"pv", 394},
    {u"qbcolor", 395},
    {u"rate", 396},
    {u"rgb", 397},
    {u"rightb", 398},
    {u"rnd", 401},
    {u"rtrim", 402},
    {u"sgn", 404},
    {u"sin", 405},
    {u"sln", 406},
    {u"sqr", 408},
    {u"str", 409},
    {u"strcomp", 411},
    {u"strconv", 412},
    {u"syd", 414},
    {u"tan", 415},
    {u"timer", 417},
    {u"timeserial", 418},
    {u"timevalue", 419},
    {u"typename", 421},
    {u"ucase", 422},
    {u"val", 424},
    {u"vartype", 425},
    {u"weekday", 426},
};

// The built-in names that end in '$', which the automaton reads rather than the keyword table.
constexpr TacKeyword kDollarWords[] = {
    {u"chr$", 339},   {u"chrb$", 340},   {u"date$", 349},  {u"error$", 357}, {u"format$", 361}, {u"hex$", 364},
    {u"lcase$", 376}, {u"left$", 378},   {u"leftb$", 379}, {u"ltrim$", 383}, {u"mid$", 385},    {u"oct$", 391},
    {u"right$", 399}, {u"rightb$", 400}, {u"rtrim$", 403}, {u"space$", 407}, {u"str$", 410},    {u"string$", 413},
    {u"time$", 416},  {u"trim$", 420},   {u"ucase$", 423},
};

// Built on the first call and then shared by each scanner and the vocabulary, so that creating a
// scanner does not index the words again.
const TacKeywordTable& Keywords() {
    static const TacKeywordTable table(kKeywords);
    return table;
}

// Kept apart from Keywords() because a name is read without its '$', so these entries could not
// match there. Their kinds fill gaps in kKeywords: chrw is 338, chr$ 339, chrb$ 340 and cint 341.
// A new entry needs a kind that neither table uses.
const TacKeywordTable& DollarWords() {
    static const TacKeywordTable table(kDollarWords);
    return table;
}

constexpr TacLiteralKinds kLiteralKinds{.Hex = accHex,
                                        .String = accString,
                                        .Dot = accDot,
                                        .DotStar = accDotStar,
                                        .Identifier = accIdent,
                                        .Unknown = accUnknown};

// '{' is read by the GUID reader, which makes it a mark of its own where no GUID follows.
constexpr TacPunctuation kPunctuation[] = {
    {u";", accSemicolon, Whole}, {u",", accComma, Whole},  {u"(", accLParen, Whole},     {u")", accRParen, Whole},
    {u"*", accStar, Whole},      {u"=", accEq, Whole},     {u"+", accPlus, Whole},       {u"-", accMinus, Whole},
    {u"&", accAmp, Whole},       {u"/", accSlash, Whole},  {u"\\", accBackslash, Whole}, {u"^", accCaret, Whole},
    {u"!", accBang, Whole},      {u"}", accRBrace, Whole}, {u"<", accLt, Longest},       {u"<>", accNe, Longest},
    {u"<=", accLe, Longest},     {u">", accGt, Longest},   {u">=", accGe, Longest},      {u".", accDot, Apart},
    {u".*", accDotStar, Apart},  {u"{", accLBrace, Apart},
};

// The entries marked Apart belong to states of their own, stDot and stGuid. They are listed all
// the same because the vocabulary takes its marks from this table too.
const TacPunctuationTable& Punctuation() {
    static const TacPunctuationTable table(kPunctuation);
    return table;
}

} // namespace

ACCESSScanner::ACCESSScanner() : TacScannerKit(Keywords(), kLiteralKinds, Punctuation()) {
    // Jet reads "--" as a comment only where a blank, a control character or the end of the text follows, so
    // that a--1 stays a - -1 rather than losing the rest of its line.
    DashCommentNeedsBlank = true;
    // Makes a name end before '$', which TakeDollar relies on: it must find the '$' still waiting
    // in Ch. Were '$' a name character, left$ would be looked up whole among the keywords, which
    // do not hold it, and would come out as a plain identifier.
    SetIdentifierChar(u'$', false);
    InitSharedStartStates<ACCESSScanner>();
}

// Gives token kinds the names a grammar can refer to them by. The lambda runs once, on the first
// call, because the words have to be added after construction and the static itself is const.
const TacTokenVocabulary& ACCESSScanner::Vocabulary() {
    static const TacTokenVocabulary vocabulary = [] {
        TacTokenVocabulary built(Keywords(),
                                 {{"integer", accInteger},
                                  {"real", accReal},
                                  {"identifier", accIdent},
                                  {"bracketed_identifier", accBracketIdent},
                                  {"hex_integer", accHex},
                                  {"string", accString},
                                  {"date", accDate},
                                  {"guid", accGuid},
                                  {"parameter", accParam},
                                  {"colon_parameter", accColonParam},
                                  {"at_name", accAtName},
                                  {"END-EXEC", accEndExec}},
                                 Punctuation(), accUnknown);
        // Keywords() lacks the '$' names, so without this step a grammar could not refer to tokens
        // such as mid$ that the scanner does deliver.
        built.AddWords(kDollarWords);
        return built;
    }();
    return vocabulary;
}

// The common states come first, and the lines after them overwrite single characters. Called last,
// InitCommonStates could put letters such as 'c' back to stIdentifier, and their '$' names would
// no longer be recognised.
void ACCESSScanner::InitStartStates(TacStartStates& states) {
    InitCommonStates(states, stIdentifier);
    for (char16_t c = u'0'; c <= u'9'; ++c) states.StartTable.SetState(c, stNumber);
    // These are the first letters of the names in kDollarWords, apart from the 'e' of error$,
    // which stE covers. A new '$' name with another first letter needs that letter here, or it is
    // read by ReadIdentifier alone and its '$' is never joined to it.
    for (char16_t c : std::u16string_view(u"cdfhlmorstu")) states.StartTable.SetState(c, stWord);
    states.StartTable.SetState(u'e', stE);
    states.StartTable.SetState(u'.', stDot);
    states.StartTable.SetState(u'\'', stApostrophe);
    states.StartTable.SetState(u'"', stQuote);
    states.StartTable.SetState(u'[', stBracket);
    states.StartTable.SetState(u'#', stDate);
    states.StartTable.SetState(u'{', stGuid);
    states.StartTable.SetState(u'?', stParam);
    states.StartTable.SetState(u':', stColonParam);
    states.StartTable.SetState(u'@', stAtName);
    // No token of this dialect begins with these. A '$' arrives here when TakeDollar has declined
    // it, as after the name in total$.
    for (char16_t c : std::u16string_view(u"$%]|`")) states.StartTable.SetState(c, 0);
}

// The text starts with the token's first character. An empty result means that the token has no
// plain form and is left to ReadStartState.
TacScannerKit::InPlaceStart ACCESSScanner::StartInPlace(std::uint16_t state, std::u16string_view text) const {
    using Form = InPlaceStart::Form;
    switch (state) {
    case stNumber: return {Form::Number};
    case stDot: return DotInPlace(text);
    case stApostrophe: return {Form::Quoted, accString, u'\''};
    case stQuote: return {Form::Quoted, accString, u'"'};
    // The last value is the closing mark, which differs from the opening one only here: [Order
    // Details] runs to the ']'.
    case stBracket: return {Form::Quoted, accBracketIdent, u']'};
    case stE:
        // Has to be asked before the name check below, which would stop at the '-' and take
        // END-EXEC for the name END.
        if (StartsEndExec(text)) return {};
        [[fallthrough]];
    case stWord: {
        // A name followed by '$' may be one of the '$' names, which ReadToken reads.
        std::size_t end = 1;
        while (end < text.size() && text[end] < 128 && IsIdentifierChar(LowerCaseChar(text[end]))) ++end;
        // In left$( the loop stops at index 4 on the '$', so the name goes to ReadWord; in left(
        // it stops on the bracket and the name can be read in place. The loop also stops at a
        // character outside ASCII, which loses nothing, as the '$' names are plain ASCII. Whether
        // the '$' really belongs to the name is decided later, in TakeDollar.
        if (end < text.size() && text[end] == u'$') return {};
        return {Form::Name};
    }
    default: return {};
    }
}

// On entry the draft already holds the token's first character and Ch is the one after it; the
// readers below count on both.
void ACCESSScanner::ReadStartState(std::uint16_t state, TacTokenDraft& token) {
    switch (state) {
    case stNumber: ReadAccessNumber(token.Text[0], token); break;
    case stDot: ReadDot(token); break;
    case stWord: ReadWord(token); break;
    case stE:
        ReadEndExec(accEndExec, token);
        // Any other kind means that a name was read, and that may still be error$, whose kind then
        // changes from 356 to 357. END-EXEC and an unknown token are finished and must not take a
        // '$'.
        if (token.Kind != accEndExec && token.Kind != accUnknown) TakeDollar(token);
        break;
    case stApostrophe: ReadQuoted(u'\'', accString, token); break;
    case stQuote: ReadQuoted(u'"', accString, token); break;
    case stBracket: ReadQuoted(u']', accBracketIdent, token); break;
    case stDate: ReadDate(token); break;
    case stGuid: ReadGuid(token); break;
    case stParam: ReadParameter(accParam, token); break;
    case stColonParam: ReadParameter(accColonParam, token); break;
    case stAtName: ReadParameter(accAtName, token); break;
    default: ReadIdentifier(token); break;
    }
}

// Unlike most dialects, digits and a '.' need a digit or an exponent after them: "1." alone is no number.
void ACCESSScanner::ReadAccessNumber(char16_t first, TacTokenDraft& token) {
    // A 0x prefix begins a hexadecimal number, to which the rule about the '.' does not apply, so
    // it goes straight to ReadNumber.
    if (!(first == u'0' && Ch == u'x')) {
        // Reads ahead to see what follows the '.'. For 12.5 it takes "2." and finds a digit, so
        // the number is read again from the saved place. For "1." followed by a blank it keeps
        // what it took, and the unknown token includes the '.'.
        const SavedState start = Save();
        TakeWhile(IsDigit, token);
        if (TakeIf(u'.', token) && !IsDigit(Ch) && Ch != u'e') {
            token.Kind = accUnknown;
            return;
        }
        Restore(start);
        // Restore moves the scanner back but does not know the draft. Without the cut, 12.5 would
        // keep the "12." of the trial and grow to "12.2.5" when ReadNumber adds the rest again.
        token.Text.resize(1);
    }
    ReadNumber(first, token);
}

void ACCESSScanner::ReadWord(TacTokenDraft& token) {
    // Sets the kind of the bare name first, so left stays the keyword 172 unless TakeDollar turns
    // it into left$, 378.
    ReadIdentifier(token);
    TakeDollar(token);
}

// A built-in name directly followed by '$' is one token with the '$'; any other name leaves the '$' to the next
// token.
void ACCESSScanner::TakeDollar(TacTokenDraft& token) {
    if (Ch != u'$') return;
    // Looks the name up with the '$' added before taking anything, since a failed lookup has to
    // leave both the draft and Ch as they were. Case does not matter: Mid$ finds mid$, and the
    // kind 384 of mid gives way to 385.
    const int kind = DollarWords().FindAnyCase(token.Text + u'$');
    if (kind < 0) return;
    Take(token);
    token.Kind = kind;
}

// A date runs to the next '#', whatever it holds; no doubled '#' stands for one.
void ACCESSScanner::ReadDate(TacTokenDraft& token) {
    while (Ch != kEnd && Ch != u'#') {
        if (InText()) {
            // A shortcut that takes everything up to the next '#' in one step; the same mark is
            // passed twice because only one is sought. The branch below reaches the same place one
            // character at a time.
            const std::size_t hash = FindEither(Buffer.Chars(), static_cast<std::size_t>(CharStart), u'#', u'#');
            TakeTo(static_cast<std::int32_t>(hash), token);
        } else {
            Take(token);
        }
    }
    // Without a closing '#' the loop has run to the end of the text, so the unknown token holds
    // everything from the opening mark on. In "##" the loop does not run at all, and the result is
    // a date with nothing in it.
    if (!TakeIf(u'#', token)) {
        token.Kind = accUnknown;
        return;
    }
    token.Kind = accDate;
}

// {hex digits and '-'}, "{}" included; '{' before anything else is the brace alone, and an unclosed run of digits
// is an unknown token of what was read.
void ACCESSScanner::ReadGuid(TacTokenDraft& token) {
    // True when at least one character was taken, which separates the two failures below: "{ab-12"
    // without its brace is unknown, while "{x" gives the brace alone and leaves the x to the next
    // token. The number of digits is not looked at, so "{1}" counts as a GUID.
    const bool digits = TakeWhile([](std::int32_t c) { return IsHexDigit(c) || c == u'-'; }, token);
    if (TakeIf(u'}', token))
        token.Kind = accGuid;
    else
        token.Kind = digits ? accUnknown : accLBrace;
}

// The mark, then a run of name characters (digits too: ?1 is one token), a bracketed name or nothing. A
// parameter's name is never a keyword.
void ACCESSScanner::ReadParameter(int kind, TacTokenDraft& token) {
    if (TakeIf(u'[', token)) {
        // Passes the parameter's kind on, so that ?[my name] comes out as a parameter and not as a
        // bracketed identifier.
        ReadQuoted(u']', kind, token);
        return;
    }
    // Takes the characters without a keyword lookup, so :date stays a colon parameter instead of
    // becoming the keyword 88. A '$' is no name character here, so it ends the parameter. When
    // nothing follows, the mark alone is the token.
    TakeIdentifierChars(token);
    token.Kind = kind;
}

} // namespace velmar
