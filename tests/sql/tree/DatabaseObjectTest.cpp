/*
 * Checks names and columns that are bound to a datasource, and the list of qualified names. A
 * bound node stores its own name and a pointer to the datasource, and takes its qualifier from
 * there when written. The pointer does not keep the datasource alive, so a name that must outlive
 * it is unbound first, which copies the qualifier into the name. Cloning keeps the binding but
 * copies the tokens.
 */
#include "sql/tree/DatabaseObject.h"

#include "SourcesTestTrees.h"
#include "rtl/Exception.h"
#include "sql/tree/QualifiedNamesList.h"
#include "sql/tree/SubSelectStatement.h"

#include <vector>

namespace velmar {
namespace {

using test::TestExpression;

class DatabaseObjectTest : public test::SourcesTreeTest {
protected:
    // A null alias leaves the derived table without any name that a column could be qualified
    // with. The statement stays empty, since these tests write names only.
    TastPtr<TSQLFromQuery> MakeDerivedTable(const char16_t* alias) {
        TastPtr<TSQLFromQuery> derived = NewNode<TSQLFromQuery>(context);
        derived->Statement.Reset(NewNode<TSQLSubSelectStatement>(context));
        if (alias != nullptr) derived->Alias.Reset(MakeAlias(alias));
        return derived;
    }
};

// A column and a t.* qualifier bound to each kind of datasource: how they are written, which parts they
// report, and what unbinding leaves of them.
enum class SourceKind { Table, DerivedTable };

struct BindingCase {
    const char* Name;
    SourceKind Kind;
    const char16_t* Alias;
    const char* Column;
    const char* ColumnParts;
    const char* Qualifier;
    const char* QualifierParts;
};

class BoundNamesTest : public DatabaseObjectTest, public ::testing::WithParamInterface<BindingCase> {};

// An alias replaces the whole table name, schema included: "o.id" and not "s.orders.id". A derived
// table without an alias offers no qualifier, so the column is written bare and the qualifier is
// empty.
const BindingCase kBindingCases[] = {
    {"table with alias", SourceKind::Table, u"o", "o.id", "o.id", "o", "o"},
    {"table", SourceKind::Table, nullptr, "s.orders.id", "s.orders.id", "s.orders", "s.orders"},
    {"derived table with alias", SourceKind::DerivedTable, u"q", "q.id", "q.id", "q", "q"},
    {"derived table", SourceKind::DerivedTable, nullptr, "id", "id", "", ""},
};

TEST_P(BoundNamesTest, AreWrittenThroughTheirDatasourceAndUnboundIntoTheSameText) {
    const BindingCase& c = GetParam();
    TastPtr<TSQLFromSource> datasource;
    if (c.Kind == SourceKind::Table)
        datasource = MakeTable({u"s", u"orders"}, c.Alias);
    else
        datasource = MakeDerivedTable(c.Alias);
    TastPtr<TSQLObjectColumn> column = MakeColumn(u"id", datasource.get());
    // This node gets no name of its own, so what it writes comes entirely from its datasource.
    TastPtr<TSQLDatabaseObject> qualifier = NewNode<TSQLDatabaseObject>(context);
    qualifier->Datasource = datasource.get();

    EXPECT_EQ(Written(*column), c.Column);
    EXPECT_EQ(test::PartsText(*column), c.ColumnParts);
    EXPECT_EQ(Written(*qualifier), c.Qualifier);
    EXPECT_EQ(test::PartsText(*qualifier), c.QualifierParts);

    // Unbinding copies the qualifier into the node before the pointer is cleared, which is why the
    // text below is the same as before.
    column->UnbindTree(true);
    qualifier->UnbindTree(true);
    EXPECT_EQ(column->Datasource.Get(), nullptr);
    EXPECT_EQ(qualifier->Datasource.Get(), nullptr);
    EXPECT_EQ(Written(*column), c.Column);
    EXPECT_EQ(Written(*qualifier), c.Qualifier);
    // The column must by now own what it writes; text still fetched through the datasource would
    // be lost here.
    datasource.reset();
    EXPECT_EQ(Written(*column), c.Column);
}

INSTANTIATE_TEST_SUITE_P(Datasources, BoundNamesTest, ::testing::ValuesIn(kBindingCases), test::CaseName<BindingCase>);

TEST_F(DatabaseObjectTest, AColumnWritesTheOuterJoinMarkAfterItsName) {
    TastPtr<TSQLFromObject> orders = MakeTable({u"orders"}, u"o");
    TastPtr<TSQLObjectColumn> column = MakeColumn(u"id", orders.get());
    column->OuterJoinMark = true;
    EXPECT_EQ(Written(*column), "o.id(+)");
    // Clearing the pointer directly copies nothing, unlike UnbindTree, so the "o" is lost. The
    // join mark belongs to the column and stays.
    column->Datasource.Reset();
    EXPECT_EQ(Written(*column), "id(+)");
}

TEST_F(DatabaseObjectTest, AColumnOfALinkedTableWritesTheLinkAfterItsName) {
    TastPtr<TSQLFromObject> orders = MakeTable({u"orders"});
    // The link is stored in the table's name but is written behind the column, at the very end of
    // the text.
    orders->ObjectName->DatabaseLink.Reset(MakeName<TSQLQualifiedName>({u"lnk"}));
    TastPtr<TSQLObjectColumn> column = MakeColumn(u"id", orders.get());
    EXPECT_EQ(Written(*column), "orders.id@lnk");
    // Unbinding has to take over the link as well as the table name, or the column would silently
    // refer to a local table.
    column->UnbindTree(true);
    EXPECT_EQ(Written(*column), "orders.id@lnk");
    // An alias stands for the name and the link together, so neither shows. A new column is made
    // because the old one is unbound and would not see the alias.
    orders->Alias.Reset(MakeAlias(u"o"));
    EXPECT_EQ(Written(*MakeColumn(u"id", orders.get())), "o.id");
}

TEST_F(DatabaseObjectTest, TheOwnNameOfATableOnlyDropsItsBindingWhenUnbound) {
    TastPtr<TSQLFromObject> orders = MakeTable({u"s", u"orders"}, u"o");
    TSQLDatabaseObject& name = *orders->ObjectName;
    EXPECT_EQ(test::PartsText(name), "s.orders");
    // The table has the alias "o", yet its own name keeps its parts. Unbinding it must not copy
    // the qualifier in, as it does for a column.
    name.Unbind();
    EXPECT_EQ(name.Datasource.Get(), nullptr);
    EXPECT_EQ(Written(name), "s.orders");
}

TEST_F(DatabaseObjectTest, BoundNamesReportTheirDatasourceOnceAndColumnsThemselves) {
    TastPtr<TSQLFromObject> orders = MakeTable({u"orders"}, u"o");
    TastPtr<TSQLFromObject> items = MakeTable({u"items"});
    TastPtr<TestExpression> condition = MakeExpression(u"");
    condition->Column.Reset(MakeColumn(u"id", orders.get()));
    TastPtr<TSQLObjectColumn> other = MakeColumn(u"id", items.get());
    TastPtr<TSQLObjectColumn> same = MakeColumn(u"no", orders.get());

    std::vector<TSQLFromSource*> datasources;
    condition->CollectUsedDatasourcesTree(datasources);
    // Collecting again, and from another column of the same table, adds nothing. The list keeps
    // the order in which the datasources were first met: orders, then items.
    condition->CollectUsedDatasourcesTree(datasources);
    same->CollectUsedDatasourcesTree(datasources);
    other->CollectUsedDatasourcesTree(datasources);
    EXPECT_EQ(datasources, (std::vector<TSQLFromSource*>{orders.get(), items.get()}));

    std::vector<TSQLObjectColumn*> columns;
    condition->CollectUsedColumnsTree(columns);
    // Columns are collected as nodes, and the same node is entered once.
    condition->CollectUsedColumnsTree(columns);
    EXPECT_EQ(columns, (std::vector<TSQLObjectColumn*>{condition->Column.Get()}));
    EXPECT_FALSE(condition->RemoveDatasourceReferences(*orders));
}

TEST_F(DatabaseObjectTest, ACloneKeepsTheBindingAndTheMarkButSharesNoPart) {
    TastPtr<TSQLFromObject> orders = MakeTable({u"orders"}, u"o");
    TastPtr<TSQLObjectColumn> column = MakeColumn(u"id", orders.get());
    column->OuterJoinMark = true;
    TacBaseSQLContext other;
    // The copy belongs to the other context but points to the same datasource as the original.
    TastPtr<TSQLObjectColumn> copy = column->Clone(other);
    EXPECT_EQ(copy->Datasource.Get(), orders.get());
    EXPECT_TRUE(copy->OuterJoinMark);
    EXPECT_EQ(&copy->Context(), &other);
    EXPECT_NE(copy->GetToken(0), column->GetToken(0));
    // The tokens were copied, so the copy can still be written after the original is freed.
    column.reset();
    EXPECT_EQ(Written(*copy), "o.id(+)");

    TastPtr<TSQLDatabaseObject> name = MakeName({u"s", u"t"});
    name->Datasource = orders.get();
    TastPtr<TSQLDatabaseObject> nameCopy = name->Clone(context);
    EXPECT_EQ(nameCopy->Datasource.Get(), orders.get());
    // The name copy was bound to orders. Once the table is freed the binding no longer has effect,
    // and the copy falls back to its own parts.
    orders.reset();
    EXPECT_EQ(Written(*nameCopy), "s.t");
}

struct QuoteCase {
    const char16_t* Text;
    const char16_t* Open;
    const char16_t* Close;
    const char16_t* Expected;
};

TEST(QuoteWithDoublingTest, DoublesTheClosingQuoteInside) {
    // Only the closing quote is doubled, so "a[b" just gets its outer quotes. A quote of two
    // characters is matched from the left: in "a]]]b" the first two brackets become four and the
    // third stays single, five in all. Empty quotes leave the text as it is.
    const QuoteCase cases[] = {
        {u"a\"b\"", u"\"", u"\"", u"\"a\"\"b\"\"\""},
        {u"x]y", u"[", u"]", u"[x]]y]"},
        {u"a[b", u"[", u"]", u"[a[b]"},
        {u"", u"`", u"`", u"``"},
        {u"a]]]b", u"[[", u"]]", u"[[a]]]]]b]]"},
        {u"a\"b", u"", u"", u"a\"b"},
    };
    for (const QuoteCase& c : cases)
        EXPECT_EQ(QuoteWithDoubling(c.Text, c.Open, c.Close), c.Expected) << Utf16ToUtf8(c.Text);
}

TEST_F(DatabaseObjectTest, ANamesListFindsAndCopiesItsNames) {
    TSQLQualifiedNamesList names(context);
    // Adding returns the index of the new name, counted from 0.
    EXPECT_EQ(names.AddName(u"count", false), 0);
    EXPECT_EQ(names.AddBuiltinName(u"Sum"), 1);
    names.Add(MakeName<TSQLQualifiedName>({u"dbo", u"agg"}));

    EXPECT_NE(NodeAs<TastTokenBuiltin>(names.GetItem(1)->GetToken(0)), nullptr);
    EXPECT_EQ(names.IndexOf(*MakeName<TSQLQualifiedName>({u"COUNT"})), 0);
    EXPECT_EQ(names.IndexOf(*MakeName<TSQLQualifiedName>({u"DBO", u"Agg"})), 2);
    // The parts must match in number too: "agg" alone does not find "dbo.agg".
    EXPECT_EQ(names.IndexOf(*MakeName<TSQLQualifiedName>({u"agg"})), -1);
    TastPtr<TSQLQualifiedName> quoted = NewNode<TSQLQualifiedName>(context);
    quoted->AddName(u"count", true);
    // Unquoted names match regardless of case, but a quoted name does not match an unquoted one,
    // even with the same letters.
    EXPECT_EQ(names.IndexOf(*quoted), -1);

    names.AddName(u"a", false);
    names.Sort();
    std::vector<std::string> sorted;
    for (int i = 0; i < names.GetCount(); ++i) sorted.push_back(test::PartsText(*names.GetItem(i)));
    // Case is ignored, or "Sum" would come before "count", and the names of one part stand ahead
    // of "dbo.agg".
    EXPECT_EQ(sorted, (std::vector<std::string>{"a", "count", "Sum", "dbo.agg"}));

    TacBaseSQLContext other;
    TSQLQualifiedNamesList copy(other);
    copy.AddName(u"gone", false);
    // The previous content is dropped, and the names are cloned into the context of the receiving
    // list, so the two lists share no node.
    copy.Assign(names);
    ASSERT_EQ(copy.GetCount(), 4);
    EXPECT_EQ(&copy.GetItem(3)->Context(), &other);
    EXPECT_NE(copy.GetItem(3), names.GetItem(3));
    EXPECT_EQ(Utf16ToUtf8(copy.GetItem(3)->GetNameStr()), "dbo.agg");
    // Four names have the indexes 0 to 3; the first index past the end throws.
    EXPECT_THROW(copy.GetItem(4), EListError);
}

} // namespace
} // namespace velmar
