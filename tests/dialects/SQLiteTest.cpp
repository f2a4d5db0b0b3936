/*
 * Checks the SQLite dialect at two levels: which tokens its scanner makes of a text, and which
 * texts its grammar accepts and by which choices. The work sits in constant tables, whose rows the
 * tests pass with kSQLiteDialect to CheckScanCase or CheckGrammarCase. A grammar row that must be
 * accepted names choices as construct=number, while one that must be refused names the token where
 * the parser stops, or EOF. Since the rows hold construct names and branch numbers, reordering
 * alternatives in the grammar means changing the rows as well.
 */
#include "GrammarCase.h"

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
    {u"@p1 @ ? :", {{sqliteAtName, u"@p1"}, {sqliteAtName, u"@"}, {sqliteParam, u"?"}, {sqliteColon, u":"}}},
    {u"$ $a ~ ~a", {{sqliteDollar, u"$"}, {sqliteIdent, u"$a"}, {sqliteTilde, u"~"}, {sqliteIdent, u"~a"}}},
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
    {u"a -- note", {{sqliteIdent, u"a"}}},
    {u"a /* open", {{sqliteIdent, u"a"}, {sqliteUnknown, u"/* open"}}},
};

TEST(SQLiteScannerTest, KindsAndTexts) {
    for (const ScanCase& c : kScanCases) CheckScanCase(kSQLiteDialect, c);
}

// Tokenize reports nothing about the open comment; it leaves a token that no rule accepts, so the
// error first shows when Recognize returns false. UnexpectedToken is read after that call, because
// the parse is what finds the offending token.
TEST(SQLiteScannerTest, UnterminatedCommentIsNamedWhereItOpens) {
    SQLiteScanner scanner;
    scanner.Tokenize(u"SELECT a\n  FROM t /* forgot\n to close");
    auto parser = kSQLiteDialect.CreateParser(scanner);
    EXPECT_FALSE(parser->Recognize(TacParseEntry::SelectStatement));
    const TacToken& token = parser->UnexpectedToken();
    // Lines and columns count from 1. On the second line two blanks, FROM, a blank, t and another
    // blank fill columns 1 to 9, so the comment opens at column 10. The position is that of the
    // opening, although the token's text goes on over the line break to the end of the input.
    EXPECT_EQ(token.Line, 2);
    EXPECT_EQ(token.Col, 10);
    EXPECT_EQ(token.Text, u"/* forgot\n to close");
}

