/*
 * Loads SQL statements into the query builder's select list rows, edits those rows as a user of
 * the grid would, and compares the SQL built back from them as text. The fixture supplies two
 * small tables, so a bare name comes back qualified, such as a as t.a. Two parameterized suites
 * cover whole statements and typed criteria, while the single tests follow one row state through
 * grouping, sorting, output, aliases and deletion. Rows are addressed by their current position,
 * so a move, insert or delete changes which row a later index means, and the steps of a test
 * cannot be reordered freely. The grid tests add a views object whose control can commit an edit
 * from inside its own refresh.
 */
#include "ModelFixture.h"

#include "querybuilder/Datasource.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/WideStrings.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubSelectStatement.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// The table t with the integer column a and the string columns b and c, and the table u with the integer
// column d.
class TablesProvider : public TacBaseMetadataProvider {
public:
    // The filter is ignored, so each call adds both tables. The column types matter to the
    // criterion tests: a typed 5 becomes t.a = 5 for the integer column but t.b = '5' for the
    // string column.
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter*,
                     const TSQLQualifiedName*) override {
        Add(context, container, u"t", {{u"a", ftInteger}, {u"b", ftString}, {u"c", ftWideString}});
        Add(context, container, u"u", {{u"d", ftInteger}});
    }
    void LoadRelations(TacBaseSQLContext&, TacMetadataContainer&, const TacMetadataFilter*,
                       const TSQLQualifiedName*) override {}

private:
    struct Column {
        const char16_t* Name;
        TFieldType Type;
    };
    static void Add(TacBaseSQLContext& context, TacMetadataContainer& container, const std::u16string& name,
                    const std::vector<Column>& columns) {
        auto table = std::make_unique<TacMetadataTable>(&container, context);
        table->SetName(TastTokenIdentifier::CreateWithCase(context, name, false).get());
        for (const Column& column : columns) table->GetFields().AddFieldByNameText(column.Name).FieldType = column.Type;
        // Ownership passes to the container here and the local pointer is null afterwards, so the
        // name and the fields have to be set before this step.
        container.AddObject(std::move(table));
    }
};

class SelectListTest : public BuilderTest {
protected:
    // The provider has to be set before the reload, since the reload is what fills the metadata
    // from it. The member metadata is already constructed when this body runs.
    SelectListTest() {
        builder.SetMetadataProvider(&metadata);
        builder.ReloadMetadata();
    }
    // The member metadata is destroyed as soon as this body ends, before the base class is torn
    // down, so the builder is detached from it first and is not left with a dangling pointer.
    ~SelectListTest() override { builder.SetMetadataProvider(nullptr); }

    // Looks up the first block of the query afresh on each call, so a test may call Load again
    // without holding a reference into the previous query. The cast to a reference throws
    // std::bad_cast if the first item is not a plain block.
    TacUnionSubQuery& Block() { return dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0)); }
    TacSelectList& List() { return Block().SelectList(); }
    // The index is the zero-based place in the grid at the time of the call. After
    // Row(0).MoveDown() or Row(0).Free(), Row(0) is a different item.
    TacSelectItem& Row(int index) { return List().GetItem(index); }
    TacDatasource& Datasource(int index) { return *Block().GetDatasources().at(static_cast<std::size_t>(index)); }
    std::u16string Sql() { return builder.QueryText(); }
    // The expression texts of the rows, the empty last one included.
    std::vector<std::u16string> Expressions() {
        std::vector<std::u16string> texts;
        for (int i = 0; i < List().GetCount(); ++i) texts.push_back(Row(i).GetExpressionText());
        return texts;
    }
    // Lists the sorted rows by sort precedence, not by grid position: ORDER BY b DESC, a over the
    // rows a, b, c gives t.b, t.a.
    std::vector<std::u16string> SortOrderTexts() {
        std::vector<std::u16string> texts;
        for (TacSelectItem* item : List().SortOrder()) texts.push_back(item->GetExpressionText());
        return texts;
    }

    TablesProvider metadata;
};

// Text is the statement to load and Built the exact text expected back, with its qualified names
// and keyword case.
struct TextCase {
    const char16_t* Text;
    const char16_t* Built;
};

// GoogleTest finds this overload through the namespace of the parameter type and shows the
// statement when a case fails. Without it the failure would show the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Text); }

class SelectListText : public SelectListTest, public ::testing::WithParamInterface<TextCase> {};

// Loaded into rows and built back; the built text is a fixed point of a second load and build.
TEST_P(SelectListText, LoadsIntoRowsAndBuildsBack) {
    Load(GetParam().Text);
    const std::u16string built = Sql();
    EXPECT_EQ(built, GetParam().Built);
    Load(built);
    EXPECT_EQ(Sql(), built);
}

