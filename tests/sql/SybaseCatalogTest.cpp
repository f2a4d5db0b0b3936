// The Sybase loader of an object's columns, on catalogue rows typed as the FreeTDS driver delivers them: names
// and flags as text, numbers as integers.
#include "RecordedCatalog.h"

#include "sql/QueryBuilderError.h"
#include "sql/catalog/SybaseCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

RecordedColumn Text(std::string name) { return {std::move(name), ftString}; }
RecordedColumn Integer(std::string name) { return {std::move(name), ftInteger}; }
RecordedColumn Small(std::string name) { return {std::move(name), ftSmallint}; }

// ASA's sys.syscolumns view, both flags as one-character texts.
RecordedAnswer ASAColumns() {
    // The text is a piece of the ASA column query that the ASE one does not contain, so these rows
    // cannot be mistaken for the other kind's.
    return {u"sys.syscolumns where",
            {Text("creator"), Text("cname"), Text("tname"), Text("coltype"), Text("nulls"), Integer("length"),
             Small("syslength"), Text("in_primary_key"), Integer("colno"), Text("default_value"), Text("column_kind"),
             Text("remarks")},
            {{"DBA", "ID", "O'Hare", "integer", "N", 4, 0, "Y", 1, "autoincrement", "normal", Value::Null()},
             {"DBA", "Note", "O'Hare", "varchar", "Y", 40, 0, "N", 2, Value::Null(), "normal", "free text"},
             {"DBA", "Price", "O'Hare", "numeric", "N", 10, 2, "N", 3, "0", "normal", Value::Null()}}};
}

// ASE's system columns with the type name and the nulls flag the query computes.
RecordedAnswer ASEColumns() {
    // This piece occurs both in "from dbo.syscolumns C" and in "from Sales.dbo.syscolumns C", so
    // the same rows serve the current database and another one.
    return {u"dbo.syscolumns C",
            {Integer("id"), Small("colid"), Small("status"), Small("type"), Integer("length"), Small("usertype"),
             Text("name"), Small("prec"), Small("scale"), Text("column_type"), Text("nulls")},
            {{1001, 1, 0, 56, 4, 7, "ID", Value::Null(), Value::Null(), "int", "N"},
             {1001, 2, 8, 39, 40, 2, "Note", Value::Null(), Value::Null(), "varchar", "Y"},
             {1001, 3, 0, 63, 6, 10, "Price", 10, 2, "numeric", "N"}}};
}

// One object to load and what is expected of it. An empty Database or Schema is not set on the
// table at all, which is how the unqualified names are tested.
struct FieldsCase {
    const char* Name;
    bool ASA;
    std::u16string Database;
    std::u16string Schema;
    // The system tables this connection lets the loader read. Naming only the other kind's table
    // makes the loader give up before its column query.
    std::set<std::u16string> Selectable;
    // Fragments of the column query sent; empty when none is to be sent.
    std::vector<std::u16string> Sent;
    // One line per field: name, type, length, then precision and scale, then the flags. The field
    // added by hand has no type, which leaves two blanks after "kept".
    std::string Fields;
};

