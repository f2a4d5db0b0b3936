#include "NestingShapes.h"
#include "RepeatedText.h"
#include "dialects/DialectRegistry.h"
#include "dialects/access/AccessDialect.h"
#include "dialects/db2/DB2Dialect.h"
#include "dialects/informix/InformixDialect.h"
#include "dialects/mssql/MSSQLDialect.h"
#include "dialects/oracle/OracleDialect.h"
#include "dialects/sql2003/SQL2003Dialect.h"
#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sqlite/SQLiteDialect.h"
#include "dialects/sybase/SybaseDialect.h"
#include "rtl/Unicode.h"
#include "sql/engine/BaseParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace velmar::test {
namespace {

// A bracketed search condition, an expression, a sub-select and a query expression all begin with "(", so
// every bracket is read several ways before the "= 1" after it decides.
std::string SubSelectInBrackets(int depth) {
    return "SELECT a FROM t WHERE " + Repeat("(", depth) + "SELECT a FROM t" + Repeat(")", depth) + " = 1";
}

std::string SelectListInBrackets(int depth) {
    return "SELECT a FROM t WHERE " + Repeat("(", depth) + "SELECT a" + Repeat(", a", 30) + " FROM t" +
           Repeat(")", depth) + " = 1";
}

std::string SumInBrackets(int depth) {
    return "SELECT a FROM t WHERE " + Repeat("(", depth) + "a" + Repeat(" + a", 50) + Repeat(")", depth) + " = 1";
}

std::string LongSumInBrackets(int terms) {
    return "SELECT a FROM t WHERE " + Repeat("(", 8) + "a" + Repeat(" + a", terms) + Repeat(")", 8) + " = 1";
}

// In a criteria cell LIKE is both the operator and a name, and an operand may be left out.
std::string Likes(int n) { return Repeat("LIKE ", n) + "a"; }

// A SQL Server or Oracle call is read both as a plain call and as one an OVER clause may follow; a CAST both as the
// cast and as a call of a function named CAST, whose argument list it leaves at AS.
std::string Calls(int depth) { return "SELECT " + Repeat("abs(", depth) + "a" + Repeat(")", depth) + " FROM t"; }

std::string CallsWithOver(int depth) {
    return "SELECT " + Repeat("f(", depth) + "a" + Repeat(") OVER (ORDER BY a)", depth) + " FROM t";
}

std::string Casts(int depth) {
    return "SELECT " + Repeat("CAST(", depth) + "a" + Repeat(" AS int)", depth) + " FROM t";
}

// PRIOR takes a whole expression, so each PRIOR of a run opens a level the comparison after the run closes.
std::string Priors(int n) { return "SELECT a FROM t CONNECT BY " + Repeat("PRIOR ", n) + "a = b"; }
// A Sybase IF expression nests in its THEN branch, whose condition is read both as a predicate and, up to its
// comparison, as an expression.
std::string IfExpressions(int depth) {
    return "SELECT " + Repeat("IF a > 0 THEN ", depth) + "1" + Repeat(" ELSE 0 ENDIF", depth) + " FROM t";
}

// An Informix select item in brackets around a sub-query is read at every level both as the sub-query and as an
// expression in brackets; the numbers of DATETIME values as the first of several value forms.
std::string SubQueryItemInBrackets(int depth) {
    return "SELECT " + Repeat("(", depth) + "SELECT 1 FROM t" + Repeat(")", depth) + " FROM t";
}

// A dotted name is read both as a column whose parts grow and as the name of a call. Between 200 and 400 parts the
// way points of a part step up once (from 4 to 10) and stay there, so the sizes compared lie past the step.
std::string DottedName(int parts) { return "SELECT a" + Repeat(".a", parts) + " FROM t"; }

std::string DatetimeList(int n) {
    return "SELECT a FROM t WHERE d IN (DATETIME (2008-12-25 10:30:15.5) YEAR TO FRACTION" +
           Repeat(", DATETIME (2008-12-25 10:30:15.5) YEAR TO FRACTION", n) + ")";
}

// Access join groups nest in brackets, each read both as a join group and as the bracket of a derived table up to
// the name inside them.
std::string JoinGroups(int depth) {
    return "SELECT * FROM " + Repeat("(", depth) + "a" + Repeat(" INNER JOIN b ON a.x = b.x)", depth);
}

std::string Ampersands(int n) { return "SELECT a" + Repeat(" & ' ' & a", n) + " FROM t"; }

// TRUE, FALSE and NO are each both a constant and a column named so; a chain of them must not multiply readings.
std::string TruthWords(int n) { return "SELECT a FROM t WHERE NO" + Repeat(" OR TRUE AND NOT FALSE", n / 2); }

std::string TruthConcatenation(int n) { return "SELECT TRUE" + Repeat(" & NO", n) + " FROM t"; }

std::string InList(int n) { return "SELECT a FROM t WHERE a IN (1" + Repeat(", 'x'", n) + ")"; }

struct GrowthCase {
    const char* Name;
    const TacDialect* Dialect;
    TacParseEntry Entry;
    bool FullCondition;
    std::string (*Text)(int n);
    int N;
};

// Almost every DB2 keyword may stand as a column name or an alias, so each item of a list of such names is read
// several ways until the comma after it.
std::string KeywordColumnsWithAliases(int n) {
    return "SELECT value v" + Repeat(", value v, date AS d, select from, current user", n) + " FROM t";
}

// Nested in ELSE: CASE is a name as well in DB2, but a name there leaves no WHEN to go on with.
std::string CaseNesting(int depth) {
    return "SELECT " + Repeat("CASE WHEN a = 1 THEN 1 ELSE ", depth) + "0" + Repeat(" END", depth) + " FROM t";
}

// Nested in THEN, alone or as an operand, and in a CASE whose operand is in brackets: a column CASE or a call of a
// function CASE there could go on with another WHEN of the CASE around it, to the end of the nesting.
std::string CaseInThen(int depth) {
    return "SELECT " + Repeat("CASE WHEN a = 1 THEN ", depth) + "0" + Repeat(" ELSE 0 END", depth) + " FROM t";
}

std::string CaseOperandInThen(int depth) {
    return "SELECT " + Repeat("CASE WHEN a = 1 THEN 1 + ", depth) + "0" + Repeat(" ELSE 0 END", depth) + " FROM t";
}

std::string BracketedOperandCaseInThen(int depth) {
    return "SELECT " + Repeat("CASE (a) WHEN 1 THEN ", depth) + "0" + Repeat(" ELSE 0 END", depth) + " FROM t";
}

std::string OrChain(int n) { return "SELECT a FROM t WHERE a = 1" + Repeat(" OR NOT b = 2", n); }

const GrowthCase kGrowthCases[] = {
    {"SubSelectInBrackets", &kSQL92Dialect, TacParseEntry::SelectStatement, true, SubSelectInBrackets, 20},
    {"SelectListInBrackets", &kSQL92Dialect, TacParseEntry::SelectStatement, true, SelectListInBrackets, 20},
    {"SumInBrackets", &kSQL92Dialect, TacParseEntry::SelectStatement, true, SumInBrackets, 20},
    {"LongSumInBrackets", &kSQL92Dialect, TacParseEntry::SelectStatement, true, LongSumInBrackets, 200},
    {"SQL2003SubSelectInBrackets", &kSQL2003Dialect, TacParseEntry::SelectStatement, true, SubSelectInBrackets, 20},
    {"SQL2003SumInBrackets", &kSQL2003Dialect, TacParseEntry::SelectStatement, true, SumInBrackets, 20},
    {"SQL2003LongSumInBrackets", &kSQL2003Dialect, TacParseEntry::SelectStatement, true, LongSumInBrackets, 200},
    {"LikeAsOperatorAndName", &kSQLiteDialect, TacParseEntry::SearchCondition, false, Likes, 200},
    {"MSSQLSubSelectInBrackets", &kMSSQLDialect, TacParseEntry::SelectStatement, true, SubSelectInBrackets, 20},
    {"MSSQLSumInBrackets", &kMSSQLDialect, TacParseEntry::SelectStatement, true, SumInBrackets, 20},
    {"MSSQLLongSumInBrackets", &kMSSQLDialect, TacParseEntry::SelectStatement, true, LongSumInBrackets, 200},
    {"MSSQLCalls", &kMSSQLDialect, TacParseEntry::SelectStatement, true, Calls, 40},
    {"MSSQLCallsWithOver", &kMSSQLDialect, TacParseEntry::SelectStatement, true, CallsWithOver, 40},
    {"MSSQLCasts", &kMSSQLDialect, TacParseEntry::SelectStatement, true, Casts, 40},
    {"OracleSubSelectInBrackets", &kOracleDialect, TacParseEntry::SelectStatement, true, SubSelectInBrackets, 20},
    {"OracleSumInBrackets", &kOracleDialect, TacParseEntry::SelectStatement, true, SumInBrackets, 20},
    {"OracleCalls", &kOracleDialect, TacParseEntry::SelectStatement, true, Calls, 40},
    {"OracleCallsWithOver", &kOracleDialect, TacParseEntry::SelectStatement, true, CallsWithOver, 40},
    {"OracleCasts", &kOracleDialect, TacParseEntry::SelectStatement, true, Casts, 40},
    {"OraclePriors", &kOracleDialect, TacParseEntry::SelectStatement, true, Priors, 40},
    {"SybaseSubSelectInBrackets", &kSybaseDialect, TacParseEntry::SelectStatement, true, SubSelectInBrackets, 20},
    {"SybaseSumInBrackets", &kSybaseDialect, TacParseEntry::SelectStatement, true, SumInBrackets, 20},
    {"SybaseLongSumInBrackets", &kSybaseDialect, TacParseEntry::SelectStatement, true, LongSumInBrackets, 200},
    {"SybaseCalls", &kSybaseDialect, TacParseEntry::SelectStatement, true, Calls, 40},
    {"SybaseCasts", &kSybaseDialect, TacParseEntry::SelectStatement, true, Casts, 40},
    {"SybaseIfExpressions", &kSybaseDialect, TacParseEntry::SelectStatement, true, IfExpressions, 40},
    {"InformixSubSelectInBrackets", &kInformixDialect, TacParseEntry::SelectStatement, true, SubSelectInBrackets, 20},
    {"InformixSumInBrackets", &kInformixDialect, TacParseEntry::SelectStatement, true, SumInBrackets, 20},
    {"InformixLongSumInBrackets", &kInformixDialect, TacParseEntry::SelectStatement, true, LongSumInBrackets, 200},
    {"InformixCalls", &kInformixDialect, TacParseEntry::SelectStatement, true, Calls, 40},
    {"InformixCasts", &kInformixDialect, TacParseEntry::SelectStatement, true, Casts, 40},
    {"InformixSubQueryItemInBrackets", &kInformixDialect, TacParseEntry::SelectStatement, true, SubQueryItemInBrackets,
     20},
    {"InformixDottedName", &kInformixDialect, TacParseEntry::SelectStatement, true, DottedName, 400},
    {"InformixDatetimeList", &kInformixDialect, TacParseEntry::SelectStatement, true, DatetimeList, 200},
    {"DB2SubSelectInBrackets", &kDB2Dialect, TacParseEntry::SelectStatement, true, SubSelectInBrackets, 20},
    {"DB2SumInBrackets", &kDB2Dialect, TacParseEntry::SelectStatement, true, SumInBrackets, 20},
    {"DB2LongSumInBrackets", &kDB2Dialect, TacParseEntry::SelectStatement, true, LongSumInBrackets, 200},
    {"DB2KeywordColumnsWithAliases", &kDB2Dialect, TacParseEntry::SelectStatement, true, KeywordColumnsWithAliases,
     100},
    // From about 55 levels of CASE on, the text holds more tokens that a production may begin with than the nesting
    // limit allows levels, and the engine takes one look ahead less (CloseUnfollowedBranches): the way points step up
    // once there, so the nestings compared lie past the step.
    {"DB2CaseNesting", &kDB2Dialect, TacParseEntry::SelectStatement, true, CaseNesting, 60},
    {"DB2CaseInThen", &kDB2Dialect, TacParseEntry::SelectStatement, true, CaseInThen, 60},
    {"DB2CaseOperandInThen", &kDB2Dialect, TacParseEntry::SelectStatement, true, CaseOperandInThen, 60},
    {"DB2BracketedOperandCaseInThen", &kDB2Dialect, TacParseEntry::SelectStatement, true, BracketedOperandCaseInThen,
     60},
    {"DB2OrChain", &kDB2Dialect, TacParseEntry::SelectStatement, true, OrChain, 200},
    {"DB2Calls", &kDB2Dialect, TacParseEntry::SelectStatement, true, Calls, 40},
    {"DB2Casts", &kDB2Dialect, TacParseEntry::SelectStatement, true, Casts, 40},
    {"AccessJoinGroups", &kAccessDialect, TacParseEntry::SelectStatement, true, JoinGroups, 20},
    {"AccessAmpersands", &kAccessDialect, TacParseEntry::SelectStatement, true, Ampersands, 200},
    {"AccessTruthWords", &kAccessDialect, TacParseEntry::SelectStatement, true, TruthWords, 500},
    {"AccessTruthConcatenation", &kAccessDialect, TacParseEntry::SelectStatement, true, TruthConcatenation, 500},
    {"AccessInList", &kAccessDialect, TacParseEntry::SelectStatement, true, InList, 200},
};

std::size_t WayPoints(const GrowthCase& c, int n) {
    std::unique_ptr<TacBaseScanner> scanner = c.Dialect->CreateScanner();
    scanner->Tokenize(Utf8ToUtf16(c.Text(n)));
    std::unique_ptr<TacBaseParser> parser = c.Dialect->CreateParser(*scanner);
    parser->FullCondition = c.FullCondition;
    EXPECT_TRUE(parser->Recognize(c.Entry)) << n;
    return parser->WayPointCount();
}

class RecognitionGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

// Doubling the depth or the length may at most double the way points the engine makes.
TEST_P(RecognitionGrowthTest, WorkGrowsLinearly) {
    const GrowthCase& c = GetParam();
    EXPECT_LE(WayPoints(c, 2 * c.N), 2 * WayPoints(c, c.N));
}

INSTANTIATE_TEST_SUITE_P(Shapes, RecognitionGrowthTest, ::testing::ValuesIn(kGrowthCases),
                         [](const auto& param) { return std::string(param.param.Name); });

class DeepBracketsTest : public ::testing::TestWithParam<const TacDialect*> {};

struct Work {
    std::size_t WayPoints = 0;
    std::size_t ProductionRuns = 0;
    bool operator==(const Work&) const = default;
};

void PrintTo(const Work& work, std::ostream* out) {
    *out << work.WayPoints << " way points, " << work.ProductionRuns << " production runs";
}

Work RecognitionWork(const TacDialect& dialect, const std::string& sql, int nestingLimit) {
    std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
    scanner->Tokenize(Utf8ToUtf16(sql));
    std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
    parser->Tuning.NestingLimit = nestingLimit;
    EXPECT_TRUE(parser->Recognize(TacParseEntry::SelectStatement));
    return {parser->WayPointCount(), parser->ProductionRuns()};
}

// 400 nested brackets open some 400 levels in a text of twice as many tokens as the limit has levels; the closing
// brackets open none. Where no level comes near the limit, the engine leaves out the same branches and skips the same
// levels as under a limit ten times as far: its work per level stays that of a shallow nesting.
TEST_P(DeepBracketsTest, WorkIsThatOfAFarNestingLimit) {
    const TacDialect& dialect = *GetParam();
    const int limit = TacParserTuning::kDefaultNestingLimit;
    const std::string sql = Brackets(400);
    EXPECT_EQ(RecognitionWork(dialect, sql, limit), RecognitionWork(dialect, sql, 10 * limit));
}

// From some 488 brackets on, the text holds more tokens a production may begin with than the limit leaves levels, and
// a branch after which the text lacks a token is left out only where the branch before it vouches for it: each level
// there costs the way points and production runs that a level before costs.
TEST_P(DeepBracketsTest, LevelsNextToTheNestingLimitCostWhatLevelsBeforeThemCost) {
    const TacDialect& dialect = *GetParam();
    const int limit = TacParserTuning::kDefaultNestingLimit;
    const Work works[] = {RecognitionWork(dialect, Brackets(480), limit),
                          RecognitionWork(dialect, Brackets(488), limit),
                          RecognitionWork(dialect, Brackets(496), limit)};
    EXPECT_EQ(works[2].WayPoints - works[1].WayPoints, works[1].WayPoints - works[0].WayPoints);
    EXPECT_EQ(works[2].ProductionRuns - works[1].ProductionRuns, works[1].ProductionRuns - works[0].ProductionRuns);
}

INSTANTIATE_TEST_SUITE_P(Registry, DeepBracketsTest, ::testing::ValuesIn(RegisteredDialects()),
                         [](const auto& param) { return std::string(param.param->Name()); });

} // namespace
} // namespace velmar::test