// The expected texts pin down what the rows normalise and what they keep. An alias keeps its own
// form, so "a + 1 AS b" stays with As and "c d" stays without it. Brackets that And's precedence
// makes redundant disappear, as in (a = 1 AND b = 2) OR c = 3, while those around an Or below an
// And stay. NOT (a = 1 OR b = 2) is spread over the columns as Not t.a = 1 And Not t.b = 2.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SelectListText,
    ::testing::Values(
        TextCase{u"SELECT * FROM t", u"Select * From t"}, TextCase{u"SELECT *, a FROM t", u"Select *, t.a From t"},
        TextCase{u"SELECT t.*, x.* FROM t, u x", u"Select t.*, x.* From t, u x"},
        TextCase{u"SELECT a + 1 AS b, c d, 'text' FROM t", u"Select t.a + 1 As b, t.c d, 'text' From t"},
        TextCase{u"SELECT DISTINCT a FROM t", u"Select Distinct t.a From t"},
        TextCase{u"SELECT Count(*), Sum(DISTINCT a), Max(a) m FROM t",
                 u"Select Count(*), Sum(Distinct t.a), Max(t.a) m From t"},
        TextCase{u"SELECT Count(*) FROM t HAVING Count(*) > 1", u"Select Count(*) From t Having Count(*) > 1"},
        TextCase{u"SELECT a, Sum(b) FROM t GROUP BY a HAVING Sum(b) > 5",
                 u"Select t.a, Sum(t.b) From t Group By t.a Having Sum(t.b) > 5"},
        TextCase{u"SELECT a FROM t WHERE a = 1 AND (b = 2 OR b = 3)",
                 u"Select t.a From t Where t.a = 1 And (t.b = 2 Or t.b = 3)"},
        TextCase{u"SELECT a FROM t WHERE (a = 1 AND b = 2) OR c = 3",
                 u"Select t.a From t Where t.a = 1 And t.b = 2 Or t.c = 3"},
        TextCase{u"SELECT a FROM t WHERE a > 1 AND a < 5", u"Select t.a From t Where t.a > 1 And t.a < 5"},
        TextCase{u"SELECT a FROM t WHERE NOT (a = 1 OR b = 2)", u"Select t.a From t Where Not t.a = 1 And Not t.b = 2"},
        TextCase{u"SELECT a FROM t WHERE a IN (SELECT d FROM u)",
                 u"Select t.a From t Where t.a In (Select u.d From u)"},
        TextCase{u"SELECT a FROM t WHERE a IS NULL OR b LIKE 'x%'",
                 u"Select t.a From t Where t.a Is Null Or t.b Like 'x%'"},
        TextCase{u"SELECT a FROM t GROUP BY a, b", u"Select t.a From t Group By t.a, t.b"},
        TextCase{u"SELECT a, b FROM t ORDER BY b DESC, a", u"Select t.a, t.b From t Order By t.b Desc, t.a"},
        TextCase{u"SELECT a FROM t UNION SELECT d FROM u ORDER BY 1",
                 u"Select t.a From t UNION Select u.d From u Order By 1"},
        TextCase{u"SELECT 1", u"Select 1"}));

TEST_F(SelectListTest, LoadingDistributesTheClausesOntoRows) {
    Load(u"SELECT Count(*), Sum(a) FROM t WHERE a > 5 AND (b = 'x' OR b = 'y') AND a < 9 GROUP BY c "
         u"ORDER BY c DESC");
    // Count(*) and Sum(a) split into their aggregates and take HAVING criteria; c is grouped but not output; a
    // has two more rows for WHERE, since one row holds one criterion per column.
    EXPECT_EQ(Expressions(), (std::vector<std::u16string>{u"*", u"t.a", u"t.c", u"t.a", u"t.b", u"t.a", u""}));
    EXPECT_EQ(Row(0).GetAggregateText(), u"Count");
    EXPECT_EQ(Row(0).ConditionsType(), TacSelectItem::ctHaving);
    EXPECT_EQ(Row(1).GetAggregateText(), u"Sum");
    EXPECT_TRUE(Row(2).Grouping());
    EXPECT_FALSE(Row(2).Output());
    EXPECT_EQ(Row(2).GetSortTypeText(), u"Descending");
    // The sort order text is a position counted from 1 among the sorted rows, not the row's index,
    // which is 2 here.
    EXPECT_EQ(Row(2).GetSortOrderText(), u"1");
    EXPECT_EQ(Row(3).GetCriterionText(0), u"> 5");
    EXPECT_EQ(Row(3).ConditionsType(), TacSelectItem::ctWhere);
    EXPECT_FALSE(Row(3).Output());
    // Alternatives for one column share a single cell, so both values of b sit in criteria column
    // 0 beside > 5 and < 9. Since a criteria column is joined by And, the cell is written in
    // brackets when the SQL is built.
    EXPECT_EQ(Row(4).GetCriterionText(0), u"= 'x' Or = 'y'");
    EXPECT_EQ(Row(5).GetCriterionText(0), u"< 9");
    EXPECT_EQ(Sql(), u"Select Count(*), Sum(t.a) From t Where t.a > 5 And (t.b = 'x' Or t.b = 'y') And t.a < 9 "
                     u"Group By t.c Order By t.c Desc");
}

TEST_F(SelectListTest, AnAggregateInAWhereCriterionStaysTheRowsExpression) {
    // MAX belongs to the sub-select inside the criterion, so the row of t.a must not take it as
    // its own aggregate.
    Load(u"SELECT a FROM t WHERE a > (SELECT MAX(d) FROM u)");
    EXPECT_EQ(Row(0).GetAggregateText(), u"");
    Load(u"SELECT MAX(a), MAX(a, b) FROM t");
    EXPECT_EQ(Row(0).GetExpressionText(), u"t.a");
    // A call is split into aggregate and expression when it has one plain argument, as MAX(a)
    // does. With two arguments the call stays whole as the expression and the row has no
    // aggregate, so nothing is lost when it is built back.
    EXPECT_EQ(Row(1).GetExpressionText(), u"Max(t.a, t.b)");
    EXPECT_EQ(Row(1).Aggregate(), nullptr);
}

// Row picks one of the three rows that the test loads, Typed is the cell text, and Where is the
// expected text after the Where keyword.
struct CriterionCase {
    int Row;
    const char16_t* Typed;
    const char16_t* Where;
};

void PrintTo(const CriterionCase& c, std::ostream* out) { *out << c.Row << ": " << Utf16ToUtf8(c.Typed); }

class CriterionText : public SelectListTest, public ::testing::WithParamInterface<CriterionCase> {};

// Typed into the "Criteria" cell of the row of t.a (integer), t.b (string) or t.a + 1 (no field).
TEST_P(CriterionText, BecomesTheRowsCriterion) {
    // The table u is in the From clause so that a bare d typed as a criterion can resolve to u.d.
    Load(u"SELECT a, b, a + 1 FROM t, u");
    Row(GetParam().Row).SetCriterionText(0, GetParam().Typed);
    EXPECT_EQ(Sql(), std::u16string(u"Select t.a, t.b, t.a + 1 From t, u Where ") + GetParam().Where);
}

