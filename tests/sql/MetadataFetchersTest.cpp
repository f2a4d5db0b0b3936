/*
 * Runs the metadata fetchers over small in-memory catalogues and checks what they load: relations,
 * objects, fields, and database and schema names. Catalogue builds the dataset, a test tells the
 * fetcher which column holds what, and the load fills a container or list that helpers render as
 * text, so that one comparison covers content and order. FetcherFixture supplies the context and
 * container the fetchers work in. For fetchers that send a query, CatalogueProvider takes the
 * place of the connection, returning prepared rows and recording the SQL. Fetcher settings must be
 * complete before the load call, which reads them.
 */
#include "sql/metadata/MetadataFixture.h"

#include "data/ClientDataSet.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/metadata/MetadataFieldsFetcher.h"
#include "sql/metadata/MetadataFilter.h"
#include "sql/metadata/MetadataNamesFetchers.h"
#include "sql/metadata/MetadataObjectsFetcher.h"
#include "sql/metadata/MetadataRelationsFetcher.h"
#include "sql/tree/QualifiedNamesList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velmar::test {
namespace {

using Columns = std::vector<std::pair<std::string, TFieldType>>;
using Rows = std::vector<std::vector<Value>>;

// A dataset holding the rows; a Value() cell stays null.
std::unique_ptr<TClientDataSet> Catalogue(const Columns& columns, const Rows& rows) {
    // The steps depend on each other: field definitions first, then CreateDataSet to make the
    // fields from them, and only then rows.
    auto dataSet = std::make_unique<TClientDataSet>();
    // Text columns need a width, and 100 is ample for the values used here; the other types take
    // none.
    for (const auto& [name, type] : columns) dataSet->FieldDefs().Add(name, type, type == ftString ? 100 : 0);
    dataSet->CreateDataSet();
    for (const std::vector<Value>& row : rows) {
        dataSet->Append();
        // Cells are matched to columns by position, so a row must list its values in the order of
        // the column definitions. A shorter row leaves its last fields unset.
        for (std::size_t i = 0; i < row.size(); ++i)
            if (!row[i].IsEmpty()) dataSet->Fields()[static_cast<int>(i)]->SetValue(row[i]);
        dataSet->Post();
    }
    // Appending leaves the cursor on the last row posted, so it is moved back to the start before
    // the dataset is handed out.
    dataSet->First();
    return dataSet;
}

std::string Text(const TastTokenIdentifier& identifier) { return Utf16ToUtf8(identifier.Text()); }

// Joins the names with commas, taking only the first token of each; a longer qualified name would
// show just that part.
std::string Names(const TacMetadataQualifiedNamesList& names) {
    std::string text;
    for (int i = 0; i < names.GetCount(); ++i)
        text += (i > 0 ? "," : "") + Utf16ToUtf8(names.GetItem(i).GetToken(0)->Text());
    return text;
}

// Every relation of the container: "holder>child(key fields=child fields)", holder and child by name,
// "!" after the holder when it holds the foreign-key side.
std::vector<std::string> Relations(const TacMetadataContainer& container) {
    // Order matters in the result: objects as they stand in the container, then the relations of
    // each as they were added. A two-column key from A to B reads "A>B(ID1,ID2=X1,X2)", with the
    // holder's fields to the left of the equals sign.
    std::vector<std::string> all;
    for (int i = 0; i < container.GetCount(); ++i) {
        TacMetadataObject& object = container.GetObject(i);
        for (int r = 0; r < object.GetRelations().GetCount(); ++r) {
            const TacMetadataRelation& relation = object.GetRelations().GetRelation(r);
            all.push_back(Text(object.Name()) + (relation.ForeignKeySide ? "!" : "") + ">" +
                          Text(relation.ChildName()) + "(" + Names(relation.KeyFields()) + "=" +
                          Names(relation.ChildFields()) + ")");
        }
    }
    return all;
}

// The SQL-92 dialect without databases, with tables A, B and C in schema S.
struct FetcherFixture {
    MetadataSyntaxProvider syntax;
    MetadataTestProvider connection;
    TacBaseSQLContext context;
    // The container is built from the context, so it has to be declared after it; members are
    // destroyed in reverse order, which also lets the container go first.
    TacMetadataContainer container{nullptr, context};

