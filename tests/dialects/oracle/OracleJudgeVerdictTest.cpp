// No Oracle server runs here or in CI: the PL/SQL grammar's parser judges every SELECT statement of the grammar
// tables in its place. Its verdict must agree with the grammar's at the newest server version unless the list below
// says why not.
#include "OracleCases.h"
#include "OracleJudge.h"

#include "dialects/JudgeVerdicts.h"
#include "dialects/oracle/OracleDialect.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// The texts the judge reads otherwise than the grammar, each with the reason.
const std::map<std::u16string, const char*> kJudgeDiffers = {
    // The grammar alone reads these.
    {u"SELECT ?, :x, &name, &\"a b\" FROM t", "grammar wider: &name substitution variables"},
    {u"SELECT a FROM t WHERE id = :x AND b = &c", "grammar wider: &name substitution variables"},
    {u"SELECT FROM t", "grammar wider: a SELECT without a select list"},
    {u"SELECT * FROM", "grammar wider: FROM without a source"},
    {u"SELECT a FROM t WITH READ ONLY", "grammar wider: WITH READ ONLY on the statement, not in a sub-query"},
    {u"SELECT a FROM t ORDER BY a WITH CHECK OPTION", "grammar wider: WITH CHECK OPTION on the statement"},
    {u"SELECT a FROM t WITH CHECK OPTION CONSTRAINT c1 > 0",
     "grammar wider: WITH CHECK OPTION on the statement, its constraint an expression"},
    {u"SELECT a FROM f(1)", "grammar wider: a call as a FROM source without TABLE"},
    {u"SELECT SUBSTRING(s FROM 2 FOR 3), SUBSTRING(s FROM 2) FROM t", "grammar wider: SUBSTRING ... FROM ... FOR"},
    {u"SELECT COUNT(*), COUNT(DISTINCT x), SUM(ALL x), f(), MAX(DISTINCT) FROM t",
     "grammar wider: DISTINCT without an argument"},
    {u"SELECT a FROM t WHERE a !> 3 AND a !< 3 AND a != 3 AND a <> 3", "grammar wider: the operators !> and !<"},
    {u"SELECT LEVEL, SYSDATE, UID, USER, NULL, 0x1F, {d '2001-01-01'}, 1.5, 2D FROM t",
     "grammar wider: the escape {d ...} and the 0x literal"},
    {u"SELECT SET(x), UNIQUE(y) FROM t", "grammar wider: UNIQUE as the name of a function"},
    {u"SELECT t.*, s.t.*, * FROM t", "grammar wider: a bare * beside other select items"},
    {u"SELECT a FROM t AS x, u y", "grammar wider: AS before a table's alias"},
    {u"SELECT a FROM (t, u)", "grammar wider: a bracketed list of FROM sources"},
    {u"SELECT CAST(t AS TIMESTAMP(6) WITH LOCAL TIME ZONE), CAST(t AS TIME WITH TIME ZONE) FROM t",
     "grammar wider: the type TIME WITH TIME ZONE"},
    {u"SELECT CAST(a AS INTERVAL SECOND(2,6)) FROM t", "grammar wider: an interval type of one field"},
    {u"SELECT a FROM t MODEL RETURN UPDATED ROWS MAIN m PARTITION BY c DIMENSION BY (a) MEASURES (b AS bb) RULES "
     u"UPSERT ALL AUTOMATIC ORDER ITERATE (10) UNTIL (a > 5) (b[a > 2] = a * 2)",
     "grammar wider: the model's PARTITION BY without brackets"},
    {u"SELECT a FROM t MODEL DIMENSION BY (a) MEASURES (b) KEEP NAV RULES SEQUENTAL ORDER (b[1] = 0)",
     "the grammar spells SEQUENTIAL ORDER SEQUENTAL ORDER"},
    // The judge alone reads these.
    {u"SELECT a FROM t MODEL DIMENSION BY (a) MEASURES (b) RULES SEQUENTIAL ORDER (b[1] = 0)",
     "the grammar spells SEQUENTIAL ORDER SEQUENTAL ORDER"},
    {u"SELECT a FROM t HAVING a > 1 GROUP BY a", "grammar narrower: HAVING before GROUP BY"},
    {u"SELECT type FROM t", "grammar narrower: TYPE is reserved as a name"},
    {u"SELECT CONNECT_BY_ROOT x FROM t",
     "grammar narrower: the operator CONNECT_BY_ROOT is refused rather than read as a column with an alias"},
    {u"SELECT N'abc' FROM t", "grammar narrower: N'...' strings"},
    {u"SELECT MAX(a) KEEP (DENSE_RANK FIRST ORDER BY b) FROM t", "grammar narrower: KEEP (DENSE_RANK ...)"},
    {u"SELECT SUBSTRING(s, 2, 3) FROM t", "grammar narrower: SUBSTRING read only with FROM"},
    {u"SELECT TRANSLATE(a, 'x', 'y') FROM t", "grammar narrower: TRANSLATE read only with USING"},
    {u"SELECT CAST(a AS DOUBLE) FROM t",
     "grammar narrower: DOUBLE alone, a user type's name to the judge, is read only in DOUBLE PRECISION"},
    {u"SELECT a FROM t MODEL DIMENSION BY (a) MEASURES (b) RULES (b[1] = b[0] + 1)",
     "grammar narrower: a cell reference on the right of a rule"},
    {u"SELECT a FROM t MODEL DIMENSION BY (a) MEASURES (b) RULES ()", "grammar narrower: an empty rule list"},
    {u"SELECT a FROM t MODEL DIMENSION BY (d) MEASURES (s) RULES (s[FOR d IN (1, 2)] = 0)",
     "grammar narrower: FOR loops in a cell reference"},
    {u"SELECT a FROM t; /", "judge wider: the script runner's / after the statement's ;"},
    {u"SELECT a. FROM t", "judge wider: a name ending in '.'"},
    {u"SELECT connect_by_root FROM t", "judge wider: the operator CONNECT_BY_ROOT as a column name"},
    {u"SELECT rownum.a FROM t", "judge wider: ROWNUM as a qualifier"},
    {u"SELECT t.level FROM t", "judge wider: LEVEL as a column name after a qualifier"},
    {u"SELECT a FROM t WHERE a IS OF (ONLY)", "judge wider: ONLY as a type's name"},
    {u"SELECT a FROM t WHERE a", "judge wider: a bare expression as a condition"},
    {u"SELECT CURSOR(a) FROM t", "judge wider: CURSOR before an expression, read as a call"},
    {u"SELECT CAST(a AS VARCHAR2) FROM t", "judge wider: VARCHAR2 without a length"},
    {u"SELECT CAST(a AS NVARCHAR2(10 CHAR)) FROM t", "judge wider: CHAR length semantics on NVARCHAR2"},
    {u"SELECT CAST(a AS NUMBER(10 CHAR)) FROM t", "judge wider: CHAR length semantics on NUMBER"},
    {u"SELECT a FROM a CROSS JOIN b ON x = 1", "judge wider: ON after CROSS JOIN"},
    {u"WITH q AS (SELECT 1 FROM dual) SELECT * FROM q ORDER BY 1 ORDER BY 1", "judge wider: ORDER BY twice"},
    // The judge's own gaps.
    {u"SELECT a FROM t WHERE a = ANY (1, 2)", "the judge's gap: ANY before a list of values"},
    {u"SELECT CAST(a AS NATIONAL CHARACTER VARYING(20)), CAST(a AS BIT VARYING(8)), CAST(a AS FLOAT(126)) FROM t",
     "the judge's gap: NATIONAL CHARACTER VARYING"},
    {u"SELECT a FROM t WHERE owner.tab.col@lnk(+) = 1", "the judge's gap: the outer-join marker after a database link"},
    {u"SELECT a FROM t@lnk, u@db.x@y", "the judge's gap: a database link with a domain and a qualifier"},
    {u"SELECT a FROM t WHERE NOT NOT a = 1", "the judge's gap: NOT NOT"},
    {u"SELECT f(x) OVER (ORDER BY c RANGE 5 PRECEDING) FROM t", "the judge's gap: OVER after a user's function"},
    {u"SELECT a FROM t WHERE a IN (WITH q AS (SELECT 1 FROM dual) SELECT * FROM q)",
     "the judge's gap: WITH in a sub-query"},
    {u"SELECT INTERVAL '1-2' YEAR TO MONTH FROM t", "the judge's gap: an interval literal of two fields"},
};