// The cases show how a typed text is read. Text without an operator means equality, or Like when
// it holds a % sign, and a comparison with null becomes Is Null or Is Not Null. A text that is
// neither a number nor an expression becomes a string literal even for an integer column, so 1,5
// gives t.a = '1,5' while 1.5 stays a number. A quote inside such a text is doubled, as in > it's.
INSTANTIATE_TEST_SUITE_P(
    Texts, CriterionText,
    ::testing::Values(CriterionCase{0, u"5", u"t.a = 5"}, CriterionCase{1, u"5", u"t.b = '5'"},
                      CriterionCase{2, u" 5 ", u"t.a + 1 = 5"}, CriterionCase{0, u"1,5", u"t.a = '1,5'"},
                      CriterionCase{0, u"1.5", u"t.a = 1.5"}, CriterionCase{1, u"abc", u"t.b = 'abc'"},
                      // The last datasource with a field of that name wins.
                      CriterionCase{0, u"d", u"t.a = u.d"}, CriterionCase{1, u"a%c", u"t.b Like 'a%c'"},
                      CriterionCase{1, u"'a%c'", u"t.b Like 'a%c'"}, CriterionCase{0, u"null", u"t.a Is Null"},
                      CriterionCase{0, u"= Null", u"t.a Is Null"}, CriterionCase{0, u"!= Null", u"t.a Is Not Null"},
                      CriterionCase{0, u"not null", u"t.a Is Not Null"}, CriterionCase{0, u"> 5", u"t.a > 5"},
                      CriterionCase{0, u"In (1, 2)", u"t.a In (1, 2)"},
                      CriterionCase{0, u"Between 1 And 5", u"t.a Between 1 And 5"},
                      // A complete comparison is what the row's value equals.
                      CriterionCase{0, u"a = d", u"t.a = (t.a = u.d)"}, CriterionCase{0, u"a Is Null", u"t.a Is Null"},
                      CriterionCase{1, u"like x y", u"t.b Like 'x y'"}, CriterionCase{1, u"> it's", u"t.b > 'it''s'"},
                      CriterionCase{1, u" 'a%c' ", u"t.b Like 'a%c'"}, CriterionCase{1, u" 'abc' ", u"t.b = 'abc'"},
                      CriterionCase{1, u"A+", u"t.b = 'A+'"}));

TEST_F(SelectListTest, ACriterionAddedToAnOrCellIsAConjunct) {
    Load(u"SELECT a FROM t WHERE a = 1 AND (b = 2 OR b = 3)");
    TastNodeHandle criterion = builder.SQLContext().ParseCondition(u"< 9", false, false);
    Row(1).AddLoadedCriterion(0, NodeCast<TSQLExpressionItem>(std::move(criterion)));
    // The existing alternatives must stay in brackets. Written as t.b = 2 Or t.b = 3 And t.b < 9,
    // the new limit would bind to the second alternative alone.
    EXPECT_EQ(Sql(), u"Select t.a From t Where t.a = 1 And (t.b = 2 Or t.b = 3) And t.b < 9");
}

TEST_F(SelectListTest, CriteriaOfAColumnAreJoinedByAndAndColumnsByOr) {
    Load(u"SELECT a, b FROM t");
    Row(0).SetCriterionText(0, u"> 1");
    Row(1).SetCriterionText(0, u"x");
    Row(0).SetCriterionText(1, u"< 0");
    EXPECT_EQ(Row(0).GetCriteriaCount(), 2);
    // Criteria column 0 holds > 1 for a and = 'x' for b, and column 1 holds < 0 for a. Each column
    // forms one And group, the groups are joined by Or, and the empty cell of b in column 1 adds
    // nothing.
    EXPECT_EQ(Sql(), u"Select t.a, t.b From t Where t.a > 1 And t.b = 'x' Or t.a < 0");
    // Clearing the last used column trims the criteria of the row.
    Row(0).SetCriterionText(1, u"");
    EXPECT_EQ(Row(0).GetCriteriaCount(), 1);
    // The count for the whole list shrinks along with the row's, because the row of b never used
    // column 1.
    EXPECT_EQ(List().GetCriteriaColumnCount(), 1);
    EXPECT_EQ(Sql(), u"Select t.a, t.b From t Where t.a > 1 And t.b = 'x'");
}

TEST_F(SelectListTest, TypingIntoTheEmptyLastRowAddsAnOutputRowAndANewEmptyRow) {
    Load(u"SELECT a FROM t");
    // One loaded item gives two rows, since the list ends in an empty row that waits for input.
    ASSERT_EQ(List().GetCount(), 2);
    Row(1).EditExpression(u"b");
    EXPECT_TRUE(Row(1).Output());
    EXPECT_EQ(List().GetCount(), 3);
    EXPECT_EQ(Sql(), u"Select t.a, t.b From t");
    // A condition typed into a non-output row joins the criteria columns in use as a filter.
    Row(0).SetCriterionText(0, u"> 1");
    Row(2).EditExpression(u"b > c");
    EXPECT_FALSE(Row(2).Output());
    EXPECT_EQ(Sql(), u"Select t.a, t.b From t Where t.a > 1 And t.b > t.c");
    // A name already in the result gets an alias.
    Row(3).EditExpression(u"a");
    // The column a is already selected by the first row, so the new one gets the name with the
    // first free number appended.
    EXPECT_EQ(Row(3).GetAliasText(), u"a1");
}