// Which query each kind sends for which object, the names always as literals with their quotes doubled, and
// what the rows become: "Y" marks a nullable column on both kinds, and on ASA a primary-key column.
TEST(SybaseCatalogTest, TheColumnQueryOfEachKind) {
    // The ASA rows have no precision or scale columns, so Price reads "10 0,0" there. The ASE row
    // brings 10 and 2 beside a storage length of 6 and reads "6 10,2". ASE fields get no "key", as
    // those rows carry no such flag.
    const std::string asaFields = "kept  0 0,0 null\n"
                                  "ID integer 4 0,0 key\n"
                                  "Note varchar 40 0,0 null\n"
                                  "Price numeric 10 0,0\n";
    const std::string aseFields = "kept  0 0,0 null\n"
                                  "ID int 4 0,0\n"
                                  "Note varchar 40 0,0 null\n"
                                  "Price numeric 6 10,2\n";
    // ASA compares owner and table in two literals, while ASE puts the whole dotted name into one
    // literal for object_id, with each inner quote doubled. With a database but no owner the
    // owner's place stays empty between two dots, as in 'Sales..O''Hare'.
    const std::vector<FieldsCase> cases = {
        {"ASA",
         true,
         u"",
         u"D'BA",
         {u"sys.syscolumns"},
         {u"select * from sys.syscolumns where creator='D''BA' and tname='O''Hare'"},
         asaFields},
        {"ASA whose view cannot be read", true, u"", u"DBA", {u"dbo.syscolumns"}, {}, "kept  0 0,0 null\n"},
        {"ASE, the current database",
         false,
         u"",
         u"d'bo",
         {u"dbo.syscolumns"},
         {u"from dbo.syscolumns C, dbo.systypes T, dbo.sysxtypes X where", u"C.id = object_id('d''bo.O''Hare')"},
         aseFields},
        {"ASE, another database",
         false,
         u"Sales",
         u"d'bo",
         {u"dbo.syscolumns"},
         {u"from Sales.dbo.syscolumns C, Sales.dbo.systypes T, Sales.dbo.sysxtypes X where",
          u"C.id = object_id('Sales.d''bo.O''Hare')"},
         aseFields},
        {"ASE, another database, no owner",
         false,
         u"Sales",
         u"",
         {u"dbo.syscolumns"},
         {u"C.id = object_id('Sales..O''Hare')"},
         aseFields},
        {"ASE whose tables cannot be read", false, u"", u"dbo", {u"sys.syscolumns"}, {}, "kept  0 0,0 null\n"},
    };
    for (const FieldsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Made anew for each case, so the counts of sent queries start from nothing.
        CatalogFixture f;
        f.Provider.Selectable = c.Selectable;
        f.Provider.Answers = {ASAColumns(), ASEColumns()};
        auto table = std::make_unique<TacMetadataTable>(&f.Container, f.Context);
        if (!c.Database.empty()) {
            TastPtr<TSQLQualifiedName> database = NewNode<TSQLQualifiedName>(f.Context);
            database->AddName(c.Database, false);
            table->SetDatabase(database.get());
        }
        if (!c.Schema.empty()) table->SetSchema(TastTokenIdentifier::CreateWithCase(f.Context, c.Schema, false).get());
        table->SetName(TastTokenIdentifier::CreateWithCase(f.Context, u"O'Hare", false).get());
        // Put in before the load and expected first in every result: the loader appends to the
        // fields already there and does not clear them, even when it can read nothing.
        table->GetFields().AddField().Name().AddName(u"kept", false);

        SybaseLoadFields(f.Context, *table, c.ASA);

        // Each piece belongs to the column query of one kind. The sum is 1 only if one of the two
        // was sent once, and the fragments checked next tell that it was the right one.
        const int sent =
            f.Provider.CountSent(u"syscolumns C") + f.Provider.CountSent(u"from sys.syscolumns where creator");
        EXPECT_EQ(sent, c.Sent.empty() ? 0 : 1);
        for (const std::u16string& fragment : c.Sent)
            EXPECT_EQ(f.Provider.CountSent(fragment), 1) << Utf16ToUtf8(fragment);
        EXPECT_EQ(DescribeFields(*table), c.Fields);
    }
}

TEST(SybaseCatalogTest, AnErrorOfTheColumnQueryReachesTheCaller) {
    for (const bool asa : {true, false}) {
        CatalogFixture f;
        // Both tables are readable, so the loader of either kind gets past that check, but no
        // answer is recorded, so the column query itself fails. Unlike an unreadable table, which
        // quietly adds no fields, this failure must not be swallowed.
        f.Provider.Selectable = {u"sys.syscolumns", u"dbo.syscolumns"};
        TacMetadataTable table(&f.Container, f.Context);
        table.SetName(TastTokenIdentifier::CreateWithCase(f.Context, u"t", false).get());
        EXPECT_THROW(SybaseLoadFields(f.Context, table, asa), EacQueryBuilderError) << asa;
    }
}

} // namespace
} // namespace velmar::test
