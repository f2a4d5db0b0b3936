/*
 * Checks how parsed statements are tied to the objects and fields of the metadata model, and how
 * they are written back. Bound parses a text, runs the fixup and collects the sources and columns
 * of the tree, so a test can compare what each one was bound to with what the model's Find
 * returns. The later tests send bound nodes through a builder whose settings decide on alternate
 * names, quoting and prefixes. A model must outlive the statements bound to it, so it is declared
 * before them.
 */
#include "MetadataFixture.h"

#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/FromObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// A statement read by the SQL-92 dialect and bound to the model.
struct Bound {
    // Holds the tree that the two lists below point into; their pointers are of use only as long
    // as this handle lives.
    TastNodeHandle statement;
    std::vector<TSQLFromObject*> sources;
    std::vector<TSQLObjectColumn*> columns;

    Bound(MetadataModel& model, const std::u16string& text) : statement(model.context.ParseSelectStatement(text)) {
        // The links to metadata are made here, so this has to run before a test reads a datasource
        // or a field.
        statement->PrepareAndFixup({}, {});
        // Nodes are collected in pre-order, which is why the tests can count sources in the order
        // of the from clause and columns from the start of the select list.
        Collect(*statement, sources);
        Collect(*statement, columns);
    }
    // Answers "-" for a column bound to no field; an index past the collected columns throws
    // instead of reading beyond the list.
    std::string Field(std::size_t column) const {
        const TacMetadataField* field = columns.at(column)->MetadataField();
        return field != nullptr ? Utf16ToUtf8(field->GetNameStr()) : "-";
    }
};

TEST(MetadataFixupTest, FromObjectsBindToTheObjectsTheirNamesDenote) {
    struct Case {
        std::u16string text;
        const char16_t* object;
    };
    for (const Case& c : std::vector<Case>{{u"select * from CUSTOMERS", u"SALES.dbo.CUSTOMERS"},
                                           {u"select * from customers c", u"SALES.dbo.CUSTOMERS"},
                                           {u"select * from PRODUCTS", u"SALES.app.PRODUCTS"},
                                           {u"select * from ARCHIVE.dbo.ORDERS", u"ARCHIVE.dbo.ORDERS"},
                                           {u"select * from BIG_ORDERS", u"SALES.dbo.BIG_ORDERS"},
                                           {u"select * from \"Notes\"", u"SALES.dbo.\"Notes\""},
                                           {u"select * from CLIENTS", u"SALES.dbo.CLIENTS"}}) {
        SCOPED_TRACE(Utf16ToUtf8(c.text));
        // A new model for each case, so the list of probed objects speaks of this statement alone.
        MetadataModel model;
        Bound bound(model, c.text);
        ASSERT_EQ(bound.sources.size(), 1u);
        // The expected object is looked up by its full name, without help from the defaults.
        // CLIENTS must bind to the synonym itself and not to the table at the end of its chain.
        EXPECT_EQ(bound.sources[0]->GetMetadataObject(), model.Find(c.object));
        // The fields came from the model, not from the server.
        EXPECT_TRUE(model.connection.Probed.empty());
    }
}

TEST(MetadataFixupTest, ColumnsBindToTheFieldsOfTheBoundObject) {
    MetadataModel model;
    Bound bound(model, u"select c.NAME, id, o.AMOUNT, NOPE from CUSTOMERS c join dbo.ORDERS o on o.CUSTOMER_ID = c.ID");
    ASSERT_EQ(bound.sources.size(), 2u);
    EXPECT_EQ(bound.sources[1]->GetMetadataObject(), model.Find(u"SALES.dbo.ORDERS"));
    // The join condition adds columns of its own, so only a lower bound is checked; the first four
    // are the select list.
    ASSERT_GE(bound.columns.size(), 4u);
    EXPECT_EQ(bound.Field(0), "NAME");
    EXPECT_EQ(bound.columns[0]->Datasource.Get(), bound.sources[0]);
    // id is a column of both tables: the later source wins, as with any ambiguous name.
    EXPECT_EQ(bound.Field(1), "ID");
    EXPECT_EQ(bound.Field(2), "AMOUNT");
    // NOPE belongs to neither table. It stays without a field, and the fixup raises no error for
    // it.
    EXPECT_EQ(bound.Field(3), "-");

    // A synonym's columns are those of its target.
    Bound synonym(model, u"select NAME from CLIENTS");
    EXPECT_EQ(synonym.Field(0), "NAME");
}

