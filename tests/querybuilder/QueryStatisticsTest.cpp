/*
 * Checks the report a builder makes on its statement: the database objects, the columns and the
 * output columns. The first tests load a text through the fixture, turn a list into strings with
 * bars between the fields and compare them with expected rows. ORDERS is the one table with
 * metadata, so the rows also tell bound names from unbound ones. Later tests follow the report
 * through its life: emptied by an edit or a metadata change, filled again from the next statement,
 * equal to what a second builder makes of the edited text, and complete once made.
 */
#include "ModelFixture.h"

#include "UserSession.h"

#include "dialects/sql2003/SQL2003SyntaxProvider.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "querybuilder/Datasource.h"
#include "querybuilder/Query.h"
#include "querybuilder/QueryStatistics.h"
#include "querybuilder/SQLBuilderPlainText.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Unicode.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/StatsObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// A connection with the table ORDERS (ID, TOTAL).
class OrdersProvider : public TacBaseMetadataProvider {
public:
    // Adds the same table whatever filter is passed. The container takes ownership through the
    // move, so name and fields are set before it.
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter*,
                     const TSQLQualifiedName*) override {
        auto table = std::make_unique<TacMetadataTable>(&container, context);
        table->SetName(TastTokenIdentifier::CreateWithCase(context, u"ORDERS", false).get());
        table->GetFields().AddFieldByNameText(u"ID");
        table->GetFields().AddFieldByNameText(u"TOTAL");
        container.AddObject(std::move(table));
    }
    // No relations are supplied, so the joins in these tests come from the query text or from an
    // explicit link.
    void LoadRelations(TacBaseSQLContext&, TacMetadataContainer&, const TacMetadataFilter*,
                       const TSQLQualifiedName*) override {}
};

// The SQL-92 dialect without schemas.
class NoSchemasProvider : public TacSQL92SyntaxProvider {
public:
    bool SupportsSchemas() const override { return false; }
};

// A null node gives an empty string, so a name part that is absent shows as nothing between two
// bars: an unqualified t without aliases starts with "||t|".
std::string Text(TastNode* node) {
    return node != nullptr ? Utf16ToUtf8(node->GetSQLText(node->Context().DefaultPrinter())) : "";
}

class QueryStatisticsTest : public BuilderTest {
protected:
    OrdersProvider metadata;

    // The provider has to be in place before the reload, which is what brings ORDERS into the
    // container for the texts loaded later.
    void SetUp() override {
        builder.SetMetadataProvider(&metadata);
        builder.ReloadMetadata();
    }

    // Asks for the statement, so the report handed back is on the text just loaded. The reference
    // is to the builder's own report object; the tests below hold on to it across an edit to watch
    // it empty and fill again.
    TacQueryStatistics& Statistics(const std::u16string& text) {
        Load(text);
        builder.GetQueryStatement();
        return builder.QueryStatistics();
    }
    std::vector<std::string> Objects(const std::u16string& text) { return ObjectRows(Statistics(text)); }
    std::vector<std::string> Columns(const std::u16string& text) { return ColumnRows(Statistics(text)); }
    std::vector<std::string> Output(const std::u16string& text) { return OutputRows(Statistics(text)); }

