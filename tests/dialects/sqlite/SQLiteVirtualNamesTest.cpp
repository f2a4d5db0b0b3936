#include "SQLiteRows.h"
#include "SQLiteTrees.h"

#include "dialects/RoundTrip.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/QualifiedName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

const char* const kItems[] = {
    "create table items (id integer primary key, price integer)",
    "insert into items values (1, 5), (2, 12), (3, 8)",
};

// SQLite's dialect with a metadata container that knows the table items (id, price) and, defined by
// expressions: the calculated fields doubled (price * 2) and next_price (price + 1) of items, the virtual
// object cheap (the items under 10) and the virtual object dear (the items from 10 on, with doubled).
struct VirtualModel {
    SQLiteTrees trees;
    TacMetadataContainer container{nullptr, trees.Context};
    TacMetadataObject* items = nullptr;

    VirtualModel() {
        trees.Context.SetMetadataContainer(&container);
        // Nothing asks a server: every object's fields are known or follow from its expression.
        container.SetOffline(true);
        items = &Add(u"items");
        for (const char16_t* name : {u"id", u"price", u"doubled", u"next_price"})
            items->GetFields().AddField().Name().AddName(name, false);
        items->GetFields().GetItem(2).SetExpression(u"price * 2");
        items->GetFields().GetItem(3).SetExpression(u"price + 1");
        Add(u"cheap").SetExpression(u"(select id, price from items where price < 10)");
        Add(u"dear").SetExpression(u"(select id, doubled from items where price >= 10) ignored");
    }

    TacMetadataObject& Add(const std::u16string& name) {
        auto object = std::make_unique<TacMetadataTable>(&container, trees.Context);
        object->SetName(TastTokenIdentifier::CreateWithCase(trees.Context, name, false).get());
        TacMetadataObject& added = *object;
        container.AddObject(std::move(object));
        return added;
    }

    // The statement read and bound to the container.
    TastNodeHandle Bound(const std::u16string& text) {
        TastNodeHandle statement = trees.Context.ParseSelectStatement(text);
        EXPECT_TRUE(statement) << Utf16ToUtf8(text);
        if (statement) statement->PrepareAndFixup({}, {});
        return statement;
    }
};

// The layout, writing virtual objects and fields as their expressions or by their names.
Layout Expanding(const Layout& layout, bool expand) {
    Layout result = layout;
    result.Set = [set = layout.Set, expand](TSQLBuilder& builder) {
        set(builder);
        builder.SetExpandVirtualFields(expand);
        builder.SetExpandVirtualObjects(expand);
    };
    return result;
}

template <class T>
void Collect(TastNodeBase& node, std::vector<T*>& found) {
    if (auto* match = NodeAs<T>(&node)) found.push_back(match);
    TastNodeList children;
    node.GetChildren(children);
    for (TastNodeBase* child : children)
        if (child != nullptr) Collect(*child, found);
}

// The names of the metadata objects the FROM objects of the statement are bound to, "-" for none.
std::vector<std::string> BoundObjects(TastNodeBase& statement) {
    std::vector<TSQLFromObject*> sources;
    Collect(statement, sources);
    std::vector<std::string> names;
    for (const TSQLFromObject* source : sources) {
        const TacMetadataObject* object = source->GetMetadataObject();
        names.push_back(object != nullptr ? Utf16ToUtf8(object->GetNameText()) : "-");
    }
    return names;
}

// The names of the metadata fields the columns of the statement are bound to, "-" for none.
std::vector<std::string> BoundFields(TastNodeBase& statement) {
    std::vector<TSQLObjectColumn*> columns;
    Collect(statement, columns);
    std::vector<std::string> names;
    for (const TSQLObjectColumn* column : columns) {
        const TacMetadataField* field = column->MetadataField();
        names.push_back(field != nullptr ? Utf16ToUtf8(field->GetNameStr()) : "-");
    }
    return names;
}

struct VirtualCase {
    const char16_t* Text;
    // As written on one line with virtual objects and fields expanded.
    const char16_t* Expanded;
    std::vector<std::string> Rows;
};

const VirtualCase kCases[] = {
    // The field's name stays the output column's name, so an outer query can ask for it.
    {u"select id, doubled from items order by id",
     u"Select items.id, (items.price * 2) As doubled From items Order By id",
     {"1|10", "2|24", "3|16"}},
    {u"select doubled as twice from items where id = 1",
     u"Select (items.price * 2) As twice From items Where items.id = 1",
     {"10"}},
    // Within an operation the expression keeps its own precedence; the alias is the table's again.
    {u"select i.next_price * 2 from items i where i.doubled > 10 order by 1",
     u"Select (i.price + 1) * 2 From items i Where (i.price * 2) > 10 Order By 1",
     {"18", "26"}},
    // A virtual object without an alias is named by its name, which its columns use.
    {u"select cheap.id, price from cheap order by id",
     u"Select cheap.id, cheap.price From (Select items.id, items.price From items Where items.price < 10) cheap "
     u"Order By id",
     {"1|5", "3|8"}},
    {u"select c.id, i.doubled from cheap c join items i on i.id = c.id order by c.id",
     u"Select c.id, (i.price * 2) As doubled From (Select items.id, items.price From items Where items.price < 10) c "
     u"Inner Join items i On i.id = c.id Order By c.id",
     {"1|10", "3|16"}},
    // A derived table computes the calculated field; outside it the field is the table's column.
    {u"select q.doubled from (select doubled from items) q order by 1",
     u"Select q.doubled From (Select (items.price * 2) As doubled From items) q Order By 1",
     {"10", "16", "24"}},
    // A virtual object whose expression uses a calculated field: the derived table's column is its own.
    {u"select doubled from dear",
     u"Select dear.doubled From (Select items.id, (items.price * 2) As doubled From items "
     u"Where items.price >= 10) dear",
     {"24"}},
};