TEST_F(SelectListTest, GroupingAndAggregatesMoveCriteriaToHaving) {
    Load(u"SELECT a, b FROM t");
    Row(0).SetGrouping(true);
    // The first grouping groups every other output row without aggregate.
    EXPECT_TRUE(Row(1).Grouping());
    Row(1).SetCriterionText(0, u"x");
    EXPECT_EQ(Sql(), u"Select t.a, t.b From t Group By t.a, t.b Having t.b = 'x'");
    Row(1).SetGroupingTypeText(u"Where");
    // A row that filters before grouping can be neither grouped nor selected, so t.b leaves both
    // the select list and the Group By clause and survives as a Where condition.
    EXPECT_EQ(Sql(), u"Select t.a From t Where t.b = 'x' Group By t.a");

    Load(u"SELECT a, b FROM t");
    // The text is matched without regard to letter case and reads back in its standard spelling.
    // Setting an aggregate on b also makes the plain output row a grouped, which is where Group By
    // t.a comes from in the SQL below.
    Row(1).EditAggregate(u"sum distinct");
    EXPECT_EQ(Row(1).GetAggregateText(), u"Sum Distinct");
    Row(1).SetCriterionText(0, u"> 5");
    EXPECT_EQ(Sql(), u"Select t.a, Sum(Distinct t.b) From t Group By t.a Having Sum(Distinct t.b) > 5");
    Row(1).SetAggregateText(u"Sum All");
    // All is the default of an aggregate in SQL, so Sum All and Sum mean the same and the shorter
    // form is what the row reports.
    EXPECT_EQ(Row(1).GetAggregateText(), u"Sum");
    Row(1).SetAggregateText(u"");
    EXPECT_EQ(Row(1).ConditionsType(), TacSelectItem::ctWhere);
}

TEST_F(SelectListTest, AnExpressionTurnedIntoAConditionLeavesTheOutputAndTheSortOrder) {
    Load(u"SELECT a AS x, b FROM t WHERE a > 0 ORDER BY a, b");
    Row(0).SetExpressionText(u"a > 1");
    EXPECT_FALSE(Row(0).Output());
    EXPECT_EQ(Row(0).Alias(), nullptr);
    EXPECT_EQ(Row(0).SortType(), TacSelectItem::stNone);
    // Row 0 was first in the sort order. Its entry has to go with the sort type, which leaves t.b
    // as the sole key.
    EXPECT_EQ(SortOrderTexts(), (std::vector<std::u16string>{u"t.b"}));
    EXPECT_EQ(Row(0).GetCriterionText(0), u"> 0");
    // The condition is bracketed where the criterion completes it.
    EXPECT_EQ(Sql(), u"Select t.b From t Where (t.a > 1) > 0 Order By t.b");
}

TEST_F(SelectListTest, GroupByNamesAGroupedRowOfItsOwnForAColumnThatIsNotOutput) {
    Load(u"SELECT a FROM t GROUP BY a, b");
    EXPECT_EQ(Expressions(), (std::vector<std::u16string>{u"t.a", u"t.b", u""}));
    EXPECT_TRUE(Row(0).Grouping());
    EXPECT_TRUE(Row(1).Grouping());
    EXPECT_FALSE(Row(1).Output());
    EXPECT_EQ(Row(1).GetGroupingTypeText(), u"Group By");
    // Ungrouping a row while others stay grouped takes it out of the result.
    Row(1).EditOutput(true);
    Row(1).SetGroupingTypeText(u"Having");
    EXPECT_FALSE(Row(1).Output());
    EXPECT_EQ(Row(1).GetGroupingTypeText(), u"Having");
    Row(1).SetCriterionText(0, u"x");
    // In Having mode a row that is not output contributes its criterion alone, so t.b appears in
    // neither the select list nor the Group By clause.
    EXPECT_EQ(Sql(), u"Select t.a From t Group By t.a Having t.b = 'x'");
}

TEST_F(SelectListTest, StarTakesOnlyTheStarAggregates) {
    Load(u"SELECT * FROM t");
    Row(0).EditExpression(u"*");
    // An aggregate that cannot take a star is ignored without an exception, and the row keeps
    // having none. The next call shows that the row still accepts Count.
    Row(0).SetAggregateText(u"sum");
    EXPECT_EQ(Row(0).Aggregate(), nullptr);
    Row(0).SetAggregateText(u"count");
    EXPECT_EQ(Sql(), u"Select Count(*) From t");
}

TEST_F(SelectListTest, TheAggregatePickListsFollowTheRowsExpression) {
    Load(u"SELECT *, a FROM t");
    const auto lines = [](const TacWideStrings& strings) {
        std::vector<std::u16string> list;
        for (int i = 0; i < strings.GetCount(); ++i) list.push_back(strings.Get(i));
        return list;
    };
    TacWideStrings strings;
    Row(0).GetAggregatePickList(strings);
    // The empty first line is the choice that clears the aggregate. The star is offered Count
    // without its Distinct form.
    EXPECT_EQ(lines(strings), (std::vector<std::u16string>{u"", u"Count"}));
    // The same strings object is filled again, and the exact comparison below requires each call
    // to replace the earlier lines instead of appending to them.
    Row(0).GetGroupingTypePickList(strings);
    EXPECT_EQ(lines(strings), (std::vector<std::u16string>{u"Group By", u"Count"}));
    Row(1).GetGroupingTypePickList(strings);
    EXPECT_EQ(lines(strings), (std::vector<std::u16string>{u"Where", u"Group By", u"Having", u"Avg", u"Avg Distinct",
                                                           u"Count", u"Count Distinct", u"Max", u"Max Distinct", u"Min",
                                                           u"Min Distinct", u"Sum", u"Sum Distinct"}));
}

TEST_F(SelectListTest, SortTextsKeepTheSortOrderWithoutGaps) {
    Load(u"SELECT a, b, c FROM t ORDER BY b DESC, a");
    EXPECT_EQ(SortOrderTexts(), (std::vector<std::u16string>{u"t.b", u"t.a"}));
    // Moving rows in the grid leaves the sort order.
    Row(0).MoveDown();
    EXPECT_EQ(Sql(), u"Select t.b, t.a, t.c From t Order By t.b Desc, t.a");
    // A newly sorted row joins at the end of the order. With b and a already sorted, c becomes the
    // third key.
    Row(2).SetSortTypeText(u"desc");
    EXPECT_EQ(Row(2).GetSortOrderText(), u"3");
    // Positions count from 1, so 0 is taken as the first place and the order changes from b, a, c
    // to c, b, a.
    Row(2).SetSortOrderText(u"0");
    EXPECT_EQ(Sql(), u"Select t.b, t.a, t.c From t Order By t.c Desc, t.b Desc, t.a");
    // A position past the end is limited to the number of sorted rows, so 99 reads back as 3 and
    // the order is b, a, c again.
    Row(2).SetSortOrderText(u"99");
    EXPECT_EQ(Row(2).GetSortOrderText(), u"3");
    Row(0).SetSortTypeText(u"");
    // Removing b from the order closes the gap: a moves from position 2 to 1, and c from 3 to 2.
    EXPECT_EQ(Row(1).GetSortOrderText(), u"1");
    EXPECT_EQ(Sql(), u"Select t.b, t.a, t.c From t Order By t.a, t.c Desc");
    // A text that is no number only makes an unsorted row ascending.
    Row(0).SetSortOrderText(u"x");
    EXPECT_EQ(Sql(), u"Select t.b, t.a, t.c From t Order By t.a, t.c Desc, t.b");
}