// A column's leading parts name its table by the table's own name, its alias, or the rest of a name written
// with the default database; among many sources the right one is found each way.
TEST(MetadataFixupTest, QualifiedColumnsReachTheirTableThroughTheDefaultDatabaseAndSchema) {
    MetadataModel model;
    // The same tables appear with and without an alias, so a match on the table alone would be
    // ambiguous. dbo.PRODUCTS names no object of the model, as that table is in schema app; it
    // must not disturb the others.
    Bound bound(model, u"select dbo.ORDERS.AMOUNT, CUSTOMERS.NAME, o.AMOUNT, x.ID "
                       u"from CUSTOMERS x, SALES.dbo.ORDERS, CUSTOMERS, SALES.dbo.ORDERS o, dbo.PRODUCTS");
    ASSERT_EQ(bound.sources.size(), 5u);
    ASSERT_GE(bound.columns.size(), 4u);
    // dbo.ORDERS meets a source written SALES.dbo.ORDERS, because SALES is the default database.
    EXPECT_EQ(bound.columns[0]->Datasource.Get(), bound.sources[1]);
    EXPECT_EQ(bound.Field(0), "AMOUNT");
    // Source 0 is the same table, but it goes by its alias x; the plain name belongs to source 2.
    EXPECT_EQ(bound.columns[1]->Datasource.Get(), bound.sources[2]);
    EXPECT_EQ(bound.Field(1), "NAME");
    EXPECT_EQ(bound.columns[2]->Datasource.Get(), bound.sources[3]);
    EXPECT_EQ(bound.columns[3]->Datasource.Get(), bound.sources[0]);
}

TEST(MetadataFixupTest, AnUnknownTableOrALoopOfSynonymsGoesToTheServer) {
    MetadataModel model;
    model.connection.ProbeFields = [](TacMetadataObject& object) {
        object.GetFields().AddField().Name().AddName(u"X", false);
    };
    Bound loop(model, u"select X from LOOP_A");
    // The loop has no target to take fields from, but the name still denotes the synonym, and that
    // is what gets bound.
    EXPECT_EQ(loop.sources[0]->GetMetadataObject(), model.Find(u"LOOP_A"));
    // Comparing the whole list also checks that the server was asked just once, and under the
    // synonym's own name.
    EXPECT_EQ(model.connection.Probed, std::vector<std::u16string>{u"SALES.dbo.LOOP_A"});
    EXPECT_EQ(loop.Field(0), "X");

    Bound unknown(model, u"select * from NOWHERE");
    EXPECT_EQ(unknown.sources[0]->GetMetadataObject(), nullptr);
}

TEST(MetadataFixupTest, AnAlternateNameBindsItsObject) {
    MetadataModel model;
    model.Find(u"CUSTOMERS")->SetAltName(u"Kunden");
    // KUNDEN is unquoted and the alternate name is Kunden, so the match does not depend on letter
    // case.
    Bound bound(model, u"select NAME from KUNDEN");
    EXPECT_EQ(bound.sources[0]->GetMetadataObject(), model.Find(u"CUSTOMERS"));
    EXPECT_EQ(bound.Field(0), "NAME");
}

TEST(MetadataFixupTest, AlternateNamesAreWrittenSoThatTheyReadBackAsTheSameObjectAndField) {
    struct Case {
        std::u16string tableAlt;
        std::u16string fieldAlt;
        bool useAltNames;
        TacIdentQuotation quotation;
        const char* written;
    };
    const std::vector<Case> cases{
        {u"", u"", true, TacIdentQuotation::icIfNeed, "CUSTOMERS.NAME"},
        {u"Kunden", u"Voller_Name", true, TacIdentQuotation::icIfNeed, "Kunden.Voller_Name"},
        {u"Kunden", u"Voller_Name", false, TacIdentQuotation::icIfNeed, "CUSTOMERS.NAME"},
        {u"Kunden", u"Voller_Name", true, TacIdentQuotation::icAll, "\"Kunden\".\"Voller_Name\""},
        {u"Our Customers", u"Full Name", true, TacIdentQuotation::icIfNeed, "\"Our Customers\".\"Full Name\""},
        {u"Our Customers", u"Full Name", false, TacIdentQuotation::icIfNeed, "CUSTOMERS.NAME"},
        // A closing quote inside the name is doubled, as the dialect reads it.
        {u"Say \"Hi\"", u"The \"Name\"", true, TacIdentQuotation::icIfNeed, "\"Say \"\"Hi\"\"\".\"The \"\"Name\"\"\""},
        {u"Say \"Hi\"", u"The \"Name\"", true, TacIdentQuotation::icAll, "\"Say \"\"Hi\"\"\".\"The \"\"Name\"\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.tableAlt) + " / " + Utf16ToUtf8(c.fieldAlt) + (c.useAltNames ? " on " : " off ") +
                     std::to_string(static_cast<int>(c.quotation)));
        MetadataModel model;
        TacMetadataObject& customers = *model.Find(u"CUSTOMERS");
        customers.SetAltName(c.tableAlt);
        // Item 1 is NAME; the model gives CUSTOMERS the fields ID and NAME in that order.
        customers.GetFields().GetItem(1).AltName = c.fieldAlt;
        // The statement says only NAME. Once bound, the column is written with its table in front,
        // so each expected text has two parts.
        Bound bound(model, u"select NAME from CUSTOMERS");
        ASSERT_EQ(bound.columns.size(), 1u);
        TSQLBuilderFast builder;
        builder.SetUseAltNames(c.useAltNames);
        builder.SetQuoteIdentifiers(c.quotation);
        EXPECT_EQ(Utf16ToUtf8(bound.columns[0]->GetSQLText(builder)), c.written);

        // Reads the written statement against the same model, where the alternate names are still
        // set. Text such as Kunden.Voller_Name must lead back to the very same object and field.
        Bound reread(model, NodeCast<TastNode>(*bound.statement).GetSQLText(builder));
        ASSERT_EQ(reread.sources.size(), 1u);
        EXPECT_EQ(reread.sources[0]->GetMetadataObject(), &customers);
        EXPECT_EQ(reread.Field(0), "NAME");
    }
}