    // One row per object: database|schema|name|aliases|bound.
    static std::vector<std::string> ObjectRows(TacQueryStatistics& statistics) {
        TacStatisticsDatabaseObjectsList& list = statistics.DatabaseObjects();
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetCount(); ++i) {
            const TacStatisticsDatabaseObject& item = list.GetItem(i);
            // Aliases is printed as one node with no separator between its names, so the aliases
            // a, b and c come out as "abc".
            rows.push_back(Text(item.Database.get()) + "|" + Text(item.Schema.get()) + "|" + Text(item.Name.get()) +
                           "|" + Text(item.Aliases.get()) + "|" + (item.MetadataObject.Get() ? "bound" : "-"));
        }
        return rows;
    }
    // One row per column: qualified name|selected|bound field.
    static std::vector<std::string> ColumnRows(TacQueryStatistics& statistics) {
        TacStatisticsColumnsList& list = statistics.Columns();
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetCount(); ++i) {
            const TacStatisticsColumn& item = list.GetItem(i);
            rows.push_back(Text(item.QualifiedName.get()) + "|" + (item.Selected ? "selected" : "-") + "|" +
                           (item.MetadataField.Get() ? "bound" : "-"));
        }
        return rows;
    }
    // One row per output column: expression|alias|column|object alias|object name|bound field.
    static std::vector<std::string> OutputRows(TacQueryStatistics& statistics) {
        TacStatisticsOutputColumnsList& list = statistics.OutputColumns();
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetCount(); ++i) {
            const TacStatisticsOutputColumn& item = list.GetItem(i);
            rows.push_back(Utf16ToUtf8(item.Expression + u"|" + item.Alias + u"|" + item.ColumnName + u"|" +
                                       item.ObjectAlias + u"|" + item.ObjectName) +
                           "|" + (item.MetadataField.Get() ? "bound" : "-"));
        }
        return rows;
    }
    // Every list of the report on the statement the builder has now, one after the other.
    static std::vector<std::string> Report(TacQueryBuilder& from) {
        from.GetQueryStatement();
        TacQueryStatistics& statistics = from.QueryStatistics();
        std::vector<std::string> rows = ObjectRows(statistics);
        for (const std::vector<std::string>& more : {ColumnRows(statistics), OutputRows(statistics)}) {
            // Marks where one list ends, so a row that slipped from one list into the next could
            // not go unnoticed in the comparison.
            rows.emplace_back("--");
            rows.insert(rows.end(), more.begin(), more.end());
        }
        return rows;
    }
};

using Rows = std::vector<std::string>;

TEST_F(QueryStatisticsTest, AStarOverAKnownTableListsItsFieldsUnderTheAlias) {
    // The tree's statistics know the object by its name with the alias and, through its fields, bound.
    EXPECT_EQ(Objects(u"SELECT * FROM ORDERS o WHERE o.ID = 1"), (Rows{"||ORDERS|o|-", "||ORDERS||bound"}));
    // The star becomes one output column per metadata field, in the order the provider added them,
    // each written with the alias o.
    EXPECT_EQ(Output(u"SELECT * FROM ORDERS o WHERE o.ID = 1"),
              (Rows{"o.ID||ID|o|ORDERS|bound", "o.TOTAL||TOTAL|o|ORDERS|bound"}));
    // Columns go by the object's name and not by its alias. ID occurs both under the star and in
    // WHERE, yet has one row, and that row is selected.
    EXPECT_EQ(Columns(u"SELECT * FROM ORDERS o WHERE o.ID = 1"),
              (Rows{"ORDERS.ID|selected|bound", "ORDERS.TOTAL|selected|bound"}));
}

TEST_F(QueryStatisticsTest, ColumnsOfTheSelectListAreSelectedAndOthersNot) {
    // The unqualified TOTAL and ID are found among the fields of ORDERS and take its name. The
    // table t has no metadata, so t.x is listed but stays unbound.
    EXPECT_EQ(Columns(u"SELECT TOTAL, t.x FROM ORDERS, t WHERE ID = 1"),
              (Rows{"ORDERS.TOTAL|selected|bound", "t.x|selected|-", "ORDERS.ID|-|bound"}));
    // Parentheses do not hide the column: (TOTAL) still names TOTAL of ORDERS. The sum 1 + 2
    // refers to no column, so only its expression is filled.
    EXPECT_EQ(Output(u"SELECT (TOTAL) AS s, 1 + 2 FROM ORDERS"),
              (Rows{"(ORDERS.TOTAL)|s|TOTAL||ORDERS|bound", "1 + 2|||||-"}));
}

TEST_F(QueryStatisticsTest, ATableJoinedToItselfIsOneObjectWithEveryAlias) {
    // Statistics are made again until a pass adds nothing; an alias first met in a later column still counts.
    const std::u16string text =
        u"SELECT a.x, b.x, c.y FROM t a INNER JOIN t b ON a.k = b.k INNER JOIN t c ON c.k = a.k";
    EXPECT_EQ(Objects(text), (Rows{"||t|abc|-"}));
    // a.x and b.x fall together as t.x, since both aliases stand for t. The k of the join
    // conditions is likewise one row, not selected because no select list has it.
    EXPECT_EQ(Columns(text), (Rows{"t.x|selected|-", "t.y|selected|-", "t.k|-|-"}));
}