TEST_F(SelectListTest, ADeletedRowLeavesNoSortEntry) {
    Load(u"SELECT a, b FROM t ORDER BY a, b");
    // Freeing a row takes it out of the list and shifts the later ones up, so the second
    // Row(0).Free() below deletes the row of b.
    Row(0).Free();
    EXPECT_EQ(SortOrderTexts(), (std::vector<std::u16string>{u"t.b"}));
    EXPECT_EQ(Sql(), u"Select t.b From t Order By t.b");
    Row(0).Free();
    EXPECT_EQ(List().GetCount(), 1);
    EXPECT_TRUE(List().SortOrder().empty());
    // With the empty row alone left there is nothing to output, and the select list is written as
    // a star so that the statement stays valid.
    EXPECT_EQ(Sql(), u"Select * From t");
}

TEST_F(SelectListTest, RemovingADatasourceRemovesItsRowsAndTheirSortEntries) {
    Load(u"SELECT t.a, u.d, t.b FROM t, u WHERE u.d > 1 OR t.a = 2 ORDER BY u.d, t.a");
    Datasource(1).DeleteClick();
    EXPECT_EQ(SortOrderTexts(), (std::vector<std::u16string>{u"t.a"}));
    // The condition on u.d was the whole of criteria column 0. Once its row is gone that column is
    // empty and is skipped, so no stray Or remains before t.a = 2.
    EXPECT_EQ(Sql(), u"Select t.a, t.b From t Where t.a = 2 Order By t.a");
}

TEST_F(SelectListTest, ARowWhoseCriterionAloneUsesARemovedDatasourceKeepsItsOtherCriteria) {
    Load(u"SELECT t.a FROM t, u WHERE t.a = u.d OR t.a = 1");
    Datasource(1).DeleteClick();
    // The removed criterion leaves a null cell instead of pulling the next one forward, so = 1 is
    // still found in column 1. Shifting it would break its And group with criteria of other rows
    // in the same column.
    EXPECT_EQ(Row(0).GetCriterion(0), nullptr);
    EXPECT_EQ(Row(0).GetCriterionText(1), u"= 1");
    EXPECT_EQ(Sql(), u"Select t.a From t Where t.a = 1");
}

TEST_F(SelectListTest, CheckedFieldsFollowTheOutputRows) {
    Load(u"SELECT * FROM t");
    TacDatasource& table = Datasource(0);
    table.CheckAll();
    EXPECT_EQ(Sql(), u"Select t.a, t.b, t.c From t");
    EXPECT_EQ(table.CheckedFields().size(), 3u);

    // A field row that holds criteria stays as a non-output row when its field is unchecked.
    Row(1).SetCriterionText(0, u"x");
    table.UncheckAll();
    EXPECT_TRUE(table.CheckedFields().empty());
    EXPECT_EQ(Expressions(), (std::vector<std::u16string>{u"t.b", u""}));
    EXPECT_EQ(Sql(), u"Select * From t Where t.b = 'x'");

    const TSQLQualifiedName& a = table.GetFields()->GetItem(0).Name();
    // The field is named by a pointer to its qualified name. A null pointer, as in the next call,
    // stands for all fields of the datasource and gives t.*.
    List().AddField(table, &a).EditOutput(true);
    List().AddField(table, nullptr).EditOutput(true);
    EXPECT_EQ(Sql(), u"Select t.a, t.* From t Where t.b = 'x'");
    // The null entry stands for t.* and comes first, even though its row was added after the row
    // of t.a.
    EXPECT_EQ(table.CheckedFields(), (std::vector<TacMetadataField*>{nullptr, &table.GetFields()->GetItem(0)}));
    List().RemoveField(table, &a);
    EXPECT_EQ(Sql(), u"Select t.* From t Where t.b = 'x'");
    EXPECT_EQ(table.CheckedFields(), (std::vector<TacMetadataField*>{nullptr}));
}

