// No DB2 server runs here or in CI: two engines of the DB2 family judge every SELECT statement of the grammar
// tables in its place, HSQLDB in its DB2 syntax mode and Derby. Each engine's verdict must agree with the grammar's
// unless the engine's list says why not, and neither engine may accept a text the grammar refuses.
#include "DB2Cases.h"
#include "DB2Judge.h"

#include "dialects/JudgeVerdicts.h"
#include "dialects/db2/DB2Dialect.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

using Differs = std::map<std::u16string, const char*>;

// The texts an engine reads that DB2 refuses, or that the grammar refuses as the dialect's design says, with the
// reason; they are listed as differing for that engine too.
const Differs kReadByTheEnginesAlone = {
    {u"SELECT x'FF' FROM u", "kept refused: x'..' binary strings"},
    {u"SELECT CAST(x AS CLOB(1M)) FROM u", "kept refused: a length with a K, M or G multiplier"},
    {u"SELECT a FROM tab FETCH FIRST +5 ROWS ONLY", "the row count takes digits alone"},
    {u"SELECT * FROM (VALUES (1, 2))", "DB2 names a table expression in FROM"},
    {u"SELECT * FROM (a JOIN b ON c = 1) z", "DB2 gives no correlation name to a bracketed join"},
    {u"SELECT tab. * FROM tab", "grammar narrower: a blank between the qualifier's dot and the star"},
    {u"SELECT a FROM tab FETCH FIRST -1 ROWS ONLY",
     "the row count takes digits alone; Derby refuses -1 only after reading it"},
    {u"SELECT * FROM u AS x (a, b)", "grammar narrower: a list of column names after a table's correlation name"},
};

// Differences both engines show.
constexpr const char* kEmptySelectList = "grammar wider: an empty select list";
// In SELECT * FROM WHERE the grammar takes WHERE as the name of the source, while an engine that
// reserves the word finds no source there.
constexpr const char* kKeywordNames = "grammar wider: words the engines reserve stand as names";
// SELECT * FROM stops after FROM and SELECT * FROM u AS stops after AS; the grammar lets both
// pass.
constexpr const char* kNoSource = "grammar wider: FROM without a source, or AS without a name";
constexpr const char* kStatementClauses = "the engine's gap: OPTIMIZE FOR and the isolation clause";
// A cross join takes no ON, so the engines refuse the text. The grammar reads a with the alias
// CROSS, then an inner join: DB2RoundTripTest expects "From a CROSS Inner Join b On x = 1" when
// such a text is written back.
constexpr const char* kCrossJoinOn = "kept as designed: CROSS read as the alias of a, then JOIN b ON";
// The one text listed with this reason holds both forms, so its verdict alone does not tell which
// of the two stopped the engine.
constexpr const char* kOnlyOuter = "the engine's gap: ONLY (...) and OUTER (...)";
// Stands for two texts in each list: SYSTEM with REPEATABLE, and BERNOULLI after a correlation
// name.
constexpr const char* kTablesample = "the engine's gap: TABLESAMPLE";
constexpr const char* kReturnData = "the engine's gap: TABLE RETURN DATA UNTIL";
constexpr const char* kCurrentServer = "the engine's gap: CURRENT SERVER";
constexpr const char* kCountBig = "the engine's gap: COUNT_BIG";
// In DB2 a CONCAT b means the same as a || b.
constexpr const char* kConcatOperator = "the engine's gap: CONCAT as an infix operator";
// Only Derby's list uses this reason. The same two texts are absent from HSQLDB's list, so there
// the engine's verdict has to match the grammar's.
constexpr const char* kDatedStrings = "Derby's gap: DATE, TIME or TIMESTAMP before a string";
constexpr const char* kRowIn = "the engine's gap: a row of values IN a sub-query of as many columns";