// Forms the lists above name that no table holds.
const char16_t* const kListedOnly[] = {
    u"SELECT INTERVAL '1-2' YEAR TO MONTH FROM t",
};

// Tells whether our own grammar reads the text as one SELECT statement. The scanner and parser are
// built anew on each call, so no state of one text reaches the next. Being a plain function from
// text to bool, it can be handed to ExpectVerdictsAgree below as the grammar's side of the
// comparison.
bool GrammarAccepts(const std::u16string& text) {
    std::unique_ptr<TacBaseScanner> scanner = kOracleDialect.CreateScanner();
    // The text is tokenized before the parser is created over the scanner. The scanner is also
    // declared first, so it is destroyed after the parser that was built on it.
    scanner->Tokenize(text);
    std::unique_ptr<TacBaseParser> parser = kOracleDialect.CreateParser(*scanner);
    // The version must be set before Recognize runs. The last element of kOracleVersions is taken
    // as the newest, so that table has to stay in ascending order; a version appended out of order
    // would change which grammar the judge is compared with.
    parser->ServerVersionNumber = kOracleVersions[std::size(kOracleVersions) - 1];
    // The entry point is the same one JudgedTexts filters the statement table by, so a text is
    // parsed here as what the table holds it to be.
    return parser->Recognize(TacParseEntry::SelectStatement);
}