// LimitAlt1 shows how choices are numbered: 10 OFFSET 20 takes 0, 20, 10 takes 1 and a bare 10
// takes 2. Signs, parameters and sums after LIMIT are refused at their first token. Rows with a
// mode hold in that mode alone: SELECT FROM t has an empty select list in FullOnly, but in
// CriteriaOnly it has one item whose predicate lacks its operand. Quoting turns a refused keyword
// into a name, as with [text] and [BINARY], while date and like pass unquoted. JOIN needs its ON,
// so without one the parser stops at EOF.
const GrammarCase kStatements[] = {
    {u"SELECT a FROM t", true, "SelectStatementOpt3=0"},
    {u"SELECT a FROM t;", true, "SelectStatementOpt3=1"},
    {u"(SELECT a FROM t)", false, "("},
    {u"WITH x AS (SELECT 1) SELECT * FROM x", false, "WITH"},
    {u"SELECT a FROM t LIMIT 10 OFFSET 20", true, "LimitAlt1=0"},
    {u"SELECT a FROM t LIMIT 20, 10", true, "LimitAlt1=1"},
    {u"SELECT a FROM t ORDER BY a LIMIT 10", true, "LimitAlt1=2 SelectStatementOpt3=0"},
    {u"SELECT a FROM (SELECT b FROM u ORDER BY b LIMIT 1) x", true, "SubSelectStatementOpt2=1"},
    {u"SELECT a FROM t LIMIT -1", false, "-"},
    {u"SELECT a FROM t LIMIT ?", false, "?"},
    {u"SELECT a FROM t LIMIT 1 + 1", false, "+"},
    {u"SELECT a FROM t OFFSET 5", false, "OFFSET"},
    {u"SELECT a FROM t LIMIT 5 ORDER BY a", false, "ORDER"},
    {u"SELECT FROM t", true, "SelectItemsOpt1=0", Mode::FullOnly},
    {u"SELECT FROM t", true, "SelectItemsOpt1=1 SelectItemAlt1=2 ExpressionNotAlt1=1 PredicateAlt1=0",
     Mode::CriteriaOnly},
    {u"SELECT", true, "SelectClauseAlt1=0"},
    {u"SELECT a FROM WHERE a = 1", true, "FromClauseOpt1=0"},
    {u"SELECT a FROM t UNION SELECT b FROM u UNION ALL SELECT c FROM v", true, "SubQueryExpressionsOpt3=1"},
    {u"SELECT a FROM t EXCEPT SELECT b FROM u INTERSECT SELECT c FROM v", true, "SubQueryExpressionsAlt2=2"},
    {u"SELECT a FROM t UNION (SELECT b FROM u)", false, "("},
    {u"SELECT a FROM t EXCEPT ALL SELECT b FROM u", false, "ALL"},
    {u"SELECT a FROM t ORDER BY a COLLATE NOCASE DESC", true, "OrderByItemOpt1=1"},
    {u"SELECT a FROM t ORDER BY a DESC COLLATE NOCASE", false, "COLLATE"},
    {u"SELECT a FROM t ORDER BY a COLLATE BINARY", false, "BINARY"},
    {u"SELECT a FROM t ORDER BY a COLLATE [BINARY]", true, "IdentifierAlt1=1"},
    {u"SELECT t.*, main.t.* FROM t", true, "SelectItemAlt1=1"},
    {u"SELECT t . * FROM t", false, "*"},
    {u"SELECT a FROM a, b CROSS JOIN c LEFT OUTER JOIN d ON d.x = c.x JOIN e ON 1", true, "JoinAlt1=1"},
    {u"SELECT a FROM (a JOIN b ON a.x = b.x)", true, "FromObjectAlt2=0"},
    {u"SELECT a FROM (a JOIN b ON a.x = b.x) x", false, "x"},
    {u"SELECT a FROM (SELECT 1) x", true, "FromObjectAlt2=1"},
    {u"SELECT a FROM main.t AS x", true, "DatabaseObjectOpt1=1"},
    {u"SELECT a FROM a JOIN b", false, "EOF"},
    {u"SELECT a FROM a NATURAL JOIN b ON a.x = b.x", true, "FromObjectOpt5=1"},
    {u"SELECT a FROM a NATURAL JOIN b", false, "EOF"},
    {u"SELECT a FROM f(1, 'x') AS t, g()", true, "FromObjectAlt1=1"},
    {u"SELECT a 'Total', COUNT FROM t", true, "AliasExpressionAliasAlt1=1"},
    {u"SELECT text FROM t", false, "text"},
    {u"SELECT [text], \"path\", date, like FROM t", true, "NonReservedWordAlt1=6"},
    {u"SELECT @p FROM t", false, "@p"},
    {u"SELECT a FROM t WHERE x IS 5", false, "5"},
    {u"SELECT a FROM t WHERE x IS NOT 5", false, "5"},
    {u"SELECT a FROM t WHERE x IN t", false, "t"},
    {u"SELECT a FROM t WHERE x IN ()", false, ")", Mode::FullOnly},
    {u"SELECT CASE END FROM t", false, "END", Mode::FullOnly},
    {u"SELECT CASE x END FROM t", false, "END"},
    {u"SELECT CAST(x AS INTERVAL) FROM t", false, ")"},
    {u"SELECT a.b.c.d FROM t", false, "FROM"},
};

