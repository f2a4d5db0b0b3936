// The SQL Server loaders of an object's columns and of the user-defined aggregates, on catalogue rows typed as
// the FreeTDS driver delivers them: names as text, bit columns as Booleans, int columns as integers.
#include "RecordedCatalog.h"

#include "sql/QueryBuilderError.h"
#include "sql/catalog/MSSQLCatalog.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

RecordedColumn Text(std::string name) { return {std::move(name), ftString}; }
RecordedColumn Integer(std::string name) { return {std::move(name), ftInteger}; }
RecordedColumn Bit(std::string name) { return {std::move(name), ftBoolean}; }
// Used for the Description of columns that have none; such a field must then show no description
// text.
Value Null() { return Value::Null(); }

// Takes the parts from the leftmost on. The name numbers its tokens from the right, so for Sales,
// dbo, Listed token 0 is Listed.
TastPtr<TSQLQualifiedName> Name(TacBaseSQLContext& context, std::initializer_list<std::u16string> parts) {
    TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context);
    for (const std::u16string& part : parts) name->AddName(part, false);
    return name;
}

// The parts of a name from the leftmost, "|" between them, so that a part holding a dot shows as one.
std::string Parts(const TSQLQualifiedName& name) {
    std::string text;
    for (int i = name.GetCount() - 1; i >= 0; --i) text += Utf16ToUtf8(name.GetToken(i)->Text()) + (i > 0 ? "|" : "");
    return text;
}

// Gives one line for each aggregate in list order, so a comparison with the whole text catches a
// wrong order and a duplicate as well as a wrong name.
std::string Aggregates(const TacMetadataContainer& container) {
    std::string text;
    for (int i = 0; i < container.CustomAggregateFunctions().GetCount(); ++i)
        text += Parts(container.CustomAggregateFunctions().GetItem(i)) + "\n";
    return text;
}

class MSSQLCatalogTest : public ::testing::Test {
protected:
    // Supplies the SQL Server lookup of the default database, which the aggregate loader falls
    // back on when it gets no database name. A test that builds its own CatalogFixture does not
    // get this and has to set it itself if it needs it.
    MSSQLCatalogTest() { f.Syntax.DefaultDatabase = MSSQLGetDefaultDatabase; }

    // A table of the container, in the database when one is given.
    TacMetadataObject& Table(const std::u16string& database, const std::u16string& schema, const std::u16string& name) {
        auto table = std::make_unique<TacMetadataTable>(&f.Container, f.Context);
        if (!database.empty()) table->SetDatabase(Name(f.Context, {database}).get());
        table->SetSchema(TastTokenIdentifier::CreateWithCase(f.Context, schema, false).get());
        table->SetName(TastTokenIdentifier::CreateWithCase(f.Context, name, false).get());
        // Taken before the move, because table is null afterwards. The object itself stays where
        // it is, so the reference holds as long as the container keeps the object.
        TacMetadataObject& added = *table;
        f.Container.AddObject(std::move(table));
        return added;
    }

    // The SQL texts sent that contain the fragment.
    std::vector<std::u16string> SentWith(const std::u16string& fragment) const {
        // Sent records other statements besides the one under test, so a test picks its query by a
        // fragment that only this query contains.
        std::vector<std::u16string> texts;
        for (const std::u16string& sql : f.Provider.Sent)
            if (sql.find(fragment) != std::u16string::npos) texts.push_back(sql);
        return texts;
    }

    CatalogFixture f;
};

// The order must match the recorded rows, which are filled by position. The four flags stand at 1,
// 2, 8 and 9, the positions the test converts when it wants Booleans; a column inserted before
// them means changing that list too.
std::vector<RecordedColumn> ColumnQueryColumns(bool flagsAsBits) {
    auto flag = [&](std::string name) { return flagsAsBits ? Bit(std::move(name)) : Integer(std::move(name)); };
    return {Text("Name"),       flag("InPrimaryKey"), flag("IsForeignKey"),        Text("DataType"),
            Text("SystemType"), Integer("Length"),    Integer("NumericPrecision"), Integer("NumericScale"),
            flag("Nullable"),   flag("Computed"),     Text("Description")};
}

// One situation for the column loader: CatalogViews is handed to it and chooses between the sys
// views and the old dbo tables, Database qualifies the object, and Selectable lists what the
// provider lets it read.
struct ColumnQueryCase {
    const char* Name;
    bool CatalogViews;
    std::u16string Database;
    std::set<std::u16string> Selectable;
    bool FlagsAsBits;
    // Fragments of the column query sent; empty when none is to be sent.
    std::vector<std::u16string> Sent;
};