// Every SELECT statement of the tables, each once.
std::vector<std::u16string> JudgedTexts() {
    // The vector keeps the order in which the tables name the texts. That order matters, as the
    // judge's verdicts come back by position and are paired with this same vector.
    std::vector<std::u16string> texts;
    // The search compares contents, not pointers, so a text that stands in two tables is asked
    // once, at its first place. It walks the whole vector for each text, which is quadratic but
    // enough for hand-written tables.
    auto add = [&](const char16_t* text) {
        if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.emplace_back(text);
    };
    // Cases of other entry points and those for criteria only are left out, since the judge is
    // asked about whole queries. The Accepted flag is not looked at: a text our grammar refuses is
    // worth asking too, because the judge may read it. "SELECT type FROM t" is listed above for
    // just that.
    for (const GrammarCase& c : kOracleStatements)
        if (c.Modes != Mode::CriteriaOnly && c.Entry == TacParseEntry::SelectStatement) add(c.Text);
    // The cases of these two tables are added without a filter, so each text in them has to be a
    // whole SELECT statement.
    for (const OracleVersionCase& c : kOracleVersionCases) add(c.Text);
    for (const GrammarCase& c : kOracleRefusedByTheNewest) add(c.Text);
    // Without this loop a text that stands in kJudgeDiffers but in no table would not be put to
    // the judge, and its entry could not be checked.
    for (const char16_t* text : kListedOnly) add(text);
    return texts;
}

// Gathers the texts, asks the judge about them in one run and compares the answers with
// GrammarAccepts. A new table case on which the two sides differ needs an entry in kJudgeDiffers,
// with its reason.
TEST(OracleJudgeVerdictTest, VerdictsAgreeButForTheListedTexts) {
    const std::vector<std::u16string> texts = JudgedTexts();
    std::string whyNot;
    // One call carries all the texts, and verdict i belongs to texts[i]. The vector therefore has
    // to stay unchanged until the comparison is done.
    const auto verdicts = AskOracleJudge(texts, whyNot);
    // An empty result means that the judge could not be asked. The test is then skipped with the
    // reason from whyNot rather than failed, so a skipped run says nothing about agreement.
    if (!verdicts) GTEST_SKIP() << whyNot;
    // GrammarAccepts is passed as a function and gives the grammar's side. For "SELECT a FROM t
    // WHERE a" the list records that the judge reads a bare expression as a condition while the
    // grammar refuses it, so that difference is expected.
    ExpectVerdictsAgree(texts, *verdicts, GrammarAccepts, kJudgeDiffers);
}

} // namespace
} // namespace velmar::test