// The texts HSQLDB reads otherwise than the grammar, each with the reason.
const Differs kHSQLDBDiffers = {
    {u"SELECT DISTINCT FROM x", kKeywordNames},
    {u"SELECT CURRENT DATE FROM x", "HSQLDB's gap: CURRENT DATE"},
    {u"SELECT CURRENT DATE AS d, CURRENT TIMESTAMP, CURRENT USER FROM x", "HSQLDB's gap: CURRENT DATE"},
    {u"SELECT CURRENT FROM x", kKeywordNames},
    {u"SELECT a FROM x WHERE d = CURRENT SERVER", kCurrentServer},
    {u"SELECT TRIM(L FROM s), TRIM(T FROM s) FROM x", "HSQLDB reads L and T as names, not as TRIM's sides"},
    {u"SELECT FROM x", kEmptySelectList},
    {u"SELECT a FROM tab UNION SELECT d FROM u ORDER BY 1 FETCH FIRST 1 ROW ONLY",
     "the fixture: a number and a string in one column"},
    {u"SELECT * FROM (VALUES 1, 2) AS v (p)", "HSQLDB reads VALUES 1, 2 as one row of two values"},
    {u"SELECT a FROM u ORDER BY a FOR UPDATE OF a, b OPTIMIZE FOR 10 ROW WITH RR USE AND KEEP UPDATE LOCKS;",
     kStatementClauses},
    {u"SELECT * FROM a CROSS JOIN b ON c = 1", kCrossJoinOn},
    {u"SELECT * FROM a JOIN b JOIN c ON x = 1 ON y = 1", "HSQLDB's gap: joins nested without brackets"},
    {u"SELECT * FROM (a)", "HSQLDB's gap: a table's name in brackets"},
    {u"SELECT * FROM TABLE (f()) AS r", "HSQLDB looks names up as it reads: the fixture has no function f"},
    {u"SELECT * FROM ONLY (u) x, OUTER (v)", kOnlyOuter},
    {u"SELECT * FROM u TABLESAMPLE SYSTEM (10) REPEATABLE (5)", kTablesample},
    {u"SELECT * FROM u z TABLESAMPLE BERNOULLI (10)", kTablesample},
    {u"SELECT * FROM TABLE RETURN DATA UNTIL FEDERATED SQLSTATE VALUE '01000' SQLCODE 100, 200 WITHIN (SELECT * "
     u"FROM u) z",
     kReturnData},
    {u"SELECT * FROM u AS", kNoSource},
    {u"SELECT * FROM WHERE x = 1", kKeywordNames},
    {u"SELECT * FROM WHERE", kKeywordNames},
    {u"SELECT * FROM", kNoSource},
    {u"SELECT Select, Value, END-EXEC FROM x", kKeywordNames},
    {u"SELECT \"MyTab\" FROM \"x\"", "HSQLDB looks names up as it reads: the fixture has no table \"x\""},
    {u"SELECT a.b.c.d.e FROM x", "HSQLDB looks names up as it reads: the fixture has no schema a"},
    {u"SELECT COUNT_BIG(*) FROM x", kCountBig},
    {u"SELECT a FROM u WHERE (a, b) IN (SELECT c, d FROM v)", kRowIn},
    {u"SELECT ROW_NUMBER() OVER (ORDER BY a) FROM u", "HSQLDB's gap: OVER (ORDER BY ...)"},
    {u"SELECT a CONCAT b FROM u", kConcatOperator},
    {u"SELECT a FROM u WHERE d > CURRENT TIMESTAMP - 3 DAYS", "HSQLDB's gap: CURRENT TIMESTAMP"},
};

// The texts Derby reads otherwise than the grammar, each with the reason.
const Differs kDerbyDiffers = {
    {u"SELECT DATE '2001-02-03', TIME '10:00:00', TIMESTAMP '2001-02-03 10:00:00' FROM x", kDatedStrings},
    {u"SELECT a FROM x WHERE TIMESTAMP '2001-02-03 10:00:00' > DATE '2000-01-01'", kDatedStrings},
    {u"SELECT DISTINCT FROM x", kKeywordNames},
    {u"SELECT CURRENT DATE AS d, CURRENT TIMESTAMP, CURRENT USER FROM x", "Derby's gap: CURRENT USER"},
    {u"SELECT CURRENT FROM x", kKeywordNames},
    {u"SELECT a FROM x WHERE d = CURRENT SERVER", kCurrentServer},
    {u"SELECT TRIM(LEADING '0' FROM s), TRIM(FROM s) FROM x", "Derby's gap: TRIM(FROM s)"},
    {u"SELECT TRIM(FROM s) FROM x", "Derby's gap: TRIM(FROM s)"},
    {u"SELECT FROM x", kEmptySelectList},
    {u"WITH x (a, b) AS (SELECT a, b FROM u) SELECT a FROM x", "Derby's gap: WITH"},
    {u"SELECT a FROM u ORDER BY a FOR UPDATE OF a, b OPTIMIZE FOR 10 ROW WITH RR USE AND KEEP UPDATE LOCKS;",
     kStatementClauses},
    {u"SELECT * FROM a CROSS JOIN b ON c = 1", kCrossJoinOn},
    {u"SELECT * FROM ((SELECT 1 FROM x))", "Derby's gap: a sub-query in two pairs of brackets"},
    {u"SELECT * FROM ((SELECT 1 FROM x)) z", "Derby's gap: a sub-query in two pairs of brackets"},
    {u"SELECT * FROM ONLY (u) x, OUTER (v)", kOnlyOuter},
    {u"SELECT * FROM u TABLESAMPLE SYSTEM (10) REPEATABLE (5)", kTablesample},
    {u"SELECT * FROM u z TABLESAMPLE BERNOULLI (10)", kTablesample},
    {u"SELECT * FROM LATERAL (SELECT * FROM u) AS x", "Derby's gap: LATERAL"},
    {u"SELECT * FROM TABLE RETURN DATA UNTIL FEDERATED SQLSTATE VALUE '01000' SQLCODE 100, 200 WITHIN (SELECT * "
     u"FROM u) z",
     kReturnData},
    {u"SELECT * FROM u AS", kNoSource},
    {u"SELECT * FROM WHERE x = 1", kKeywordNames},
    {u"SELECT * FROM WHERE", kKeywordNames},
    {u"SELECT * FROM", kNoSource},
    {u"SELECT Select, Value, END-EXEC FROM x", kKeywordNames},
    {u"SELECT COUNT_BIG(*) FROM x", kCountBig},
    {u"SELECT a FROM u WHERE (a, b) IN (SELECT c, d FROM v)", kRowIn},
    {u"SELECT a CONCAT b FROM u", kConcatOperator},
    {u"SELECT a FROM u WHERE d > CURRENT TIMESTAMP - 3 DAYS", "Derby's gap: labeled durations"},
};