// The views' query also reads others, such as sys.objects and sys.extended_properties. They are
// left out here and the query is still expected, so the loader must not make its decision depend
// on them.
const std::set<std::u16string> kSalesViews = {u"Sales.sys.tables", u"Sales.sys.indexes", u"Sales.sys.index_columns",
                                              u"Sales.sys.types"};
// All five are needed: the last case below removes dbo.systypes alone and expects that no column
// query is sent.
const std::set<std::u16string> kOldTables = {u"dbo.sysobjects", u"dbo.syscolumns", u"dbo.sysindexes",
                                             u"dbo.sysindexkeys", u"dbo.systypes"};
const std::set<std::u16string> kSalesOldTables = {u"Sales.dbo.sysobjects", u"Sales.dbo.syscolumns",
                                                  u"Sales.dbo.sysindexes", u"Sales.dbo.sysindexkeys",
                                                  u"Sales.dbo.systypes"};

// Which query is sent for which catalogue, behind which prefix; the object's names always go in as N'...'
// literals with their quotes doubled, and the foreign-key test of the old tables never takes the prefix.
TEST_F(MSSQLCatalogTest, TheColumnQueryForEachCatalogue) {
    // With the views and the old tables both readable, a case that passes CatalogViews as false
    // must still get the old tables' query. This shows that the flag decides and not what happens
    // to be readable.
    std::set<std::u16string> viewsAndOld = kSalesViews;
    viewsAndOld.insert(kSalesOldTables.begin(), kSalesOldTables.end());
    std::set<std::u16string> oneOldTableMissing = kOldTables;
    oneOldTableMissing.erase(u"dbo.systypes");
    // The object is d'bo.O'Hare in each case, so each quote must appear doubled in the condition:
    // N'd''bo' and N'O''Hare'. The second case has only old tables readable but asks for the
    // views, and the loader is expected to send the views' query without switching to the old one.
    const std::vector<ColumnQueryCase> cases = {
        {"catalogue views of another database",
         true,
         u"Sales",
         kSalesViews,
         true,
         {u"from Sales.sys.foreign_key_columns AS colfk", u"FROM Sales.sys.objects AS tbl",
          u"JOIN Sales.sys.extended_properties AS xp",
          u"WHERE (tbl.name=N'O''Hare' and SCHEMA_NAME(tbl.schema_id)=N'd''bo') ORDER BY clmns.column_id ASC"}},
        {"catalogue views unreadable, old tables readable: the views' query all the same",
         true,
         u"Sales",
         kSalesOldTables,
         true,
         {u"FROM Sales.sys.objects AS tbl"}},
        {"old tables of the current database, without a prefix",
         false,
         u"",
         kOldTables,
         false,
         {u"from dbo.sysforeignkeys AS colfk", u"FROM dbo.sysobjects AS tbl INNER JOIN dbo.sysusers AS stbl",
          u"(tbl.name=N'O''Hare' and stbl.name=N'd''bo') ORDER BY CAST(clmns.colid AS int) ASC"}},
        {"old tables of another database",
         false,
         u"Sales",
         viewsAndOld,
         true,
         {u"from dbo.sysforeignkeys AS colfk", u"FROM Sales.dbo.sysobjects AS tbl",
          u"LEFT OUTER JOIN Sales.dbo.systypes AS baset"}},
        {"no catalogue readable", true, u"Sales", {}, true, {}},
        {"one old table missing", false, u"", oneOldTableMissing, true, {}},
    };
    for (const ColumnQueryCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fixture for each case keeps the sent statements and the readable tables of one case
        // out of the next.
        CatalogFixture fixture;
        fixture.Provider.Selectable = c.Selectable;
        // The fragment is a column alias found in both forms of the query, so one recorded answer
        // serves the views and the old tables alike.
        fixture.Provider.Answers = {{u"AS [InPrimaryKey]",
                                     ColumnQueryColumns(c.FlagsAsBits),
                                     {{"ID", 1, 0, "int", "int", 4, 10, 0, 0, 0, Null()},
                                      {"Price", 0, 0, "money_t", "decimal", 9, 10, 2, 1, 0, "net price"},
                                      {"Total", 0, 0, "decimal", "decimal", 9, 18, 4, 1, 1, Null()},
                                      {"Name", 0, 0, "nvarchar", "nvarchar", 40, 0, 0, 0, 0, Null()}}}};
        // The rows are written with 0 and 1. When the flag columns are declared as bits, their
        // values become Booleans here, so that value and column type agree. Both forms must load
        // to the same fields.
        if (c.FlagsAsBits)
            for (std::vector<Value>& row : fixture.Provider.Answers[0].Rows)
                for (const int flag : {1, 2, 8, 9}) row[flag] = Value(row[flag].AsInteger() != 0);
        auto table = std::make_unique<TacMetadataTable>(&fixture.Container, fixture.Context);
        if (!c.Database.empty()) table->SetDatabase(Name(fixture.Context, {c.Database}).get());
        table->SetSchema(TastTokenIdentifier::CreateWithCase(fixture.Context, u"d'bo", false).get());
        table->SetName(TastTokenIdentifier::CreateWithCase(fixture.Context, u"O'Hare", false).get());
        // A field that exists beforehand shows that loading appends: it must stay first, and it
        // must be all that is left when no query is sent.
        table->GetFields().AddField().Name().AddName(u"kept", false);

        MSSQLLoadFields(fixture.Context, *table, c.CatalogViews);

        std::vector<std::u16string> queries;
        for (const std::u16string& sql : fixture.Provider.Sent)
            if (sql.find(u"AS [InPrimaryKey]") != std::u16string::npos) queries.push_back(sql);
        // The loader gives up quietly when the catalogue cannot be read: there is no query, no
        // exception and no change to the fields.
        if (c.Sent.empty()) {
            EXPECT_TRUE(queries.empty());
            EXPECT_EQ(DescribeFields(*table), "kept  0 0,0 null\n");
            continue;
        }
        ASSERT_EQ(queries.size(), 1u);
        for (const std::u16string& fragment : c.Sent)
            EXPECT_NE(queries[0].find(fragment), std::u16string::npos) << Utf16ToUtf8(fragment);
        // An empty database prefix has to vanish together with its dot. A blank followed by .sys
        // or .dbo would mean that the dot was left behind.
        EXPECT_EQ(queries[0].find(u" .sys"), std::u16string::npos);
        EXPECT_EQ(queries[0].find(u" .dbo"), std::u16string::npos);
        // The type shown is SystemType, not DataType: Price is declared as money_t and loads as
        // decimal, with length 9, precision 10 and scale 2. Its Nullable flag of 1 gives null, and
        // its description follows in quotes. Total has Computed set and ends in computed.
        EXPECT_EQ(DescribeFields(*table), "kept  0 0,0 null\n"
                                          "ID int 4 10,0 key\n"
                                          "Price decimal 9 10,2 null 'net price'\n"
                                          "Total decimal 9 18,4 null computed\n"
                                          "Name nvarchar 40 0,0\n");
    }
}