    // The context receives the addresses of the other members, so a fixture is meant to stay where
    // it was created. A test may later replace a provider through the same setters.
    FetcherFixture() {
        syntax.Databases = false;
        context.SetSyntaxProvider(&syntax);
        context.SetMetadataProvider(&connection);
        context.SetMetadataContainer(&container);
    }
    void AddTables(std::initializer_list<std::u16string> names) {
        for (const std::u16string& name : names) {
            auto table = std::make_unique<TacMetadataTable>(&container, context);
            // The temporary handle lives to the end of the statement, which covers the call that
            // gets the raw pointer.
            table->SetSchema(MakeIdentifier(context, u"S", true).get());
            table->SetName(MakeIdentifier(context, name, true).get());
            // The table is named before it is added, and the move hands its ownership to the
            // container.
            container.AddObject(std::move(table));
        }
    }
};

// The order here is the order of the cells in the relation rows below. ORDINAL is the position of
// a column within its key, and KEY_ID is null except in the case about key ids.
const Columns kRelationColumns{{"PK_SCHEMA", ftString}, {"PK_TABLE", ftString}, {"PK_COLUMN", ftString},
                               {"FK_SCHEMA", ftString}, {"FK_TABLE", ftString}, {"FK_COLUMN", ftString},
                               {"ORDINAL", ftInteger},  {"KEY_ID", ftInteger}};

Value Null() { return Value::Null(); }

// The catalogue gives one row per key column, so the fetcher has to find where one key ends and
// the next begins. A change of tables, an ordinal that starts again or a different key id each
// begin a new key.
TEST(MetadataRelationsFetcherTest, RowsBecomeKeysHeldByTheReferencedObject) {
    struct Case {
        const char* situation;
        Rows rows;
        // Copied to LoadInvertedRelations, which decides whether the referenced or the referencing
        // object holds the relation.
        bool inverted;
        std::vector<std::string> expected;
    };
    // Ordinals 1, 1, 2 between A and B give two keys: the second 1 closes the first key, and the 2
    // joins the one just begun. With key ids 7 and 8 the ordinals 1, 2 would look like one
    // composite key, but the ids split them. Only the referenced object has to be in the
    // container: rows whose key table is GONE vanish, while C keeps its relation to the child
    // GONE.
    const std::vector<Case> cases{
        {"a composite key ends where the ordinal starts again",
         {{"S", "A", "ID1", "S", "B", "X1", 1, Null()},
          {"S", "A", "ID2", "S", "B", "X2", 2, Null()},
          {"S", "A", "ID1", "S", "C", "Y", 1, Null()}},
         false,
         {"A>B(ID1,ID2=X1,X2)", "A>C(ID1=Y)"}},
        {"a key column order other than the table's stays in the order of the rows",
         {{"S", "A", "ID2", "S", "B", "X2", 1, Null()}, {"S", "A", "ID1", "S", "B", "X1", 2, Null()}},
         false,
         {"A>B(ID2,ID1=X2,X1)"}},
        {"two keys between the same tables, one after the other",
         {{"S", "A", "ID1", "S", "B", "X1", 1, Null()},
          {"S", "A", "ID1", "S", "B", "X2", 1, Null()},
          {"S", "A", "ID2", "S", "B", "X3", 2, Null()}},
         false,
         {"A>B(ID1=X1)", "A>B(ID1,ID2=X2,X3)"}},
        {"a self reference", {{"S", "A", "ID1", "S", "A", "PARENT", 1, Null()}}, false, {"A>A(ID1=PARENT)"}},
        // A skipped key must move past its rows whatever position the key before it left.
        {"keys of referenced objects not in the container are skipped, also first and after another key",
         {{"S", "GONE", "ID", "S", "A", "G", 1, Null()},
          {"S", "GONE", "ID2", "S", "A", "G2", 2, Null()},
          {"S", "A", "ID1", "S", "B", "X1", 1, Null()},
          {"S", "A", "ID2", "S", "B", "X2", 2, Null()},
          {"S", "GONE", "ID", "S", "B", "G", 1, Null()},
          {"S", "C", "ID", "S", "GONE", "G", 1, Null()},
          {"S", "C", "ID", "S", "A", "C_ID", 1, Null()}},
         false,
         {"A>B(ID1,ID2=X1,X2)", "C>GONE(ID=G)", "C>A(ID=C_ID)"}},
        {"the same key listed twice is kept once",
         {{"S", "A", "ID1", "S", "B", "X1", 1, Null()}, {"S", "A", "ID1", "S", "B", "X1", 1, Null()}},
         false,
         {"A>B(ID1=X1)"}},
        {"a key id tells keys apart where the ordinals do not",
         {{"S", "A", "ID1", "S", "B", "X1", 1, 7}, {"S", "A", "ID2", "S", "B", "X2", 2, 8}},
         false,
         {"A>B(ID1=X1)", "A>B(ID2=X2)"}},
        {"inverted relations are held by the referencing object",
         {{"S", "A", "ID1", "S", "B", "X1", 1, Null()}, {"S", "A", "ID2", "S", "B", "X2", 2, Null()}},
         true,
         {"B!>A(X1,X2=ID1,ID2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // A new fixture for each case keeps relations loaded by one case from showing up in the
        // next, or from being taken for duplicates there.
        FetcherFixture fixture;
        // GONE is left out on purpose, since the skipping case needs a name the container does not
        // hold.
        fixture.AddTables({u"A", u"B", u"C"});
        // This has to be set before LoadRelations, because it steers which object receives each
        // relation.
        fixture.container.LoadInvertedRelations = c.inverted;
        std::unique_ptr<TClientDataSet> rows = Catalogue(kRelationColumns, c.rows);
        TacMetadataRelationsFetcherFromDataset fetcher(fixture.context);
        fetcher.Dataset = rows.get();
        fetcher.PKSchemaFieldName = "PK_SCHEMA";
        fetcher.PKNameFieldName = "PK_TABLE";
        fetcher.PKColumnFieldName = "PK_COLUMN";
        fetcher.FKSchemaFieldName = "FK_SCHEMA";
        fetcher.FKNameFieldName = "FK_TABLE";
        fetcher.FKColumnFieldName = "FK_COLUMN";
        fetcher.OrdinalFieldName = "ORDINAL";
        // The column is configured for every case, so the cases with null ids also show that
        // grouping then falls back on tables and ordinals.
        fetcher.KeyIdFieldName = "KEY_ID";
        fetcher.LoadRelations(fixture.container, nullptr, nullptr);
        EXPECT_EQ(Relations(fixture.container), c.expected);
    }
}

// Here a row is a complete key, so no grouping takes place and the two rows from A to B stay two
// relations. The first row is skipped because GONE is not in the container.
TEST(MetadataRelationsFetcherTest, ListModeReadsAWholeKeyFromOneRow) {
    FetcherFixture fixture;
    fixture.AddTables({u"A", u"B"});
    std::unique_ptr<TClientDataSet> rows =
        Catalogue({{"PK_TABLE", ftString}, {"PK_COLUMNS", ftString}, {"FK_TABLE", ftString}, {"FK_COLUMNS", ftString}},
                  {{"GONE", "a", "B", "x"}, {"A", "a; b", "B", "x;y;"}, {"A", "c", "B", "z"}});
    TacMetadataRelationsFetcherFromDataset fetcher(fixture.context);
    fetcher.Dataset = rows.get();
    // Setting a separator makes the column fields hold lists. "a; b" gives a and b without the
    // space, and the closing separator in "x;y;" adds no third column.
    fetcher.ColumnListSeparator = u";";
    // The rows have no schema column, so fixed schema names are given; they equal the schema S in
    // which the fixture created the tables.
    fetcher.PKSchemaName = u"S";
    fetcher.FKSchemaName = u"S";
    fetcher.PKNameFieldName = "PK_TABLE";
    fetcher.PKColumnFieldName = "PK_COLUMNS";
    fetcher.FKNameFieldName = "FK_TABLE";
    fetcher.FKColumnFieldName = "FK_COLUMNS";
    fetcher.LoadRelations(fixture.container, nullptr, nullptr);
    EXPECT_EQ(Relations(fixture.container), (std::vector<std::string>{"A>B(a,b=x,y)", "A>B(c=z)"}));
}

// The dataset has no FK_TABLE column and no rows either, so the error has to come from looking up
// the columns and not from reading a value.
TEST(MetadataRelationsFetcherTest, AMissingRequiredColumnIsAnError) {
    FetcherFixture fixture;
    std::unique_ptr<TClientDataSet> rows = Catalogue({{"PK_TABLE", ftString}}, {});
    TacMetadataRelationsFetcherFromDataset fetcher(fixture.context);
    fetcher.Dataset = rows.get();
    fetcher.PKNameFieldName = "PK_TABLE";
    fetcher.FKNameFieldName = "FK_TABLE";
    EXPECT_THROW(fetcher.LoadRelations(fixture.container, nullptr, nullptr), EDatabaseError);
}

// "kind name schema system" per object, in order.
std::vector<std::string> Objects(const TacMetadataContainer& container) {
    std::vector<std::string> all;
    for (int i = 0; i < container.GetCount(); ++i) {
        const TacMetadataObject& object = container.GetObject(i);
        // An object without a schema leaves two spaces in a row, as in "table T5  system" below.
        all.push_back(object.GetKindName() + " " + Text(object.Name()) + " " + Text(object.Schema()) +
                      (object.System ? " system" : ""));
    }
    return all;
}

// A dialect whose public schema is "public" in lower case.
class PublicSchemaSyntax : public MetadataSyntaxProvider {
public:
    // An object found in the schema named here is loaded with an empty schema, as the expected
    // line for T5 shows.
    TastNodeHandle GetPublicSchemaName(TacBaseSQLContext& context) const override {
        return MakeIdentifier(context, u"public", true);
    }
};

// The kind comes from comparing the whole type text with the configured lists, case included:
// "ACCESS TABLE" is not taken for "TABLE", and "table" matches nothing, so T3 is dropped. Where a
// user flag column is configured, an object counts as the system's unless the flag says otherwise.
// That is why T1 is marked as system, and T4 is not, although its type is in the system list.
TEST(MetadataObjectsFetcherTest, TypeAndFlagValuesDecideKindAndSystemFlag) {
    FetcherFixture fixture;
    PublicSchemaSyntax syntax;
    // This provider replaces the one the fixture configured, so databases have to be switched off
    // again.
    syntax.Databases = false;
    fixture.context.SetSyntaxProvider(&syntax);
    std::unique_ptr<TClientDataSet> rows = Catalogue(
        {{"SCHEMA", ftString}, {"NAME", ftString}, {"TYPE", ftString}, {"USER_FLAG", ftInteger}, {"NOTE", ftString}},
        {
            {"app", "T1", "TABLE", Null(), "first"},
            {"app", "T2", "ACCESS TABLE", Null(), Value()},
            {"app", "T3", "table", Null(), Value()},
            {"app", "T4", "SYSTEM TABLE", 1, Value()},
            {"INFORMATION_SCHEMA", "V1", "VIEW", Null(), Value()},
            {"public", "T5", "TABLE", Null(), Value()},
            {"app", "", "TABLE", Null(), Value()},
            {"app", "P1", "PROC", Null(), Value()},
            {"my schema", "Naïve \"x\"", "SYN", Null(), Value()},
        });
    TacMetadataObjectFetcherFromDataset fetcher(fixture.context);
    fetcher.Dataset = rows.get();
    fetcher.SchemaFieldName = "SCHEMA";
    fetcher.NameFieldName = "NAME";
    fetcher.TypeFieldName = "TYPE";
    fetcher.UserFlagFieldName = "USER_FLAG";
    fetcher.DescriptionFieldName = "NOTE";
    fetcher.TableTypeValues = {"TABLE"};
    fetcher.SystemTableTypeValues = {"SYSTEM TABLE", "ACCESS TABLE"};
    fetcher.ViewTypeValues = {"VIEW"};
    fetcher.ProcedureTypeValues = {"PROC"};
    fetcher.SynonymTypeValues = {"SYN"};
    fetcher.UserFlagValues = {1};
    // V1 is in this schema, but its null user flag alone would mark it as system here; the next
    // test shows the schema list deciding by itself.
    fetcher.SystemSchemas().AddText(u"INFORMATION_SCHEMA");
    fetcher.LoadObjects(fixture.container, nullptr, nullptr);
    // A null user flag is not empty and matches no user value, so only T4 counts as the user's.
    EXPECT_EQ(Objects(fixture.container), (std::vector<std::string>{
                                              "table T1 app system",
                                              "table T2 app system",
                                              "table T4 app",
                                              "view V1 INFORMATION_SCHEMA system",
                                              "table T5  system",
                                              "procedure P1 app system",
                                              "synonym Naïve \"x\" my schema system",
                                          }));
    // The text of the description column ends up in the object's short description; index 0 is T1,
    // the first row.
    EXPECT_EQ(Utf16ToUtf8(fixture.container.GetObject(0).ShortDescription), "first");
}

// Without a user flag column an object is the user's unless something marks it as system. "Y" does
// so for T2, and the schema list does so for V1 although its flag is "N". X has a type in none of
// the lists and there is no default class, so it is not loaded.
TEST(MetadataObjectsFetcherTest, SystemFlagsAndSchemasWithoutAUserFlag) {
    FetcherFixture fixture;
    std::unique_ptr<TClientDataSet> rows =
        Catalogue({{"SCHEMA", ftString}, {"NAME", ftString}, {"TYPE", ftString}, {"SYS", ftString}},
                  {{"app", "T1", "TABLE", "N"},
                   {"app", "T2", "TABLE", "Y"},
                   {"INFORMATION_SCHEMA", "V1", "VIEW", "N"},
                   {"app", "X", "OTHER", "N"}});
    TacMetadataObjectFetcherFromDataset fetcher(fixture.context);
    fetcher.Dataset = rows.get();
    fetcher.SchemaFieldName = "SCHEMA";
    fetcher.NameFieldName = "NAME";
    fetcher.TypeFieldName = "TYPE";
    fetcher.SystemFlagFieldName = "SYS";
    fetcher.SystemFlagValues = {"Y"};
    fetcher.TableTypeValues = {"TABLE"};
    fetcher.ViewTypeValues = {"VIEW"};
    fetcher.SystemSchemas().AddText(u"INFORMATION_SCHEMA");
    fetcher.LoadObjects(fixture.container, nullptr, nullptr);
    EXPECT_EQ(Objects(fixture.container),
              (std::vector<std::string>{"table T1 app", "table T2 app system", "view V1 INFORMATION_SCHEMA system"}));
}

// The flag is raised while T1 is being added. T1 stays in the container, and T2 and T3 are not
// loaded.
TEST(MetadataObjectsFetcherTest, AbortLoadingStopsBeforeTheNextRow) {
    FetcherFixture fixture;
    std::unique_ptr<TClientDataSet> rows = Catalogue({{"NAME", ftString}}, {{"T1"}, {"T2"}, {"T3"}});
    // The handler runs during the load, once an object is added, which makes it a place from which
    // a caller can stop the loading.
    fixture.container.OnObjectAdded = [&](TacMetadataContainer& container, TacMetadataObject&) {
        container.AbortLoading = true;
    };
    TacMetadataObjectFetcherFromDataset fetcher(fixture.context);
    fetcher.Dataset = rows.get();
    fetcher.NameFieldName = "NAME";
    // There is no type column to choose a kind, so the default class makes each row a table.
    fetcher.DefaultObjectClass = MetadataObjectClassOf<TacMetadataTable>();
    fetcher.LoadObjects(fixture.container, nullptr, nullptr);
    EXPECT_EQ(fixture.container.GetCount(), 1);
}

// A connection whose queries give the rows the test sets, recording each text it was asked to open.
class CatalogueProvider : public MetadataTestProvider {
public:
    // The rows come back whatever the SQL says, so a condition in the text removes nothing, and
    // any filtering seen in a result was done in memory. Each call builds a new dataset, which the
    // caller owns.
    std::unique_ptr<TDataSet> OpenSQL(const std::u16string& sql, const TParams* = nullptr, bool = false) override {
        Sent.push_back(sql);
        return Catalogue(ResultColumns, ResultRows);
    }
    // Lets a test play a connection that refuses queries, by clearing CanRun before the load.
    bool CanExecSQL() const override { return CanRun; }

    bool CanRun = true;
    Columns ResultColumns;
    Rows ResultRows;
    // Texts are kept in the order of the calls, so the size also tells how many queries were
    // opened.
    std::vector<std::u16string> Sent;
};

// The provider ignores the condition and returns all four rows, so CUSTOMERS and the ORDERS of
// schema "old" can only be removed by the filter in memory. The text sent is then checked
// separately for the same filter.
TEST(MetadataObjectsFetcherTest, AFilterSelectsTheSameObjectsInTheQueryAndInMemory) {
    FetcherFixture fixture;
    CatalogueProvider provider;
    fixture.context.SetMetadataProvider(&provider);
    provider.ResultColumns = {{"TABLE_SCHEMA", ftString}, {"TABLE_NAME", ftString}};
    provider.ResultRows = {{"app", "ORDERS"}, {"app", "ORDER_LINES"}, {"app", "CUSTOMERS"}, {"old", "ORDERS"}};
    TacMetadataFilter filter;
    TacMetadataFilterItem& item = filter.Add();
    // Both masks of an item must fit: "ORDER%" accepts the ORDERS of "old" too, and the schema
    // mask is what rules it out.
    item.SchemaMask = u"app";
    item.ObjectMask = u"ORDER%";
    TacMetadataObjectFetcherFromQuery fetcher(fixture.context);
    // One placeholder appears twice, to check that each occurrence is replaced and not just the
    // first.
    fetcher.SQL = u"select * from t where {D2A96EA6-30C3-45CB-9C88-C71927284386} and "
                  u"{ECDC625C-F3BD-4A65-AC25-828D3C06DAD0} or {D2A96EA6-30C3-45CB-9C88-C71927284386}";
    fetcher.SchemaFieldName = "TABLE_SCHEMA";
    fetcher.NameFieldName = "TABLE_NAME";
    fetcher.DefaultObjectClass = MetadataObjectClassOf<TacMetadataTable>();
    fetcher.LoadObjects(fixture.container, &filter, nullptr);
    EXPECT_EQ(Objects(fixture.container), (std::vector<std::string>{"table ORDERS app", "table ORDER_LINES app"}));
    // ASSERT stops the test here if nothing was sent, since the lines below read the first
    // element.
    ASSERT_EQ(provider.Sent.size(), 1u);
    // The expected text is built with the filter's own method, so this checks which condition goes
    // into which placeholder, not how the condition is worded. The repeated placeholder stands for
    // the tables condition, the one between them for the views condition.
    const std::u16string condition = filter.BuildSQLCondition(fixture.context, u"TABLE_SCHEMA", u"TABLE_NAME",
                                                              TacMetadataFilterApplyFor::mfTables, u"%", u"_");
    EXPECT_EQ(Utf16ToUtf8(provider.Sent[0]),
              Utf16ToUtf8(u"select * from t where " + condition + u" and " +
                          filter.BuildSQLCondition(fixture.context, u"TABLE_SCHEMA", u"TABLE_NAME",
                                                   TacMetadataFilterApplyFor::mfViews, u"%", u"_") +
                          u" or " + condition));

    // From here on the same provider refuses to run SQL, and a second fetcher has to report that
    // instead of sending its text.
    provider.CanRun = false;
    TacMetadataObjectFetcherFromQuery refused(fixture.context);
    refused.SQL = u"select 1";
    // The message matters as well as the throw, so the exception is caught by hand; ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
        refused.LoadObjects(fixture.container, nullptr, nullptr);
        ADD_FAILURE() << "a provider that cannot run SQL was asked to";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Executing SQL queries is not supported by this metadata provider.");
    }
}

// With no filter, each placeholder becomes "(0=0)", which is true for every row and keeps the
// "and" between them valid SQL. The provider has no rows to return, because only the text sent is
// of interest.
TEST(MetadataObjectsFetcherTest, WithoutAFilterThePlaceholdersSelectEverything) {
    FetcherFixture fixture;
    CatalogueProvider provider;
    fixture.context.SetMetadataProvider(&provider);
    provider.ResultColumns = {{"TABLE_NAME", ftString}};
    TacMetadataObjectFetcherFromQuery fetcher(fixture.context);
    fetcher.SQL = u"select * from t where {C9B6D410-A51F-4FD8-9A70-F947D847697A} and "
                  u"{9A785FEF-8428-4D8A-8059-21AA7B87C31E}";
    fetcher.LoadObjects(fixture.container, nullptr, nullptr);
    ASSERT_EQ(provider.Sent.size(), 1u);
    EXPECT_EQ(Utf16ToUtf8(provider.Sent[0]), "select * from t where (0=0) and (0=0)");
}

// "name type size precision scale key nullable readonly short|long" per field.
std::vector<std::string> Fields(const TacMetadataFieldsList& fields) {
    std::vector<std::string> all;
    for (int i = 0; i < fields.GetCount(); ++i) {
        const TacMetadataField& f = fields.GetField(i);
        // Flags add a word only when set, and the bar is written even when both descriptions are
        // empty. A plain field therefore ends in " |", as in "NAME varchar 40 0 0 |".
        all.push_back(Utf16ToUtf8(f.Name().GetToken(0)->Text()) + " " + Utf16ToUtf8(f.FieldTypeName) + " " +
                      std::to_string(f.Size) + " " + std::to_string(f.Precision) + " " + std::to_string(f.Scale) +
                      (f.PrimaryKey ? " key" : "") + (f.Nullable ? " null" : "") + (f.ReadOnly ? " ro" : "") + " " +
                      Utf16ToUtf8(f.ShortDescription) + "|" + Utf16ToUtf8(f.LongDescription));
    }
    return all;
}

// Rows are matched to fields by name, so a name met again updates its field. NAME appears twice
// and ends with size 40 and not nullable, as the later row says, but keeps its place before PRICE.
// The type name loses its bracketed part: "numeric (10, 2)" becomes "numeric", while precision 10
// and scale 2 come from their own columns. A null size reads as 0.
TEST(MetadataFieldsFetcherTest, RowsFillFieldsAndFlagsFollowTheConfiguredValues) {
    FetcherFixture fixture;
    TacMetadataFieldsList fields(fixture.context);
    // This field exists before the load, so the row for KEPT fills it in place and it stays first
    // in the list. Its short description is set here to show that the load leaves "mine" alone
    // while adding the long one.
    fields.AddField().Name().AddName(u"KEPT", true);
    fields.GetField(0).ShortDescription = u"mine";
    std::unique_ptr<TClientDataSet> rows =
        Catalogue({{"NAME", ftString},
                   {"TYPE", ftString},
                   {"LEN", ftInteger},
                   {"PREC", ftInteger},
                   {"SCALE", ftInteger},
                   {"NULLS", ftString},
                   {"KEY", ftBoolean},
                   {"RO", ftString},
                   {"NOTE", ftString}},
                  {
                      {"ID", "integer", Null(), 10, 0, "NO", true, "1", "id"},
                      {"NAME", "varchar(30)", 30, Null(), Null(), "YES", false, "0", Value()},
                      {"PRICE", "numeric (10, 2)", Null(), 10, 2, Null(), false, "maybe", Value()},
                      {"KEPT", "text", 5, 0, 0, "YES", false, "0", "other"},
                      {"", "text", 5, 0, 0, "YES", false, "0", Value()},
                      {"NAME", "varchar(40)", 40, Null(), Null(), "NO", false, "0", Value()},
                  });
    TacMetadataFieldsFetcherFromDataset fetcher(fixture.context);
    fetcher.Dataset = rows.get();
    fetcher.NameFieldName = "NAME";
    fetcher.TypeNameFieldName = "TYPE";
    fetcher.SizeFieldName = "LEN";
    fetcher.PrecisionFieldName = "PREC";
    fetcher.ScaleFieldName = "SCALE";
    fetcher.NullableFieldName = "NULLS";
    fetcher.NullableTrueValues = {"YES"};
    fetcher.PrimaryKeyFieldName = "KEY";
    // A value that cannot occur in the column, so the key flag on ID can only come from the
    // Boolean itself.
    fetcher.PrimaryKeyTrueValues = {"no such value"};
    // No true values are given for this column, so its text is converted instead: "1" makes ID
    // read-only and "0" leaves the others writable.
    fetcher.ReadOnlyFieldName = "RO";
    fetcher.LongDescriptionFieldName = "NOTE";
    fetcher.LoadFields(fields);
    // A null nullable value matches no true value; a Boolean key column is itself whatever is configured; a
    // read-only text that does not convert gives the base answer (not read-only).
    EXPECT_EQ(Fields(fields), (std::vector<std::string>{
                                  "KEPT text 5 0 0 null mine|other",
                                  "ID integer 0 10 0 key ro |id",
                                  "NAME varchar 40 0 0 |",
                                  "PRICE numeric 0 10 2 |",
                              }));
}

// Of the four rows only "main" and " aux " yield a name. The same rows are read by a database
// fetcher that trims and a schema fetcher that does not, which shows that trimming happens only on
// request.
TEST(MetadataNamesFetchersTest, DatabaseAndSchemaNamesSkipEmptyRows) {
    FetcherFixture fixture;
    std::unique_ptr<TClientDataSet> rows = Catalogue({{"NAME", ftString}}, {{"main"}, {""}, {Null()}, {" aux "}});
    TSQLQualifiedNamesList databases(fixture.context);
    TacMetadataDatabasesFetcherFromDataset databaseFetcher(fixture.context);
    databaseFetcher.Dataset = rows.get();
    databaseFetcher.NameFieldName = "NAME";
    databaseFetcher.TrimValues = true;
    databaseFetcher.LoadDatabases(databases);
    // The count is asserted first because the next line reads the second item.
    ASSERT_EQ(databases.GetCount(), 2);
    EXPECT_EQ(Utf16ToUtf8(databases.GetItem(1)->GetToken(0)->Text()), "aux");

    TastPtr<TSQLIdentifiersCollection> schemas = NewNode<TSQLIdentifiersCollection>(fixture.context);
    TacMetadataSchemasFetcherFromDataset schemaFetcher(fixture.context);
    // The dataset was already read to its end by the database fetcher, so finding both names again
    // shows that a load does not depend on where the cursor was left.
    schemaFetcher.Dataset = rows.get();
    schemaFetcher.NameFieldName = "NAME";
    schemaFetcher.LoadSchemas(*schemas);
    ASSERT_EQ(schemas->GetCount(), 2);
    // The blanks around the name are kept, because TrimValues was not set on this fetcher.
    EXPECT_EQ(Text(schemas->GetItem(1)), " aux ");

    // An empty query text loads nothing and sends nothing.
    CatalogueProvider provider;
    fixture.context.SetMetadataProvider(&provider);
    // No SQL is assigned to this fetcher. The list still holds the two names loaded earlier, so an
    // unchanged count shows that the load neither adds to it nor clears it.
    TacMetadataDatabasesFetcherFromQuery empty(fixture.context);
    empty.LoadDatabases(databases);
    EXPECT_EQ(databases.GetCount(), 2);
    EXPECT_TRUE(provider.Sent.empty());
}

} // namespace
} // namespace velmar::test
