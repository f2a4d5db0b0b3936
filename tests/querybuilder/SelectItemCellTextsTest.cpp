#include "ModelFixture.h"

#include "dialects/firebird/FirebirdSyntaxProvider.h"
#include "dialects/mssql/MSSQLSyntaxProvider.h"
#include "dialects/mysql/MySQLSyntaxProvider.h"
#include "dialects/postgresql/PGSQLSyntaxProvider.h"
#include "dialects/sqlite/SQLiteSyntaxProvider.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

constexpr char kCriterionUnreadable[] = "The criterion cannot be read as SQL: Unexpected token ";
constexpr char kExpressionUnreadable[] = "The expression cannot be read as SQL: Unexpected token ";

class CellTextsTest : public BuilderTest {
protected:
    TacSelectList& List() { return dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0)).SelectList(); }
    TacSelectItem& Row(int index) { return List().GetItem(index); }
    std::string Sql() { return Utf16ToUtf8(builder.QueryText()); }
};

// The cell keeps the text as typed, with the parser's reason.
void ExpectKeptUnread(const TacUnreadableCellText* cell, const std::u16string& typed, const char* message) {
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Utf16ToUtf8(cell->Text), Utf16ToUtf8(typed));
    EXPECT_TRUE(Utf16ToUtf8(cell->Message).starts_with(message)) << Utf16ToUtf8(cell->Message);
}

// A criterion typed into the criteria cell of a in "SELECT a FROM t WHERE a > 0": the condition the query then
// has, or null for a text holding SQL the dialect cannot read, which leaves the query and the cell's criterion
// as they were.
struct TypedCriterion {
    const char16_t* Typed;
    const char16_t* Where;
};

// Texts whose meaning is the same in every dialect.
const TypedCriterion kEveryDialect[] = {
    {u"abc", u"a = 'abc'"},
    {u"5", u"a = 5"},
    {u"1,5", u"a = '1,5'"},
    {u"'x y'", u"a = 'x y'"},
    {u"like x y", u"a Like 'x y'"},
    {u"> 'x'", u"a > 'x'"},
    {u"> it's", u"a > 'it''s'"},
    {u"= O'Brien", u"a = 'O''Brien'"},
    {u"null", u"a Is Null"},
    {u"A+", u"a = 'A+'"},
    {u"5 'M'", nullptr},
    {u"> 5 'M'", nullptr},
    {u"<> 'x' 5", nullptr},
    {u"like 'a%' 5", nullptr},
    {u"> 'it''s", nullptr},
    {u"> it 's", nullptr},
    {u"= \"x", nullptr},
    {u"= upper(", nullptr},
    {u"< (1 +", nullptr},
};

// A pattern that the dialect reads as no value becomes a LIKE pattern, quoted or not.
const std::vector<TypedCriterion> kPatterns = {
    {u"a%c", u"a Like 'a%c'"},
    {u"'a%c'", u"a Like 'a%c'"},
    {u" 'a%c' ", u"a Like 'a%c'"},
};

// Where % is the remainder, a%c is a value and a quoted pattern a string.
const std::vector<TypedCriterion> kRemainders = {
    {u"a%c", u"a = a % c"},
    {u"'a%c'", u"a = 'a%c'"},
};

std::vector<TypedCriterion> Joined(std::vector<TypedCriterion> first, const std::vector<TypedCriterion>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct DialectCriteria {
    const char* Name;
    std::function<std::unique_ptr<TacBaseSyntaxProvider>()> Make;
    // Beside the texts of every dialect.
    std::vector<TypedCriterion> Own;
};

void PrintTo(const DialectCriteria& dialect, std::ostream* out) { *out << dialect.Name; }

template <class Provider>
std::unique_ptr<TacBaseSyntaxProvider> Make() {
    return std::make_unique<Provider>();
}

const DialectCriteria kDialects[] = {
    {"PostgreSQL", Make<TacPGSQLSyntaxProvider>,
     Joined(kRemainders, {{u"~ 'x'", u"a ~ 'x'"}, {u"ilike 'x%'", u"a ILike 'x%'"}, {u"~ 'x' 'y'", nullptr}})},
    {"MySQL", Make<TacMYSQLSyntaxProvider>,
     Joined(kRemainders, {{u"regexp 'a'", u"a RegExp 'a'"}, {u"= `x", nullptr}})},
    {"SQLite", Make<TacSQLiteSyntaxProvider>,
     Joined(kRemainders, {{u"GLOB 'a*'", u"a GLOB 'a*'"}, {u"GLOB 'a*' 'b'", nullptr}})},
    {"Firebird", Make<TacFirebirdSyntaxProvider>, Joined(kPatterns, {{u"starting with 'a' 5", nullptr}})},
    {"SQLServer", Make<TacMSSQLSyntaxProvider>,
     Joined(kPatterns, {{u"= [user]", u"a = [user]"}, {u"= [user", nullptr}})},
};

class TypedCriteria : public CellTextsTest, public ::testing::WithParamInterface<DialectCriteria> {};

TEST_P(TypedCriteria, AreReadOrKeptInTheirCellWithoutChangingTheQuery) {
    const std::unique_ptr<TacBaseSyntaxProvider> provider = GetParam().Make();
    builder.SetSyntaxProvider(provider.get());
    std::vector<TypedCriterion> cases(std::begin(kEveryDialect), std::end(kEveryDialect));
    cases.insert(cases.end(), GetParam().Own.begin(), GetParam().Own.end());
    for (const TypedCriterion& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Typed));
        Load(u"SELECT a FROM t WHERE a > 0");
        const std::string before = Sql();
        Row(0).SetCriterionText(0, c.Typed);
        if (c.Where != nullptr) {
            EXPECT_EQ(Sql(), "Select a From t Where " + Utf16ToUtf8(c.Where));
            EXPECT_EQ(Row(0).UnreadableCriterion(0), nullptr);
            continue;
        }
        EXPECT_EQ(Sql(), before);
        EXPECT_EQ(updates.Count, 0);
        EXPECT_EQ(Utf16ToUtf8(Row(0).GetCriterionText(0)), "> 0");
        ExpectKeptUnread(Row(0).UnreadableCriterion(0), c.Typed, kCriterionUnreadable);
    }
    builder.SetSyntaxProvider(&sql92);
}