// A datasource finds its fields among the rows bound to it: a row typed over to another datasource's column, rows
// moved and a row deleted each leave every datasource's checked fields right.
TEST_F(SelectListTest, CheckedFieldsFollowRowsRetypedMovedAndDeleted) {
    Load(u"SELECT t.a, t.b FROM t, u");
    // Returns the names of the checked fields of one datasource, with a star for the null entry
    // that means all fields.
    const auto checked = [&](int datasource) {
        std::vector<std::u16string> names;
        for (const TacMetadataField* field : Datasource(datasource).CheckedFields())
            names.push_back(field != nullptr ? field->GetNameStr() : u"*");
        return names;
    };
    EXPECT_EQ(checked(0), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_TRUE(checked(1).empty());

    Row(0).EditExpression(u"u.d");
    EXPECT_EQ(checked(0), (std::vector<std::u16string>{u"b"}));
    EXPECT_EQ(checked(1), (std::vector<std::u16string>{u"d"}));

    // Of two rows of one field, the first decides whether the field is checked.
    Row(1).EditExpression(u"u.d");
    Row(1).SetOutput(false);
    EXPECT_EQ(Sql(), u"Select u.d From t, u");
    // Both rows now hold u.d. Row 0 is output and comes first, so d counts as checked although row
    // 1 is not output.
    EXPECT_EQ(checked(1), (std::vector<std::u16string>{u"d"}));
    Row(0).MoveDown();
    EXPECT_EQ(Sql(), u"Select u.d From t, u");
    // The row that is not output is now the first of the two. The field therefore reads as
    // unchecked even though the other row still selects it, as the unchanged SQL shows.
    EXPECT_TRUE(checked(1).empty());

    Row(0).Free();
    // Deleting the first row leaves the output row as the only one of d, so the field is checked
    // again.
    EXPECT_EQ(checked(1), (std::vector<std::u16string>{u"d"}));
    EXPECT_TRUE(checked(0).empty());
}

TEST_F(SelectListTest, AFieldAddedToAGroupedQueryIsGrouped) {
    Load(u"SELECT a FROM t GROUP BY a");
    // Item 1 of the fields is b. Selecting it ungrouped beside the grouped a would give an invalid
    // statement, so turning on its output also groups it.
    List().AddField(Datasource(0), &Datasource(0).GetFields()->GetItem(1).Name()).SetOutput(true);
    EXPECT_EQ(Sql(), u"Select t.a, t.b From t Group By t.a, t.b");
}

TEST_F(SelectListTest, ARowThatCannotBeOutputRaisesAndChangesNothing) {
    Load(u"SELECT a FROM t WHERE a = 1 OR b = 2");
    const std::u16string text = Sql();
    // A condition typed into the empty row filters every criteria column in use.
    Row(2).EditExpression(u"a > b");
    const std::u16string filtered = Sql();
    // There are two alternatives, a = 1 in column 0 and b = 2 in column 1, so the new condition is
    // repeated in both. Placed in one column it would let rows through by way of the other
    // alternative.
    EXPECT_EQ(filtered, u"Select t.a From t Where t.a = 1 And t.a > t.b Or t.b = 2 And t.a > t.b");
    const int rows = List().GetCount();
    // A condition cannot be output here. The checks that follow cover the output flag, the row
    // count and the SQL, so a change made before the exception would be noticed.
    EXPECT_THROW(Row(2).SetOutput(true), Exception);
    EXPECT_FALSE(Row(2).Output());
    EXPECT_EQ(List().GetCount(), rows);
    EXPECT_EQ(Sql(), filtered);
    Row(2).Free();
    EXPECT_EQ(Sql(), text);
}

TEST_F(SelectListTest, AConditionInTheSelectListIsRefusedWhenTheDialectCannotSelectIt) {
    Load(u"SELECT a, b FROM t");
    TastPtr<TSQLSelectStatement> statement = builder.ParseQueryText(u"SELECT a, b FROM t");
    auto& block = dynamic_cast<TSQLSubQuerySelectExpression&>(*statement->GetItem(0));
    auto& second = dynamic_cast<TSQLSelectItemExpression&>(*block.SelectItems->GetItem(1));
    TastNodeHandle condition = builder.SQLContext().ParseCondition(u"a > 1", true, false);
    // The tree is altered by hand after parsing, which puts a condition among the select items
    // without relying on the parser to accept one there.
    second.Expression.Reset(NodeCast<TSQLExpressionItem>(std::move(condition)));
    try {
        List().LoadSelectItems(block.SelectItems.Release());
        // Reached only when the load accepts the condition. By default FAIL records the failure
        // and returns from the test body, so it does not end up in the handler below, which checks
        // the message text.
        FAIL() << "loaded";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "This expression is not selectable");
    }
}

TEST_F(SelectListTest, AnExpressionTextWithoutSyntaxProviderRaisesAndChangesNothing) {
    Load(u"SELECT a FROM t");
    builder.SetSyntaxProvider(nullptr);
    EXPECT_THROW(Row(0).SetExpressionText(u"b"), Exception);
    // Reading the expression works without a syntax provider, while setting one needs it to parse
    // the text. The failed call must leave the old expression and the output flag in place.
    EXPECT_EQ(Row(0).GetExpressionText(), u"t.a");
    EXPECT_TRUE(Row(0).Output());
    builder.SetSyntaxProvider(&sql92);
    EXPECT_EQ(Sql(), u"Select t.a From t");
}

// A grid that may commit an edit while it refreshes, as happens when the refresh takes the focus from an open
// in-place editor.
class TestGrid : public TControl, public IacControl, public IacSelectListControl {
public:
    // Keeps a reference to the function instead of a copy, so a test can assign the edit after the
    // grid has been created. The function's owner must therefore outlive the grid.
    explicit TestGrid(std::function<void()>& commit) : commit_(commit) {}
    int GetCurrentRow() const override { return CurrentRow; }
    void SetCurrentRow(int row) override { CurrentRow = row; }
    int GetCurrentColumn() const override { return 0; }
    void SetCurrentColumn(int) override {}
    int CurrentRow = 0;
    void SetVisible(bool) override {}
    void RemoveFromParent() override {}
    void MarkDestroying() override {}
    void UpdateControl(TacQueryBuilderControlOwner&) override {
        ++Refreshes;
        if (!commit_) return;
        // The edit is moved out and the shared function cleared before the call, because the edit
        // may cause another refresh that enters this method again. Without that the same edit
        // would be committed repeatedly. The explicit null is needed since a moved-from
        // std::function has an unspecified state.
        std::function<void()> commit = std::move(commit_);
        commit_ = nullptr;
        commit();
    }
    int Refreshes = 0;

private:
    std::function<void()>& commit_;
};

class GridViews : public IacQueryBuilderViews {
public:
    // Creates a control for the select list and returns null for the other objects. The raw
    // pointer is taken before ownership leaves with the return value.
    std::unique_ptr<TControl> CreateControl(TacQueryBuilderControlOwner& object, int) override {
        if (dynamic_cast<TacSelectList*>(&object) == nullptr) return nullptr;
        auto grid = std::make_unique<TestGrid>(Commit);
        Grid = grid.get();
        return grid;
    }
    void MessagesPosted() override {}
    std::function<void()> Commit;
    // Does not own the grid, which belongs to whoever received it from CreateControl, so it is
    // valid only as long as that control lives.
    TestGrid* Grid = nullptr;
};