TEST_F(MSSQLCatalogTest, AnErrorOfTheColumnQueryReachesTheCaller) {
    // The tables are readable but no answer is recorded for the column query, so the loader gets
    // as far as sending it and the query fails. That error must come out, unlike a failure while
    // aggregates are loaded.
    f.Provider.Selectable = kOldTables;
    TacMetadataObject& table = Table(u"", u"dbo", u"t");
    EXPECT_THROW(MSSQLLoadFields(f.Context, table, false), EacQueryBuilderError);
}

// The return type columns complete the shape of the answer, but the tests compare only the schema
// and object names.
std::vector<RecordedColumn> AggregateColumns() {
    return {Text("SCHEMA_NAME"),         Text("OBJECT_NAME"),           Text("RETURN_TYPE_SCHEMA"),
            Text("RETURN_TYPE"),         Integer("RETURN_TYPE_LENGTH"), Integer("RETURN_TYPE_PRECISION"),
            Integer("RETURN_TYPE_SCALE")};
}

// Names holding dots, blanks, brackets and quotes each stay one part; an aggregate listed already, by the
// container or by an earlier row, is not added again.
TEST_F(MSSQLCatalogTest, UserAggregatesOfANamedDatabaseAreNamedByTheirParts) {
    // Two of the six rows must add nothing: the second Median repeats an earlier row, and Listed
    // is already in the container. With the entry made beforehand, that leaves five names.
    f.Provider.Answers = {{u"WHERE o.type = 'AF' ",
                           AggregateColumns(),
                           {{"dbo", "Median", "sys", "float", 8, 53, 0},
                            {"stats", "my.agg", "sys", "int", 4, 10, 0},
                            {"we ird", "x]y", "sys", "int", 4, 10, 0},
                            {"dbo", "O'Hare", "sys", "int", 4, 10, 0},
                            {"dbo", "Median", "sys", "float", 8, 53, 0},
                            {"dbo", "Listed", "sys", "int", 4, 10, 0}}}};
    // Added before the load with all three parts. The row holds only dbo and Listed, so the loader
    // has to put the database in front before it can see that the two are the same.
    f.Container.CustomAggregateFunctions().Add(*Name(f.Context, {u"Sales", u"dbo", u"Listed"}));
    const TastPtr<TSQLQualifiedName> sales = Name(f.Context, {u"Sales"});

    MSSQLLoadUserAggregates(f.Context, f.Container, sales.get());

    EXPECT_EQ(Aggregates(f.Container), "Sales|dbo|Listed\n"
                                       "Sales|dbo|Median\n"
                                       "Sales|stats|my.agg\n"
                                       "Sales|we ird|x]y\n"
                                       "Sales|dbo|O'Hare\n");
    const std::vector<std::u16string> sent = SentWith(u"WHERE o.type = 'AF' ");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(u"FROM Sales.sys.objects o INNER JOIN Sales.sys.schemas u"), std::u16string::npos);
    // The schemas view is joined twice, the second time as rs, and the database prefix must reach
    // that join as well.
    EXPECT_NE(sent[0].find(u"INNER JOIN Sales.sys.schemas rs ON"), std::u16string::npos);
}

