/*
 * Checks SQLite reading at two levels: the scanner has to cut text into the right tokens, and the
 * grammar has to take or refuse whole inputs. The rows sit in tables that go, together with
 * kSQLiteDialect, to shared check helpers. One test drives the scanner and parser by hand, because
 * it looks at the position of the token where the parse stopped. The statement and expression
 * tables also feed the tree tests, so a row changed there affects both places.
 */
#include "SQLiteCases.h"

#include "dialects/sqlite/SQLiteDialect.h"
#include "dialects/sqlite/SQLiteScanner.h"

namespace velmar::test {
namespace {

const ScanCase kScanCases[] = {
    {u"a==b", {{sqliteIdent, u"a"}, {sqliteEqEq, u"=="}, {sqliteIdent, u"b"}}},
    {u"a=b", {{sqliteIdent, u"a"}, {sqliteEq, u"="}, {sqliteIdent, u"b"}}},
    {u"x<<2 x>>2 x<>y x!=y",
     {{sqliteIdent, u"x"},
      {sqliteShiftLeft, u"<<"},
      {sqliteInteger, u"2"},
      {sqliteIdent, u"x"},
      {sqliteShiftRight, u">>"},
      {sqliteInteger, u"2"},
      {sqliteIdent, u"x"},
      {sqliteNe, u"<>"},
      {sqliteIdent, u"y"},
      {sqliteIdent, u"x"},
      {sqliteBangEq, u"!="},
      {sqliteIdent, u"y"}}},
    {u"!x", {{sqliteBang, u"!"}, {sqliteIdent, u"x"}}},
    {u"< <= > >= | || & % ;",
     {{sqliteLt, u"<"},
      {sqliteLe, u"<="},
      {sqliteGt, u">"},
      {sqliteGe, u">="},
      {sqliteBar, u"|"},
      {sqliteConcat, u"||"},
      {sqliteAmp, u"&"},
      {sqlitePercent, u"%"},
      {sqliteSemicolon, u";"}}},
    {u"[my col] [a]]b]", {{sqliteBracketIdent, u"[my col]"}, {sqliteBracketIdent, u"[a]]b]"}}},
    {u"[abc", {{sqliteUnknown, u"[abc"}}},
    // A named parameter is one token, as SQLite reads it; its mark alone is a token SQLite does not know.
    {u"@p1 @ ? :", {{sqliteVariable, u"@p1"}, {sqliteUnknown, u"@"}, {sqliteParam, u"?"}, {sqliteUnknown, u":"}}},
    {u"$ $a ~ ~a a~",
     {{sqliteUnknown, u"$"},
      {sqliteVariable, u"$a"},
      {sqliteTilde, u"~"},
      {sqliteTilde, u"~"},
      {sqliteIdent, u"a"},
      {sqliteIdent, u"a"},
      {sqliteTilde, u"~"}}},
    {u":a$1 $a::b::c(d:e) @x(y z) $a:b :: x$",
     {{sqliteVariable, u":a$1"},
      {sqliteVariable, u"$a::b::c(d:e)"},
      {sqliteUnknown, u"@x(y"},
      {sqliteIdent, u"z"},
      {sqliteRParen, u")"},
      {sqliteVariable, u"$a"},
      {sqliteVariable, u":b"},
      {sqliteUnknown, u":"},
      {sqliteUnknown, u":"},
      {sqliteIdent, u"x$"}}},
    {u"`a``b` `` `open", {{sqliteBackquoteIdent, u"`a``b`"}, {sqliteBackquoteIdent, u"``"}, {sqliteUnknown, u"`open"}}},
    {u"NotNull _ROWID_ ROWID oid", {{63, u"NotNull"}, {142, u"_ROWID_"}, {140, u"ROWID"}, {141, u"oid"}}},
    {u"GLOB REGEXP MATCH limit offset datetime",
     {{59, u"GLOB"}, {60, u"REGEXP"}, {61, u"MATCH"}, {29, u"limit"}, {30, u"offset"}, {143, u"datetime"}}},
    {u"/* /* */ # end-exec", {{sqliteUnknown, u"#"}, {84, u"end"}, {sqliteMinus, u"-"}, {sqliteIdent, u"exec"}}},
    {u"\"q\"\"x\" 'it''s' 0x1f 1.5e3 .5 t.*",
     {{sqliteQuotedIdent, u"\"q\"\"x\""},
      {sqliteString, u"'it''s'"},
      {sqliteHex, u"0x1f"},
      {sqliteReal, u"1.5e3"},
      {sqliteReal, u".5"},
      {sqliteIdent, u"t"},
      {sqliteDotStar, u".*"}}},
    // Keywords match ASCII letters without case; a letter that only Unicode case folding makes ASCII keeps
    // the word a name.
    {u"LiKe LI\u212aE \u017felect L\u0130KE l\u0131ke \uff2c\uff29\uff2b\uff25",
     {{19, u"LiKe"},
      {sqliteIdent, u"LI\u212aE"},
      {sqliteIdent, u"\u017felect"},
      {sqliteIdent, u"L\u0130KE"},
      {sqliteIdent, u"l\u0131ke"},
      {sqliteIdent, u"\uff2c\uff29\uff2b\uff25"}}},
    {u"{d '2001-01-01'}", {{sqliteEscape, u"{d '2001-01-01'}"}}},
    // A blob holds pairs of hexadecimal digits; an x before anything but a quote begins a name.
    {u"X'53514C' x'0a' X'' X'5' xy x 'a' x'zz'",
     {{sqliteHex, u"X'53514C'"},
      {sqliteHex, u"x'0a'"},
      {sqliteHex, u"X''"},
      {sqliteUnknown, u"X'5'"},
      {sqliteIdent, u"xy"},
      {sqliteIdent, u"x"},
      {sqliteString, u"'a'"},
      {sqliteUnknown, u"x'"},
      {sqliteIdent, u"zz"},
      {sqliteUnknown, u"'"}}},
    // A name character right after a number makes one token SQLite does not know, but a hexadecimal number
    // ends at its last digit.
    {u"1a 1.5e3x .5a 1$ 1e 12_000 0x1g 1\uff1b 1 \uff1b",
     {{sqliteUnknown, u"1a"},
      {sqliteUnknown, u"1.5e3x"},
      {sqliteUnknown, u".5a"},
      {sqliteUnknown, u"1$"},
      {sqliteUnknown, u"1e"},
      {sqliteUnknown, u"12_000"},
      {sqliteHex, u"0x1"},
      {sqliteIdent, u"g"},
      {sqliteUnknown, u"1\uff1b"},
      {sqliteInteger, u"1"},
      {sqliteIdent, u"\uff1b"}}},
    // Tab, line feed, form feed and carriage return are blanks; every other control character is a token of its
    // own that no rule takes, DEL among them.
    {u"a\x01"
     u"b\x0b\x7f\f\t\r\nc\x1f",
     {{sqliteIdent, u"a"},
      {sqliteUnknown, u"\x01"},
      {sqliteIdent, u"b"},
      {sqliteUnknown, u"\x0b"},
      {sqliteUnknown, u"\x7f"},
      {sqliteIdent, u"c"},
      {sqliteUnknown, u"\x1f"}}},
    // Digits are a parameter's number only right after its '?'.
    {u"?928 ? 928 ?/**/1 ?, 2",
     {{sqliteParam, u"?"},
      {sqliteInteger, u"928"},
      {sqliteParam, u"?"},
      {sqliteUnknown, u"928"},
      {sqliteParam, u"?"},
      {sqliteUnknown, u"1"},
      {sqliteParam, u"?"},
      {sqliteComma, u","},
      {sqliteInteger, u"2"}}},
    {u"a -- note", {{sqliteIdent, u"a"}}},
    {u"a /* open", {{sqliteIdent, u"a"}, {sqliteUnknown, u"/* open"}}},
};

// Text the scanner cannot classify comes back as a sqliteUnknown token and scanning goes on, so a
// row can check the good tokens that follow a bad one, such as "end" after "#".
TEST(SQLiteScannerTest, KindsAndTexts) { CheckScanCases(kSQLiteDialect, kScanCases); }

// An unclosed comment is kept as a token instead of being dropped like a closed one. The grammar
// has no place for it, so the parse fails there and the error can point at the opening mark rather
// than at the end of the text.
TEST(SQLiteScannerTest, UnterminatedCommentIsNamedWhereItOpens) {
    SQLiteScanner scanner;
    scanner.Tokenize(u"SELECT a\n  FROM t /* forgot\n to close");
    auto parser = kSQLiteDialect.CreateParser(scanner);
    EXPECT_FALSE(parser->Recognize(TacParseEntry::SelectStatement));
    const TacToken& token = parser->UnexpectedToken();
    EXPECT_EQ(token.Line, 2);
    EXPECT_EQ(token.Col, 10);
    // The token runs to the end of the input and keeps the line break inside it.
    EXPECT_EQ(token.Text, u"/* forgot\n to close");
}

TEST(SQLiteGrammarTest, GrammarIsSound) {
    ExpectSoundGrammar(kSQLiteDialect, 47);
    // The count is exact, so adding or removing a grammar construct fails here until the number is
    // brought in line.
    EXPECT_EQ(kSQLiteDialect.Grammar().ConstructCount(), 101);
}

TEST(SQLiteGrammarTest, Statements) { CheckGrammarCases(kSQLiteDialect, kSQLiteStatements); }

TEST(SQLiteGrammarTest, Expressions) {
    // The loop variable is a copy, so setting its entry leaves the shared table as it was for the
    // tree tests, which run the same rows as search conditions.
    for (GrammarCase c : kSQLiteExpressions) {
        c.Entry = TacParseEntry::Expression;
        CheckGrammarCase(kSQLiteDialect, c);
    }
}

TEST(SQLiteGrammarTest, OtherEntryPairs) {
    // For an accepted row the third value names grammar choices the parse must take; for a refused
    // row it is the token where the parse must stop. "main.t" is a full object name, so "a.b.c"
    // stops at its second dot. "SELECT 1;" stops at the semicolon, since a sub select does not
    // include the terminator. In the last LIKE row the comma is refused, not one of the five
    // keywords before it.
    const GrammarCase cases[] = {
        {u"main.t", true, "DatabaseObjectOpt1=1", Mode::Both, TacParseEntry::DatabaseObject},
        {u"a.b.c", false, ".", Mode::Both, TacParseEntry::DatabaseObject},
        {u"[x y]", true, "IdentifierAlt1=1", Mode::Both, TacParseEntry::Identifier, Trace::Whole},
        {u"t.*", true, "SelectItemAlt1=1", Mode::Both, TacParseEntry::SelectItem},
        {u"f(1) x", true, "FromObjectOpt4=1", Mode::Both, TacParseEntry::FromObject},
        {u"a = 1 AND b = 2", true, "ExpressionAndRep1=1", Mode::Both, TacParseEntry::SearchCondition},
        {u"LIKE LIKE LIKE LIKE a", true,
         "PredicateAlt6=0 InequalityExpressionAlt1=1 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=2 ObjectColumnOpt1=0 "
         "ObjectColumnAlt3=0 IdentifierAlt1=0",
         Mode::CriteriaOnly, TacParseEntry::SearchCondition},
        {u"LIKE LIKE LIKE LIKE LIKE ,", false, ",", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
        {u"SELECT 1 LIMIT 1", true, "SubSelectStatementOpt2=1", Mode::Both, TacParseEntry::SubSelectStatement},
        {u"SELECT 1;", false, ";", Mode::Both, TacParseEntry::SubSelectStatement},
    };
    CheckGrammarCases(kSQLiteDialect, cases);
}

} // namespace
} // namespace velmar::test