INSTANTIATE_TEST_SUITE_P(Dialects, TypedCriteria, ::testing::ValuesIn(kDialects),
                         [](const ::testing::TestParamInfo<DialectCriteria>& dialect) { return dialect.param.Name; });

TEST_F(CellTextsTest, AnUnreadableCriterionStaysUntilItsCellIsTypedOver) {
    Load(u"SELECT a, b FROM t");
    Row(1).SetCriterionText(2, u"> 5 'M'");
    EXPECT_EQ(Row(1).GetCriteriaCount(), 0);
    EXPECT_EQ(Row(1).GetCriteriaCellCount(), 3);
    EXPECT_EQ(Row(1).UnreadableCriterion(0), nullptr);
    ASSERT_NE(Row(1).UnreadableCriterion(2), nullptr);

    Row(1).SetCriterionText(0, u"> 1");
    EXPECT_NE(Row(1).UnreadableCriterion(2), nullptr) << "another cell's edit keeps it";
    Row(1).SetCriterionText(2, u"> 5");
    EXPECT_EQ(Row(1).UnreadableCriterion(2), nullptr);
    EXPECT_EQ(Sql(), "Select a, b From t Where b > 1 Or b > 5");

    Row(1).SetCriterionText(2, u"> 5 'M'");
    Row(1).SetCriterionText(2, u"");
    EXPECT_EQ(Row(1).UnreadableCriterion(2), nullptr);
    EXPECT_EQ(Row(1).GetCriteriaCellCount(), 1);
    EXPECT_EQ(Sql(), "Select a, b From t Where b > 1");
}

// An expression nothing reads leaves the row as it was: its expression, output, alias and aggregate.
TEST_F(CellTextsTest, AnUnreadableExpressionKeepsTheRowsExpression) {
    Load(u"SELECT Sum(a) AS s FROM t");
    const std::string before = Sql();
    for (const char16_t* typed : {u"a +", u"a b c", u"Sum(a"}) {
        SCOPED_TRACE(Utf16ToUtf8(typed));
        Row(0).EditExpression(typed);
        EXPECT_EQ(Sql(), before);
        EXPECT_EQ(updates.Count, 0);
        ExpectKeptUnread(Row(0).UnreadableExpression(), typed, kExpressionUnreadable);
    }
    Row(0).SetExpressionText(u"b");
    EXPECT_EQ(Row(0).UnreadableExpression(), nullptr);
    EXPECT_EQ(Sql(), "Select Sum(b) As s From t");

    Row(0).SetExpressionText(u"b +");
    Row(0).SetExpressionText(u"b");
    EXPECT_EQ(Row(0).UnreadableExpression(), nullptr) << "typing back the row's own text";
}

// Typed into the empty last row, or dropped there, an unreadable text adds no row.
TEST_F(CellTextsTest, AnUnreadableExpressionInTheEmptyLastRowAddsNoRow) {
    Load(u"SELECT a FROM t");
    List().AddExpression(u"a +");
    ASSERT_EQ(List().GetCount(), 2);
    EXPECT_TRUE(Row(1).IsEmpty());
    EXPECT_FALSE(Row(1).Output());
    ExpectKeptUnread(Row(1).UnreadableExpression(), u"a +", kExpressionUnreadable);
    EXPECT_EQ(Sql(), "Select a From t");

    Row(1).EditExpression(u"b");
    EXPECT_EQ(Row(1).UnreadableExpression(), nullptr);
    EXPECT_EQ(List().GetCount(), 3);
    EXPECT_EQ(Sql(), "Select a, b From t");
}

// A condition typed into a row that is not output joins each used criteria column as "= TRUE"; an unreadable
// text gives the row back none that the user took away.
TEST_F(CellTextsTest, AnUnreadableExpressionGivesAConditionRowNoCriteria) {
    Load(u"SELECT a FROM t WHERE a > 0");
    Row(1).EditExpression(u"b > 1");
    ASSERT_FALSE(Row(1).Output());
    ASSERT_NE(Row(1).GetCriterion(0), nullptr);
    Row(1).SetCriterionText(0, u"");
    const std::string before = Sql();
    Row(1).EditExpression(u"b >");
    EXPECT_EQ(Sql(), before);
    EXPECT_EQ(Row(1).GetCriterion(0), nullptr);
}

} // namespace
} // namespace velmar::test