class SQLiteVirtualNamesTest : public ::testing::TestWithParam<Layout> {};

TEST_P(SQLiteVirtualNamesTest, ByNameTheTextReadsBackBoundToTheSameObjects) {
    const Layout byName = Expanding(GetParam(), false);
    for (const VirtualCase& c : kCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        VirtualModel model;
        const TastNodeHandle first = model.Bound(c.Text);
        ASSERT_TRUE(first);
        const std::u16string written = WriteInLayout(byName, *first);
        SCOPED_TRACE(Utf16ToUtf8(written));
        const TastNodeHandle second = model.Bound(written);
        ASSERT_TRUE(second);
        EXPECT_EQ(WriteInLayout(byName, *second), written);
        EXPECT_EQ(BoundObjects(*second), BoundObjects(*first));
        EXPECT_EQ(BoundFields(*second), BoundFields(*first));
        for (const std::string& object : BoundObjects(*first)) EXPECT_NE(object, "-");
    }
}

TEST_P(SQLiteVirtualNamesTest, ExpandedTheTextGivesTheRowsTheExpressionsDefine) {
    const Layout expanded = Expanding(GetParam(), true);
    const SQLiteFixture db(kItems);
    for (const VirtualCase& c : kCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        VirtualModel model;
        const TastNodeHandle first = model.Bound(c.Text);
        ASSERT_TRUE(first);
        const std::u16string written = WriteInLayout(expanded, *first);
        SCOPED_TRACE(Utf16ToUtf8(written));
        EXPECT_EQ(db.Rows(written), c.Rows);
        // The expanded text names no virtual object or field, so it reads back to itself.
        const TastNodeHandle second = model.Bound(written);
        ASSERT_TRUE(second);
        EXPECT_EQ(WriteInLayout(expanded, *second), written);
        // Writing by name afterwards finds the statement as it was.
        EXPECT_EQ(WriteInLayout(Expanding(GetParam(), false), *first),
                  WriteInLayout(Expanding(GetParam(), false), *model.Bound(c.Text)));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SQLiteVirtualNamesTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

TEST(SQLiteVirtualNamesWritingTest, OnOneLineTheExpressionsStandWhereTheNamesStood) {
    for (const VirtualCase& c : kCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        VirtualModel model;
        const TastNodeHandle statement = model.Bound(c.Text);
        ASSERT_TRUE(statement);
        EXPECT_EQ(Utf16ToUtf8(WriteInLayout(Expanding(kLayouts[0], true), *statement)), Utf16ToUtf8(c.Expanded));
    }
}

// Each option expands only its own kind of name.
TEST(SQLiteVirtualNamesWritingTest, FieldsAndObjectsExpandEachByTheirOwnOption) {
    struct Case {
        bool fields;
        bool objects;
        const char16_t* written;
    };
    for (const Case& c : std::vector<Case>{
             {false, false, u"Select c.id, i.doubled From cheap c Inner Join items i On i.id = c.id"},
             {true, false, u"Select c.id, (i.price * 2) As doubled From cheap c Inner Join items i On i.id = c.id"},
             {false, true,
              u"Select c.id, i.doubled From (Select items.id, items.price From items Where items.price < 10) c Inner "
              u"Join "
              u"items i On i.id = c.id"},
         }) {
        SCOPED_TRACE(std::to_string(c.fields) + std::to_string(c.objects));
        VirtualModel model;
        const TastNodeHandle statement =
            model.Bound(u"select c.id, i.doubled from cheap c join items i on i.id = c.id");
        ASSERT_TRUE(statement);
        TSQLBuilderFast builder;
        builder.SetExpandVirtualFields(c.fields);
        builder.SetExpandVirtualObjects(c.objects);
        EXPECT_EQ(Utf16ToUtf8(NodeCast<TastNode>(*statement).GetSQLText(builder)), Utf16ToUtf8(c.written));
    }
}

// A definition that names itself, directly or through another, is written by name where it recurs, and binding
// such an object ends.
TEST(SQLiteVirtualNamesWritingTest, ADefinitionThatNamesItselfIsWrittenByNameWhereItRecurs) {
    VirtualModel model;
    TacMetadataFieldsList& fields = model.items->GetFields();
    fields.GetItem(2).SetExpression(u"next_price * 2");
    fields.GetItem(3).SetExpression(u"doubled + 1");
    model.Add(u"selfish").SetExpression(u"(select id from selfish)");
    struct Case {
        const char16_t* text;
        const char16_t* written;
    };
    for (const Case& c : std::vector<Case>{
             {u"select doubled from items", u"Select ((items.doubled + 1) * 2) As doubled From items"},
             {u"select id from selfish", u"Select selfish.id From (Select id From selfish selfish) selfish"},
         }) {
        SCOPED_TRACE(Utf16ToUtf8(c.text));
        const TastNodeHandle statement = model.Bound(c.text);
        ASSERT_TRUE(statement);
        EXPECT_EQ(Utf16ToUtf8(WriteInLayout(Expanding(kLayouts[0], true), *statement)), Utf16ToUtf8(c.written));
    }
}

} // namespace
} // namespace velmar::test