// The choices listed need not be the whole parse: ((SELECT 1)) + (2) stands twice, each time with
// other choices from the same parse. CriteriaOnly lets a condition begin without its left operand,
// so = 5 takes PredicateAlt1=0 there, while FullOnly stops at the =. In that mode NOT LIKE keeps
// NOT inside the predicate, but NOT GLOB reads it as the prefix of an expression. Scanning shows
// through as well: ~ x is an operator with its operand, ~x a plain name. In x IN (t) the t is a
// list of one expression, not a table.
const GrammarCase kExpressions[] = {
    {u"a = b", true, "ComparisonOperatorAlt1=0"},
    {u"a == b", true, "ComparisonOperatorAlt1=1"},
    {u"a <> b", true, "ComparisonOperatorAlt1=2"},
    {u"a != b", true, "ComparisonOperatorAlt1=3"},
    {u"a < b < c", true, "InequalityExpressionRep2=1 RelationalOperatorAlt1=0"},
    {u"a = b = c", true, "PredicateRep2=1 PredicateAlt3=0"},
    {u"1 + 2 || 3 * 4", true, "ConcatExpressionRep1=1"},
    {u"x IS NULL", true, "PredicateAlt3=1 PredicateOpt4=0"},
    {u"x IS NOT NULL", true, "PredicateAlt3=1 PredicateOpt4=1"},
    {u"x ISNULL", true, "PredicateAlt3=6"},
    {u"x NOTNULL", true, "PredicateAlt3=5"},
    {u"x NOT LIKE 'a!%' ESCAPE '!'", true, "PredicateAlt3=2 PredicateOpt5=1 PredicateAlt6=0"},
    {u"x GLOB 'a*'", true, "PredicateAlt6=1"},
    {u"x REGEXP 'a.'", true, "PredicateAlt6=2"},
    {u"x MATCH 'a'", true, "PredicateAlt6=3"},
    {u"x NOT BETWEEN 1 AND 2", true, "PredicateAlt3=3 PredicateOpt8=1"},
    {u"x NOT IN (1, 2)", true, "PredicateAlt3=4 PredicateOpt9=1 PredicateAlt10=1"},
    {u"x IN (SELECT a FROM t)", true, "PredicateAlt10=0"},
    {u"x IN (t)", true, "PredicateAlt10=1"},
    {u"x IN (main.t)", true, "PredicateAlt10=1"},
    {u"NOT a = b", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=1"},
    {u"NOT NOT a", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=0 ExpressionNotAlt1=1"},
    {u"-5", true, "ExpressionOperatorPrefixAlt1=0 ExpressionOperatorPrefixAlt2=0"},
    {u"!x", true, "ExpressionOperatorPrefixAlt2=2"},
    {u"~ x", true, "ExpressionOperatorPrefixAlt2=3"},
    {u"~x", true, "PrimaryAlt1=2"},
    {u"$x", true, "PrimaryAlt1=2"},
    {u"?", true, "PrimaryAlt1=8 PrimaryOpt2=0"},
    {u"?1", true, "PrimaryOpt2=1"},
    {u":name", true, "PrimaryAlt3=0"},
    {u":1", true, "PrimaryAlt3=1"},
    {u"$ name", true, "PrimaryAlt1=10"},
    {u"COUNT(*)", true, "ExpressionFunctionAlt1=0"},
    {u"COUNT(DISTINCT a)", true, "ExpressionFunctionOpt2=1 ExpressionFunctionAlt3=1"},
    {u"max(a, b)", true, "FunctionArgumentsRep2=1"},
    {u"random()", true, "ExpressionFunctionAlt1=1 ExpressionFunctionOpt2=0"},
    {u"main.f(1)", true, "QualifiedNameRep1=1"},
    {u"count(ALL)", true, "ExpressionFunctionAlt3=0"},
    {u"count(DISTINCT)", true, "ExpressionFunctionAlt3=1"},
    {u"rowid", true, "ObjectColumnAlt3=1"},
    {u"t.oid", true, "ObjectColumnAlt3=2"},
    {u"main.t._rowid_", true, "ObjectColumnOpt1=1 ObjectColumnOpt2=1"},
    {u"CASE x WHEN 1 THEN 'a' ELSE 'b' END", true, "ExpressionCaseFunctionAlt1=0"},
    {u"CASE WHEN x > 1 THEN 'a' END", true, "ExpressionCaseFunctionAlt1=1", Mode::FullOnly},
    {u"CASE WHEN x > 1 THEN 'a' END", true, "ExpressionCaseFunctionAlt1=0", Mode::CriteriaOnly},
    {u"CAST(x AS INTEGER)", true, "DataTypeAlt3=6"},
    {u"CAST(x AS VARCHAR(10))", true, "DataTypeAlt4=4 DataTypeOpt8=1"},
    {u"CAST(x AS CHARACTER VARYING(10))", true, "DataTypeAlt4=3 DataTypeAlt6=1 DataTypeOpt7=1 DataTypeOpt8=1"},
    {u"CAST(x AS NUMERIC(10, 2))", true, "DataTypeAlt2=2"},
    {u"CAST(x AS DOUBLE PRECISION)", true, "DataTypeAlt3=14"},
    {u"CAST(x AS TIMESTAMP(3) WITH TIME ZONE)", true, "DataTypeAlt2=3"},
    {u"CAST(x AS TIMESTAMP)", true, "DataTypeAlt1=1 DataTypeAlt2=0 DataTypeAlt3=33"},
    {u"CAST(x AS date)", true, "DataTypeAlt1=0"},
    {u"CAST(x AS INTERVAL FLOAT)", true, "DataTypeAlt4=5"},
    {u"CAST(x AS my_type)", true, "DataTypeAlt1=0"},
    {u"CAST(x AS)", true, "DataTypeAlt4=0 DataTypeOpt8=0"},
    {u"CAST(x AS (10))", true, "DataTypeAlt4=0 DataTypeOpt8=1"},
    {u"= 5", true, "PredicateAlt1=0", Mode::CriteriaOnly},
    {u"> 5", true, "InequalityExpressionAlt1=0", Mode::CriteriaOnly},
    {u"LIKE 'a%'", true, "PredicateAlt3=2", Mode::CriteriaOnly},
    {u"NOT LIKE 'a%'", true, "ExpressionNotAlt1=1 PredicateAlt1=0", Mode::CriteriaOnly},
    {u"NOT GLOB 'a'", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=1 PredicateAlt1=0", Mode::CriteriaOnly},
    {u"BETWEEN 1 AND 2", true, "PredicateAlt3=3", Mode::CriteriaOnly},
    {u"IN (1, 2)", true, "PredicateAlt3=4", Mode::CriteriaOnly},
    {u"IS NULL", true, "PredicateAlt3=1", Mode::CriteriaOnly},
    {u"NOTNULL", true, "PredicateAlt3=5", Mode::CriteriaOnly},
    {u"= 5", false, "=", Mode::FullOnly},
    {u"> 5", false, ">", Mode::FullOnly},
    {u"NOT LIKE 'a%'", false, "NOT", Mode::FullOnly},
    {u"x IN ()", true, "PredicateAlt10=1", Mode::CriteriaOnly},
    {u"((SELECT 1)) + (2)", true, "PrimaryAlt1=0 ExpressionNotAlt1=1 PredicateAlt1=1"},
    {u"((SELECT 1)) + (2)", true, "PrimaryAlt1=4"},
    {u"(, a)", false, ","},
    {u"((SELECT", false, "EOF"},
    {u"EXISTS (a)", false, "a"},
};

// The counts are exact, so adding or removing a production or construct fails here even when every
// row of the tables still passes; update them together with the grammar.
TEST(SQLiteGrammarTest, GrammarIsSound) {
    const TacGrammar& grammar = kSQLiteDialect.Grammar();
    EXPECT_TRUE(grammar.Problems().empty());
    EXPECT_EQ(grammar.Productions().size(), 46u);
    EXPECT_EQ(grammar.ConstructCount(), 100);
}

// These rows name no entry and are checked with the default of GrammarCase, so a row meant for
// another entry belongs in one of the tables below.
TEST(SQLiteGrammarTest, Statements) {
    for (const GrammarCase& c : kStatements) CheckGrammarCase(kSQLiteDialect, c);
}

TEST(SQLiteGrammarTest, Expressions) {
    // Taken by value because the table is const and the entry is changed for each row.
    for (GrammarCase c : kExpressions) {
        // Overwrites whatever entry the row has, so a row of kExpressions cannot choose its own;
        // rows for other entries go into the table of OtherEntryPairs.
        c.Entry = TacParseEntry::Expression;
        CheckGrammarCase(kSQLiteDialect, c);
    }
}

// Starts the parser at entries other than a whole statement or expression, where the same text can
// end differently: SELECT with a closing semicolon is a full statement, but SubSelectStatement
// stops at the semicolon. DatabaseObject takes one qualifier, so a.b.c fails at its second dot.
// The rows of repeated LIKE use a word that is both operator and name; with operands optional, the
// parser must settle which one each is, and the last row must still stop at the comma.
TEST(SQLiteGrammarTest, OtherEntryPairs) {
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
    // The rows go in unchanged, since each carries its own entry.
    for (const GrammarCase& c : cases) CheckGrammarCase(kSQLiteDialect, c);
}

} // namespace
} // namespace velmar::test