TEST_F(MSSQLCatalogTest, UserAggregatesOfTheDefaultDatabase) {
    f.Provider.Selectable = {u"INFORMATION_SCHEMA.TABLES"};
    // Two queries follow one another. The first gives Sales as the current database, and the
    // second must use that value as its prefix; it also becomes the first part of the name loaded.
    f.Provider.Answers = {{u"select distinct cast(TABLE_CATALOG", {Text("CATALOG_NAME")}, {{"Sales"}}},
                          {u"WHERE o.type = 'AF' ", AggregateColumns(), {{"dbo", "Median", "sys", "float", 8, 53, 0}}}};
    MSSQLLoadUserAggregates(f.Context, f.Container, nullptr);
    EXPECT_EQ(Aggregates(f.Container), "Sales|dbo|Median\n");
    EXPECT_EQ(f.Provider.CountSent(u"FROM Sales.sys.objects o"), 1);
}

// Each of these loads nothing and reports nothing.
TEST_F(MSSQLCatalogTest, UserAggregatesThatCannotBeReadLeaveTheListAlone) {
    struct Case {
        const char* Name;
        bool CanRun;
        std::vector<RecordedAnswer> Answers;
    };
    // Each case stops one step later than the one before: SQL cannot run, the database query has
    // no answer, the database is known but the aggregate query has no answer, and finally the
    // answer arrives without OBJECT_NAME.
    const std::vector<Case> cases = {
        {"no SQL", false, {}},
        {"no default database", true, {}},
        {"the query fails", true, {{u"select distinct cast(TABLE_CATALOG", {Text("CATALOG_NAME")}, {{"Sales"}}}}},
        {"no name column",
         true,
         {{u"select distinct cast(TABLE_CATALOG", {Text("CATALOG_NAME")}, {{"Sales"}}},
          {u"WHERE o.type = 'AF' ", {Text("SCHEMA_NAME")}, {{"dbo"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CatalogFixture fixture;
        fixture.Syntax.DefaultDatabase = MSSQLGetDefaultDatabase;
        fixture.Provider.CanRun = c.CanRun;
        fixture.Provider.Answers = c.Answers;
        fixture.Provider.Selectable = {u"INFORMATION_SCHEMA.TABLES"};
        EXPECT_NO_THROW(MSSQLLoadUserAggregates(fixture.Context, fixture.Container, nullptr));
        EXPECT_EQ(Aggregates(fixture.Container), "");
        // When SQL cannot run, not even the query for the default database may be sent. The other
        // cases may send statements before they give up, so nothing is checked for them.
        if (!c.CanRun) {
            EXPECT_TRUE(fixture.Provider.Sent.empty());
        }
    }
}

} // namespace
} // namespace velmar::test