// A select list shown in its grid.
class SelectListGridTest : public SelectListTest {
protected:
    // The views have to be set first, because creating the controls asks them for the grid.
    SelectListGridTest() {
        builder.SetViews(&views);
        builder.CreateControls();
    }
    // The member views is destroyed right after this body, so the builder must stop pointing to it
    // beforehand.
    ~SelectListGridTest() override { builder.SetViews(nullptr); }

    GridViews views;
};

// The edit is applied when the refresh is over instead of being lost.
TEST_F(SelectListGridTest, AnEditCommittedDuringARefreshIsAppliedWhenItEnds) {
    Load(u"SELECT a, b FROM t");
    ASSERT_NE(views.Grid, nullptr);
    // Assigned after Load, so it waits for the refresh caused by the edit of row 0 below. That
    // refresh runs the function, which changes row 1 while the list still reports that it is
    // updating.
    views.Commit = [&] {
        EXPECT_TRUE(List().Updating());
        Row(1).SetCriterionText(0, u"x");
    };
    Row(0).SetCriterionText(0, u"> 1");
    EXPECT_FALSE(List().Updating());
    EXPECT_EQ(Sql(), u"Select t.a, t.b From t Where t.a > 1 And t.b = 'x'");
    // One refresh commits the edit and at least one more has to follow, so that the grid shows the
    // criterion applied afterwards.
    EXPECT_GE(views.Grid->Refreshes, 2);
}

// An unreadable text committed during a refresh stays in its cell once the refresh is over, and the grid is
// shown anew for it though the query did not change.
TEST_F(SelectListGridTest, AnUnreadableEditCommittedDuringARefreshIsShownWhenItEnds) {
    Load(u"SELECT a, b FROM t");
    ASSERT_NE(views.Grid, nullptr);
    views.Commit = [&] { Row(1).SetCriterionText(0, u"> 5 'M'"); };
    Row(0).SetCriterionText(0, u"> 1");
    // The unreadable text is kept with its cell and stays out of the built SQL, which holds only
    // the criterion of row 0.
    EXPECT_EQ(Sql(), u"Select t.a, t.b From t Where t.a > 1");
    ASSERT_NE(Row(1).UnreadableCriterion(0), nullptr);

    const int refreshes = views.Grid->Refreshes;
    const int sqlUpdates = updates.Count;
    // An incomplete expression cannot be read either. It needs exactly one more refresh so that
    // the grid shows the typed text, but no SQL update, since the query is the same.
    Row(1).SetExpressionText(u"b +");
    EXPECT_EQ(views.Grid->Refreshes, refreshes + 1);
    EXPECT_EQ(updates.Count, sqlUpdates);
}

TEST_F(SelectListGridTest, TheGridsCurrentRowFollowsAMovedRow) {
    Load(u"SELECT a, b, c FROM t");
    ASSERT_NE(views.Grid, nullptr);
    views.Grid->CurrentRow = 1;
    Row(1).MoveUp();
    EXPECT_EQ(views.Grid->CurrentRow, 0);
    Row(0).MoveDown();
    Row(1).MoveDown();
    // The current row started at 1 on b. It followed b to 0 and then through 1 to 2, matching the
    // order a, c, b.
    EXPECT_EQ(views.Grid->CurrentRow, 2);
    EXPECT_EQ(Sql(), u"Select t.a, t.c, t.b From t");
    // A row that is not the current one moves without it.
    Row(0).MoveDown();
    EXPECT_EQ(views.Grid->CurrentRow, 2);
}

std::vector<std::u16string> Captions(const TacPopupMenu& menu) {
    std::vector<std::u16string> captions;
    for (int i = 0; i < menu.GetCount(); ++i) captions.push_back(menu.GetItem(i).Caption);
    return captions;
}

std::vector<bool> EnabledItems(const TacPopupMenu& menu) {
    std::vector<bool> enabled;
    for (int i = 0; i < menu.GetCount(); ++i) enabled.push_back(menu.GetItem(i).Enabled);
    return enabled;
}

TEST_F(SelectListTest, TheRowMenuOffersWhatTheRowsPlaceAllows) {
    Load(u"SELECT a, b FROM t");
    TacQueryBuilderControlOwner* validated = nullptr;
    builder.OnValidatePopupMenu = [&](TacQueryBuilder&, TacQueryBuilderControlOwner& owner, TControl*, TacPopupMenu&) {
        validated = &owner;
    };
    // The flags stand in menu order: Move Up, Move Down, the separator, Delete Item, Insert Empty
    // Item. The first row cannot move up. The empty last row allows nothing, and its one true
    // value belongs to the separator. Row 1 may still move down although only the empty row
    // follows it.
    const struct {
        int Row;
        std::vector<bool> Enabled;
    } cases[] = {{0, {false, true, true, true, true}},
                 {1, {true, true, true, true, true}},
                 {2, {false, false, true, false, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row);
        const TacPopupMenu* menu = Row(c.Row).GetPopupMenu(nullptr);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Captions(*menu),
                  (std::vector<std::u16string>{u"Move Up", u"Move Down", u"-", u"Delete Item", u"Insert Empty Item"}));
        EXPECT_EQ(EnabledItems(*menu), c.Enabled);
        std::vector<std::u16string> shortCuts;
        for (int i = 0; i < menu->GetCount(); ++i) shortCuts.push_back(menu->GetItem(i).ShortCut);
        EXPECT_EQ(shortCuts, (std::vector<std::u16string>{u"Ctrl+Up", u"Ctrl+Down", u"", u"Ctrl+Del", u"Ctrl+Ins"}));
        EXPECT_EQ(validated, &Row(c.Row));
    }
    // The callback holds a reference to a local variable of this body, so it is removed before
    // that variable goes out of scope.
    builder.OnValidatePopupMenu = nullptr;
}