// The grammar's side of the comparison. Each call makes its own scanner and parser, so nothing
// carries over from one text to the next. The text must be tokenized before the parser is made on
// the scanner, and the scanner is declared first so that it outlives the parser that refers to it.
bool GrammarAccepts(const std::u16string& text) {
    std::unique_ptr<TacBaseScanner> scanner = kDB2Dialect.CreateScanner();
    scanner->Tokenize(text);
    std::unique_ptr<TacBaseParser> parser = kDB2Dialect.CreateParser(*scanner);
    return parser->Recognize(TacParseEntry::SelectStatement);
}

// Every SELECT statement of the tables, each once.
std::vector<std::u16string> JudgedTexts() {
    std::vector<std::u16string> texts;
    // A case is not filtered by whether the grammar should accept it: refused texts must reach the
    // engines too, or the check for texts an engine alone accepts would have nothing to look at.
    // The first of several equal texts is kept, in table order, and that order ties each text to
    // its answer by index.
    for (const GrammarCase& c : kDB2Statements)
        if (c.Modes != Mode::CriteriaOnly && c.Entry == TacParseEntry::SelectStatement &&
            std::find(texts.begin(), texts.end(), c.Text) == texts.end())
            texts.emplace_back(c.Text);
    return texts;
}

// Asks the engine about all texts in one run, reduces each answer to a verdict, and checks the
// verdicts twice: against the grammar with the listed differences allowed, then for texts the
// engine reads and the grammar refuses. The lists are looked up by the exact text, so changing
// even a blank in a grammar case means changing its entry here as well.
void ExpectEngineAgrees(DB2Engine engine, const Differs& differs) {
    const std::vector<std::u16string> texts = JudgedTexts();
    std::string whyNot;
    const auto answers = AskDB2Judge(engine, DB2JudgeMode::Prepare, texts, whyNot);
    // GTEST_SKIP returns from this function only, which is enough because each test does nothing
    // after the call.
    if (!answers) GTEST_SKIP() << whyNot;
    std::vector<std::string> verdicts;
    // An answer that counts as read becomes "ok" even if it is an error: Derby's refusal of a
    // missing name turns into "ok", while a syntax error keeps its full text as the verdict.
    for (const std::string& answer : *answers) verdicts.push_back(EngineReads(engine, answer) ? "ok" : answer);
    Differs listed = differs;
    // A shared entry is added only if this engine did read the text; where it refused, there is no
    // difference to excuse. FETCH FIRST -1 is added for Derby, whose error comes after reading and
    // so has the verdict "ok".
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (const auto alone = kReadByTheEnginesAlone.find(texts[i]);
            alone != kReadByTheEnginesAlone.end() && verdicts[i] == "ok")
            listed.insert(*alone);
    ExpectVerdictsAgree(texts, verdicts, GrammarAccepts, listed);
    // This check ignores the engine's own list, so an entry there can excuse a text the grammar
    // accepts and the engine refuses, but not the reverse. Only kReadByTheEnginesAlone exempts a
    // text from it.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!kReadByTheEnginesAlone.contains(texts[i])) {
            // The grammar is asked only when the engine read the text; a refused text passes at
            // once.
            EXPECT_TRUE(verdicts[i] != "ok" || GrammarAccepts(texts[i]))
                << EngineName(engine) << " accepts a text the grammar refuses: " << Utf16ToUtf8(texts[i]);
        }
}

// Each engine has a test of its own, so a missing jar skips that engine and the other is still
// judged.
TEST(DB2JudgeVerdictTest, HSQLDBAgreesUnlessListed) { ExpectEngineAgrees(DB2Engine::HSQLDB, kHSQLDBDiffers); }

TEST(DB2JudgeVerdictTest, DerbyAgreesUnlessListed) { ExpectEngineAgrees(DB2Engine::Derby, kDerbyDiffers); }

} // namespace
} // namespace velmar::test