TEST_F(QueryStatisticsTest, AnUnknownNameSplitsByWhetherTheDialectHasSchemas) {
    // With schemas the three parts are database, schema and name. Without them, as in the second
    // half, the whole prefix a.b counts as the database.
    EXPECT_EQ(Objects(u"SELECT x FROM a.b.c"), (Rows{"a|b|c||-"}));
    NoSchemasProvider noSchemas;
    builder.SetSyntaxProvider(&noSchemas);
    EXPECT_EQ(Objects(u"SELECT x FROM a.b.c"), (Rows{"a.b||c||-"}));
    // The builder was given the address of a local, so it is detached before that local goes out
    // of scope.
    builder.SetSyntaxProvider(nullptr);
}

TEST_F(QueryStatisticsTest, AUnionListsOnlyTheFirstSelectAmongTheOutputColumns) {
    const std::u16string text =
        u"SELECT t.a FROM t UNION SELECT o.TOTAL FROM ORDERS o WHERE o.ID IN (SELECT v.d FROM v)";
    EXPECT_EQ(Output(text), (Rows{"t.a||a|||-"}));
    // The second member's TOTAL counts as selected although it is missing from the output columns.
    // v.d also stands in a select list, but in that of a subquery inside WHERE, and is not
    // selected.
    EXPECT_EQ(Columns(text), (Rows{"t.a|selected|-", "ORDERS.TOTAL|selected|bound", "ORDERS.ID|-|bound", "v.d|-|-"}));
}

TEST_F(QueryStatisticsTest, AnyEditEmptiesTheStatisticsUntilTheStatementIsBuiltAgain) {
    TacQueryStatistics& statistics = Statistics(u"SELECT a FROM t UNION SELECT b FROM u");
    ASSERT_TRUE(statistics.Valid());
    EXPECT_EQ(statistics.Statement(), &builder.GetQueryStatement());

    builder.Query().GetItem(1).SetOperatorText(u"Except");
    // The reference taken before the edit is asked again. Reading its lists builds nothing, so
    // they stay empty until GetQueryStatement is called below.
    EXPECT_FALSE(statistics.Valid());
    EXPECT_EQ(statistics.Statement(), nullptr);
    EXPECT_EQ(statistics.DatabaseObjects().GetCount(), 0);
    EXPECT_FALSE(statistics.OutputColumns().Valid());

    builder.GetQueryStatement();
    EXPECT_TRUE(statistics.Valid());
    EXPECT_EQ(statistics.OutputColumns().GetCount(), 1);
}

TEST_F(QueryStatisticsTest, AMetadataChangeEmptiesTheStatistics) {
    for (const auto& change : std::vector<std::function<void()>>{[&] { builder.ReloadMetadata(); },
                                                                 [&] { builder.MetadataContainer().Clear(); }}) {
        TacQueryStatistics& statistics = Statistics(u"SELECT o.ID FROM ORDERS o");
        ASSERT_TRUE(statistics.Valid());
        // The lists must hold something beforehand, or the zero counts after the change would
        // prove nothing.
        ASSERT_GT(statistics.Columns().GetCount(), 0);
        change();
        EXPECT_FALSE(statistics.Valid());
        EXPECT_EQ(statistics.DatabaseObjects().GetCount(), 0);
        EXPECT_EQ(statistics.Columns().GetCount(), 0);
        EXPECT_EQ(statistics.OutputColumns().GetCount(), 0);
        builder.ClearQuery();
    }
}