TEST(MetadataFixupTest, WithoutQuotingAlternateNamesAreWrittenAsTheyAre) {
    MetadataModel model;
    TacMetadataObject& customers = *model.Find(u"CUSTOMERS");
    customers.SetAltName(u"Our Customers");
    customers.GetFields().GetItem(1).AltName = u"Full Name";
    Bound bound(model, u"select c.NAME from CUSTOMERS c, ORDERS");
    TSQLBuilderFast builder;
    builder.SetQuoteIdentifiers(TacIdentQuotation::icNone);
    // The alias c stands for the table, so only the field shows its alternate name. Unquoted, the
    // space would split it in two, so this text is not read back.
    EXPECT_EQ(Utf16ToUtf8(bound.columns[0]->GetSQLText(builder)), "c.Full Name");
    EXPECT_EQ(Utf16ToUtf8(bound.sources[0]->GetSQLText(builder)), "Our Customers c");
    // An object without an alternate name keeps its own name.
    EXPECT_EQ(Utf16ToUtf8(bound.sources[1]->GetSQLText(builder)), "ORDERS");
}

TEST(MetadataFixupTest, TheQueryBuilderMakesFromSourcesBoundToObjects) {
    MetadataModel model;
    TacMetadataObject& customers = *model.Find(u"CUSTOMERS");
    TSQLBuilderFast builder;
    TastPtr<TSQLFromObject> plain = CreateSQLFromObject(model.context, customers, nullptr);
    EXPECT_EQ(plain->GetMetadataObject(), &customers);
    // No fixup runs here, so the link from the name to its source must come from the creating
    // function itself.
    EXPECT_EQ(plain->ObjectName->Datasource.Get(), plain.get());
    EXPECT_EQ(Utf16ToUtf8(plain->GetSQLText(builder)), "CUSTOMERS");
    // Until now the builder left out the default prefixes; from here on it writes each one.
    builder.SetObjectPrefixSkipping(TacObjectPrefixSkipping::opsSkipNone);
    EXPECT_EQ(Utf16ToUtf8(plain->GetSQLText(builder)), "SALES.dbo.CUSTOMERS");

    customers.SetAltName(u"Kunden");
    TastPtr<TSQLFromObject> aliased =
        CreateSQLFromObject(model.context, customers, MakeIdentifier(model.context, u"k").get());
    // Prefixes are still switched on, yet the alternate name is written alone, without SALES.dbo
    // in front.
    EXPECT_EQ(Utf16ToUtf8(aliased->GetSQLText(builder)), "Kunden k");
}

TEST(MetadataFixupTest, ATableWhoseFieldsCannotBeLoadedIsReportedNotLeftWithoutColumns) {
    MetadataModel model;
    // Unlike the model's own tables this one has no fields yet, so binding a column to it has to
    // ask the connection.
    model.Add<TacMetadataTable>(u"SALES", u"dbo", u"LOCKED");
    model.connection.ProbeFields = [](TacMetadataObject&) { throw EDatabaseError("permission denied"); };
    try {
        // The error comes out of the constructor, during the fixup, so no half-bound statement is
        // left to use.
        Bound bound(model, u"select ID from LOCKED");
        FAIL() << "no error";
    } catch (const Exception& e) {
        // The message names the object in full and ends with the source's own text.
        EXPECT_STREQ(e.what(), "Cannot load the fields of SALES.dbo.LOCKED: permission denied");
    }
}

} // namespace
} // namespace velmar::test