TEST_F(SelectListTest, TheRowMenuMovesDeletesAndInsertsRows) {
    Load(u"SELECT a, b, c FROM t ORDER BY b, a");
    // Asks the row for its menu on each click, because the row at a given index changes between
    // the clicks. The item is found by its caption instead of its position.
    const auto click = [&](int row, const TacQBMessage& item) {
        Row(row).GetPopupMenu(nullptr)->Find(MenuCaption(item))->Click();
    };
    click(1, acQBMoveUp);
    EXPECT_EQ(Sql(), u"Select t.b, t.a, t.c From t Order By t.b, t.a");
    click(1, acQBMoveDown);
    // Rows go from a, b, c to b, a, c and then to b, c, a, while the sort order stays b, a
    // throughout.
    EXPECT_EQ(Sql(), u"Select t.b, t.c, t.a From t Order By t.b, t.a");
    click(0, acQBRemoveItem);
    EXPECT_EQ(SortOrderTexts(), (std::vector<std::u16string>{u"t.a"}));
    EXPECT_EQ(Sql(), u"Select t.c, t.a From t Order By t.a");
    click(1, acQBInsertEmtyItem);
    // The new row goes in before the clicked one, pushing t.a from index 1 to 2. Being empty, it
    // adds nothing to the SQL.
    EXPECT_EQ(Expressions(), (std::vector<std::u16string>{u"t.c", u"", u"t.a", u""}));
    EXPECT_EQ(Sql(), u"Select t.c, t.a From t Order By t.a");
    // The empty last row cannot be deleted.
    click(3, acQBRemoveItem);
    // The click on the disabled item has no effect, so the four rows remain and the list keeps its
    // empty last row.
    EXPECT_EQ(List().GetCount(), 4);
}

// Views that only record the warnings they are asked to show.
class WarningViews : public IacQueryBuilderViews {
public:
    std::vector<std::u16string> Warnings;
    std::unique_ptr<TControl> CreateControl(TacQueryBuilderControlOwner&, int) override { return nullptr; }
    void MessagesPosted() override {}
    void ShowWarning(const std::u16string& text) override { Warnings.push_back(text); }
};

TEST_F(SelectListTest, DuplicateColumnNamesAreReportedToTheUser) {
    std::vector<TacUserMessageParams> messages;
    // Returns the collected messages and empties the list, so each check sees only what was
    // reported since the previous one.
    const auto take = [&] {
        std::vector<std::pair<int, std::u16string>> taken;
        for (const TacUserMessageParams& message : messages) taken.emplace_back(message.MessageID, message.MessageText);
        messages.clear();
        return taken;
    };
    using Messages = std::vector<std::pair<int, std::u16string>>;
    // Loaded before the handler is set, so anything reported during loading would not be
    // collected.
    Load(u"SELECT a, a AS a2, b AS x FROM t");
    builder.OnUserMessage = [&](TacQueryBuilder&, const TacUserMessageParams& message) { messages.push_back(message); };

    Row(1).EditAlias(u"");
    EXPECT_EQ(take(),
              (Messages{{1, u"Deleting an alias has led to duplicated column names in the current sub-query."}}));
    EXPECT_EQ(Sql(), u"Select t.a, t.a, t.b As x From t");

    Row(0).EditAlias(u"x");
    EXPECT_EQ(take(), (Messages{{0, u"The column with same name already exists in the current sub-query."}}));
    // The duplicate is reported but not refused: the alias x is applied although the third column
    // already has it.
    EXPECT_EQ(Sql(), u"Select t.a As x, t.a, t.b As x From t");
    Row(0).EditAlias(u"y");
    EXPECT_EQ(take(), Messages{});
    // The same name in other letter case keeps the alias as it was.
    Row(0).EditAlias(u"Y");
    EXPECT_EQ(Row(0).GetAliasText(), u"y");

    // t.* cannot take an alias for the names it repeats.
    List().AddField(Datasource(0), nullptr).EditOutput(true);
    EXPECT_EQ(take(),
              (Messages{{2, u"Adding this expression has led to duplicated column names in the current sub-query."}}));
    EXPECT_EQ(Sql(), u"Select t.a As y, t.a, t.b As x, t.* From t");
    // The calls above use the numbers 0 to 2. An unknown number raises before the handler is
    // called, so no message is collected.
    EXPECT_THROW(builder.ShowUserMessage(3), Exception);
    EXPECT_EQ(take(), Messages{});
    builder.OnUserMessage = nullptr;

    // Without a handler the views show it as a warning.
    WarningViews views;
    builder.SetViews(&views);
    builder.ShowUserMessage(0);
    EXPECT_EQ(views.Warnings,
              (std::vector<std::u16string>{u"The column with same name already exists in the current sub-query."}));
    // The views object is local, so the builder has to release it before the end of this body.
    builder.SetViews(nullptr);
}

TEST_F(SelectListTest, FieldRowsTakeUniqueAliasesFromAlternateNames) {
    Load(u"SELECT c AS Amount FROM t");
    TacDatasource& table = Datasource(0);
    // Adds the field a to the output once more, with Amount as its alternate name. That name is
    // already taken by the alias of c.
    const auto addA = [&] {
        TacMetadataField& a = table.GetFields()->GetItem(0);
        a.AltName = u"Amount";
        List().AddField(table, &a.Name()).EditOutput(true);
    };
    builder.SetUseAltNames(true);
    addA();
    addA();
    // Amount is in use, so the first added row takes the number 1, and the second takes 2 because
    // Amount1 is then in use as well.
    EXPECT_EQ(Row(1).GetAliasText(), u"Amount1");
    EXPECT_EQ(Row(2).GetAliasText(), u"Amount2");
    builder.SetUseAltNames(false);
    addA();
    // With alternate names off the row would be called a. The earlier rows of that field go by
    // Amount1 and Amount2, so the name is free and no alias is needed.
    EXPECT_EQ(Row(3).GetAliasText(), u"");
    EXPECT_EQ(Sql(), u"Select t.c As Amount, t.a As Amount1, t.a As Amount2, t.a From t");
}

} // namespace
} // namespace velmar::test