struct EditCase {
    const char* Name;
    std::function<void(const UserSession&)> Edit;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the edit's name for a
// failing case instead of the raw bytes of the struct.
void PrintTo(const EditCase& edit, std::ostream* out) { *out << edit.Name; }

// The datasource that came with the loaded text. It is taken by position, so the block must still
// have it: front() on an empty list is undefined.
TacDatasource& Orders(const UserSession& user) { return *user.Block().GetDatasources().front(); }

// Each edit starts from SELECT o.ID FROM ORDERS o, so Orders(user) is the datasource o and Row(0)
// is the item o.ID. A second ORDERS gets an alias of its own to keep the two apart.
const EditCase kEdits[] = {
    {"a datasource added and a field of it checked",
     [](const UserSession& user) { user.Check(user.Add(u"ORDERS", u"p"), u"TOTAL"); }},
    {"a datasource removed", [](const UserSession& user) { user.Add(u"t").DeleteClick(); }},
    {"the datasource removed", [](const UserSession& user) { Orders(user).DeleteClick(); }},
    {"two datasources linked",
     [](const UserSession& user) { user.Link(Orders(user), u"ID", user.Add(u"ORDERS", u"p"), u"ID"); }},
    {"a field unchecked", [](const UserSession& user) { user.Uncheck(Orders(user), u"ID"); }},
    {"a select item given an alias", [](const UserSession& user) { user.Row(0).EditAlias(u"n"); }},
    {"a select item's expression edited", [](const UserSession& user) { user.Row(0).EditExpression(u"o.TOTAL"); }},
    {"a criterion set", [](const UserSession& user) { user.Row(0).SetCriterionText(0, u"> 2"); }},
    {"the datasource renamed by its alias", [](const UserSession& user) { Orders(user).SetAlias(u"q"); }},
    {"a derived table added",
     [](const UserSession& user) { user.Check(user.Add(u"(SELECT ID, TOTAL FROM ORDERS)", u"d"), u"TOTAL"); }},
    {"a union member added",
     [](const UserSession& user) {
         user.Block().NewUnionSubQueryClick();
         user.Check(user.Add(u"ORDERS", u"u"), u"TOTAL");
     }},
};

class StatisticsAfterAnEdit : public QueryStatisticsTest, public ::testing::WithParamInterface<EditCase> {};

// The report was made before the edit and the text read after it; the report on the edited model is then the
// one a builder of its own makes of the text.
TEST_P(StatisticsAfterAnEdit, AreThoseOfTheEditedTextLoadedAfresh) {
    // Makes a report before the edit, so that anything left over from it would show up as a
    // difference from the fresh builder.
    Statistics(u"SELECT o.ID FROM ORDERS o");
    const UserSession user(builder);
    GetParam().Edit(user);
    const std::u16string text = builder.QueryText();
    TacQueryBuilder fresh;
    // Both builders use the same dialect and metadata objects, so a difference can only come from
    // the model. As in SetUp, the metadata is loaded before the text.
    fresh.SetSyntaxProvider(&sql92);
    fresh.SetMetadataProvider(&metadata);
    fresh.ReloadMetadata();
    fresh.SetQueryText(text);
    EXPECT_EQ(Report(builder), Report(fresh)) << Utf16ToUtf8(text);
    fresh.SetSyntaxProvider(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Edits, StatisticsAfterAnEdit, ::testing::ValuesIn(kEdits));

// The text alone builds no statement; the report is made when it is read, from the statement the plain text
// was written from, and is whole whether or not anything asked for the statement first.
TEST_F(QueryStatisticsTest, AreMadeWhenTheReportIsReadAndNotForTheTextAlone) {
    TacSQLBuilderPlainText plain;
    plain.SetQueryBuilder(&builder);
    Load(u"SELECT o.ID FROM ORDERS o");
    EXPECT_EQ(builder.QueryText(), u"Select o.ID From ORDERS o");
    EXPECT_FALSE(builder.HasQueryStatement());
    EXPECT_EQ(plain.SQLText(), u"Select o.ID\r\nFrom ORDERS o");
    // Taken after the plain text was written, to check below that the report refers to this very
    // statement and not to another one built for it.
    const TSQLSelectStatement* written = &builder.GetBoundStatement();
    TacQueryStatistics& report = builder.QueryStatistics();
    EXPECT_TRUE(report.Valid());
    EXPECT_EQ(report.Statement(), written);
    EXPECT_EQ(ColumnRows(report), (Rows{"ORDERS.ID|selected|bound"}));
    // BuildQueryStatement returns the builder's own parameter list, hence the comparison of
    // addresses. The report must be valid and whole after this call as well.
    EXPECT_EQ(&builder.BuildQueryStatement(), &builder.Parameters());
    EXPECT_TRUE(builder.QueryStatistics().Valid());
    EXPECT_EQ(ColumnRows(builder.QueryStatistics()), (Rows{"ORDERS.ID|selected|bound"}));
    plain.SetQueryBuilder(nullptr);
}

// Per node of the statement, pre-order: its objects, their aliases and its columns.
std::vector<int> ListSizes(TastNodeBase& statement) {
    std::vector<int> sizes;
    const auto add = [&](const TastNodeBase& node) {
        const TacStatsObjects* objects = node.StatsObjects();
        int aliases = 0;
        for (int i = 0; objects != nullptr && i < objects->GetCount(); ++i)
            aliases += objects->GetItem(i).Aliases().GetCount();
        sizes.insert(sizes.end(), {objects != nullptr ? objects->GetCount() : -1, aliases,
                                   node.StatsColumns() != nullptr ? node.StatsColumns()->GetCount() : -1});
    };
    // The statement is added by itself first, and the walk then covers the nodes below it.
    add(statement);
    statement.ForEachDescendant([&](const TastNodeBase& node) { add(node); });
    return sizes;
}

// Statistics that one node takes from another outside its subtree, or that a SELECT block gives its select
// items after their list merged them, need passes until one adds nothing; the others are complete after one.
TEST_F(QueryStatisticsTest, AreCompleteOnceMadeSoThatAnotherPassAddsNothing) {
    TacSQL2003SyntaxProvider sql2003;
    builder.SetSyntaxProvider(&sql2003);
    // The texts vary where a name gets its source: a self join, stars, derived tables, WITH, a
    // recursive WITH that reads its own rows, and subqueries that refer to the outer ORDERS.
    for (const char16_t* text : {
             u"SELECT o.ID FROM ORDERS o WHERE o.TOTAL > 1",
             u"SELECT a.x, b.x FROM t a INNER JOIN t b ON a.k = b.k",
             u"SELECT * FROM ORDERS o WHERE o.ID = 1",
             u"SELECT o.* FROM ORDERS o",
             u"SELECT d.ID FROM (SELECT o.ID FROM ORDERS o) d",
             u"SELECT d.* FROM (SELECT * FROM ORDERS) d",
             u"WITH q AS (SELECT o.ID FROM ORDERS o) SELECT q.ID FROM q",
             u"WITH r (n) AS (SELECT o.ID FROM ORDERS o UNION ALL SELECT r.n FROM r) SELECT r.n FROM r",
             u"SELECT d.ID FROM ORDERS o INNER JOIN (SELECT p.ID FROM ORDERS p) d ON d.ID = o.ID",
             u"SELECT o.ID FROM ORDERS o WHERE EXISTS (SELECT e.ID FROM (SELECT p.ID FROM ORDERS p) e WHERE e.ID = "
             u"o.ID)",
             u"SELECT o.ID FROM ORDERS o WHERE o.ID IN (SELECT p.ID FROM ORDERS p WHERE p.TOTAL = o.TOTAL)",
         }) {
        Load(text);
        TSQLSelectStatement& statement = builder.GetQueryStatement();
        // The sizes are taken before the extra pass, which works on the same tree and would
        // otherwise change what they are compared with.
        const std::vector<int> made = ListSizes(statement);
        // UpdateStatistics returns how much the pass added, so 0 means it found nothing new. The
        // sizes are compared as well, which would reveal a list that grew without being counted.
        EXPECT_EQ(statement.UpdateStatistics(), 0) << Utf16ToUtf8(text);
        EXPECT_EQ(ListSizes(statement), made) << Utf16ToUtf8(text);
    }
    builder.SetSyntaxProvider(nullptr);
}

} // namespace
} // namespace velmar::test
