// The ADO provider's road through an Access database's own catalogue: the rows of MSysObjects and MSysQueries
// typed as the catalogue object types them, and the objects the provider loads from them as the dialect's
// options ask, on recorded rows and on a file this program's Jet engine writes, read by the MDB Tools driver.

#include "support/ListDataSet.h"
#include "support/TempFolder.h"

#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "dialects/universal/ServerDescriptor.h"
#include "dialects/universal/UniversalSyntaxProvider.h"
#include "drivers/ADOConnection.h"
#include "export/db/jet/JetDatabase.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/providers/ADOMetadataProvider.h"
#include "sql/providers/AccessCatalogue.h"
#include "sql/tree/Token.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::UnorderedElementsAreArray;

// The Jet SQL dialect as far as the road asks it: whether the connection is an Access database, with which
// options. Like Access it has neither databases nor schemas.
class AccessSyntaxStandIn : public TacSQL92SyntaxProvider {
public:
    // Left empty, the connection does not count as Access and the provider falls back on the
    // driver's own table list.
    std::optional<TacAccessCatalogueOptions> Options;

    std::optional<TacAccessCatalogueOptions> AccessCatalogue() const override { return Options; }
    bool SupportsDatabases() const override { return false; }
    bool SupportsSchemas() const override { return false; }
};

// Takes the rows and hands them back opened, so that a data set can be built, opened and returned
// in one expression.
std::unique_ptr<ListDataSet> Opened(std::unique_ptr<ListDataSet> rows) {
    rows->Open();
    return rows;
}

// Each call builds a new data set, so one reading cannot leave its cursor or state to the next.
std::unique_ptr<ListDataSet> ObjectRows() {
    // The literal is too large for an int and would be unsigned; the cast makes it the negative
    // number -2147483646, which fits the integer column.
    constexpr int system = static_cast<int>(0x80000002);
    // The rows mix what is kept with what is dropped. Types 1, 4, 5 and 6 become tables,
    // pass-through tables, queries and links. Types 3, 8 and -32768 yield nothing, nor does the
    // last row, whose name is null. Among the tables the flags decide: MSysObjects has the high
    // bit set and is a system table, while MSysAccessObjects with plain 2 is an Access table.
    return Opened(std::make_unique<ListDataSet>(
        std::vector<ListDataSet::Column>{
            {"Id", ftInteger}, {"Name", ftWideString, 128}, {"Type", ftSmallint}, {"Flags", ftInteger}},
        ListDataSet::Rows{
            {251658241, "Tables", 3, 0},
            {2, "MSysObjects", 1, system},
            {3, "MSysQueries", 1, system},
            {100, "MSysAccessObjects", 1, 2},
            {101, "Customers", 1, 0},
            {102, "Linked Orders", 6, 2097152},
            {103, "dbo_Invoices", 4, 537001984},
            {104, "Big Customers", 5, 0},
            {105, "Customers By Town", 5, 0},
            {106, "Delete Old", 5, 32},
            {107, "All Names", 5, 128},
            {108, "Sales Crosstab", 5, 16},
            {109, "Customer Form", -32768, 0},
            {110, "CustomersOrders", 8, 0},
            {111, Value::Null(), 1, 0},
        }));
}

// Each query's rows; only Customers By Town declares a parameter (attribute 2).
std::unique_ptr<ListDataSet> QueryRows() {
    // ObjectId refers to the Id of an object row. Query 105 becomes a procedure through its
    // attribute 2. Query 106 has no such row and becomes one through its flags of 32 in the object
    // rows instead.
    return Opened(std::make_unique<ListDataSet>(
        std::vector<ListDataSet::Column>{{"ObjectId", ftInteger}, {"Attribute", ftSmallint}},
        ListDataSet::Rows{{104, 0},
                          {104, 5},
                          {104, 6},
                          {105, 0},
                          {105, 2},
                          {105, 5},
                          {106, 0},
                          {106, 5},
                          {107, 0},
                          {108, 0},
                          {108, 5}}));
}

// Lists the tables first and the procedures after them, each group in the catalogue's own order,
// as one line of type and name. Customers By Town therefore stands behind Sales Crosstab, although
// its row comes earlier.
std::vector<std::string> Typed(const TAccessCatalogue& catalogue) {
    std::vector<std::string> typed;
    for (const TAccessCatalogue::TTable& table : catalogue.Tables)
        typed.push_back(table.Type + " " + Utf16ToUtf8(table.Name));
    for (const std::u16string& procedure : catalogue.Procedures) typed.push_back("procedure " + Utf16ToUtf8(procedure));
    return typed;
}

TEST(AccessCatalogue, TheSystemTablesRowsBecomeTheCatalogueTypes) {
    const auto objects = ObjectRows();
    const auto queries = QueryRows();
    const TAccessCatalogue catalogue = TAccessCatalogue::FromRows(*objects, queries.get());
    EXPECT_TRUE(catalogue.ProceduresAvailable);
    // Fifteen rows give eleven entries, nine tables and views and two procedures. ElementsAre
    // compares the order too, so the tables must keep the order of their rows.
    EXPECT_THAT(Typed(catalogue),
                ElementsAre("SYSTEM TABLE MSysObjects", "SYSTEM TABLE MSysQueries", "ACCESS TABLE MSysAccessObjects",
                            "TABLE Customers", "LINK Linked Orders", "PASS-THROUGH dbo_Invoices", "VIEW Big Customers",
                            "VIEW All Names", "VIEW Sales Crosstab", "procedure Customers By Town",
                            "procedure Delete Old"));
}

// Without the query definitions a query that returns rows cannot be told from one that asks parameters.
TEST(AccessCatalogue, WithoutTheQueryDefinitionsEveryRowQueryIsAViewAndNoProcedureIsKnown) {
    const auto objects = ObjectRows();
    // A null pointer says that the definitions could not be read, which is different from an open
    // but empty data set.
    const TAccessCatalogue catalogue = TAccessCatalogue::FromRows(*objects, nullptr);
    EXPECT_FALSE(catalogue.ProceduresAvailable);
    // Customers By Town now appears as a view, in the place of its row. Delete Old is in neither
    // list: its flags still show that it is no view, and no procedures are collected.
    EXPECT_THAT(Typed(catalogue),
                ElementsAre("SYSTEM TABLE MSysObjects", "SYSTEM TABLE MSysQueries", "ACCESS TABLE MSysAccessObjects",
                            "TABLE Customers", "LINK Linked Orders", "PASS-THROUGH dbo_Invoices", "VIEW Big Customers",
                            "VIEW Customers By Town", "VIEW All Names", "VIEW Sales Crosstab"));
}

// An ADO provider whose connection answers the two catalogue queries with recorded rows; the definitions of
// the queries may be unreadable, as where the user lacks the right to read them.
class RecordedADOProvider : public TacADOMetadataProvider {
public:
    // The body runs once connection_ is constructed, so the base class is handed a finished
    // object. The connection is never opened.
    RecordedADOProvider() { SetConnection(&connection_); }

    bool QueriesReadable = true;
    // The texts of the queries in the order they were asked, failed ones included.
    std::vector<std::u16string> Sent;

    // Answers for the connection that is never opened, so that loading goes on to the queries.
    bool GetConnected() const override { return true; }
    std::unique_ptr<TDataSet> OpenSQL(const std::u16string& sql, const TParams* /*params*/,
                                      bool /*forwardOnly*/) override {
        // Recorded before the answer is chosen, so a query that throws below still shows up in the
        // list.
        Sent.push_back(sql);
        if (sql == TAccessCatalogue::ObjectsSQL) return ObjectRows();
        if (sql == TAccessCatalogue::QueriesSQL && QueriesReadable) return QueryRows();
        // Any other SQL ends here as well, so a query the test did not foresee gets no rows.
        throw Exception("no read permission on MSysQueries");
    }

private:
    TADOConnection connection_;
};

// Reduces each object to its kind, a mark for system objects and its name, for instance "table
// (system) MSysObjects", so that one string comparison covers all three.
std::vector<std::string> Loaded(const TacMetadataContainer& container) {
    std::vector<std::string> loaded;
    for (int i = 0; i < container.GetCount(); ++i) {
        const TacMetadataObject& object = container.GetObject(i);
        loaded.push_back(object.GetKindName() + (object.System ? " (system) " : " ") +
                         Utf16ToUtf8(object.Name().Text()));
    }
    return loaded;
}

struct RoadCase {
    const char* Name;
    // The first flag asks for linked tables, the second for procedures, as the cases below set
    // them.
    TacAccessCatalogueOptions Options;
    bool QueriesReadable;
    std::vector<std::string> Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages;
// without it the struct would appear as raw bytes.
void PrintTo(const RoadCase& c, std::ostream* out) { *out << c.Name; }

class AccessRoad : public ::testing::TestWithParam<RoadCase> {};

TEST_P(AccessRoad, TheDialectsOptionsChooseTheObjectTypesLoaded) {
    const RoadCase& c = GetParam();
    AccessSyntaxStandIn syntax;
    syntax.Options = c.Options;
    RecordedADOProvider provider;
    provider.QueriesReadable = c.QueriesReadable;
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&syntax);
    context.SetMetadataProvider(&provider);
    // The container is passed to the provider directly and not set on the context, so it holds
    // just what this one call loads.
    TacMetadataContainer container(nullptr, context);
    provider.LoadObjects(context, container, nullptr, nullptr);
    // The order of loading is left open here; only the set of objects counts.
    EXPECT_THAT(Loaded(container), UnorderedElementsAreArray(c.Expected));
    // Both queries are sent once and in this order, whatever the options are. The definitions are
    // needed even when no procedures are wanted, since they keep Customers By Town out of the
    // views.
    EXPECT_THAT(provider.Sent, ElementsAre(TAccessCatalogue::ObjectsSQL, TAccessCatalogue::QueriesSQL));
}

// What is loaded under every set of options. The Access table MSysAccessObjects counts as a system
// table here, and the linked and pass-through tables are missing because they depend on an option.
const std::vector<std::string> kTablesAndViews{"table (system) MSysObjects",
                                               "table (system) MSysQueries",
                                               "table (system) MSysAccessObjects",
                                               "table Customers",
                                               "view Big Customers",
                                               "view All Names",
                                               "view Sales Crosstab"};

// The list is taken by value, so the additions go to a copy and kTablesAndViews stays as it is for
// the other cases.
std::vector<std::string> With(std::vector<std::string> objects, std::initializer_list<const char*> more) {
    objects.insert(objects.end(), more.begin(), more.end());
    return objects;
}

// In the last case procedures are asked for but cannot be told apart: Customers By Town comes back
// as a view and Delete Old is not loaded at all.
INSTANTIATE_TEST_SUITE_P(
    Options, AccessRoad,
    ::testing::Values(
        // The Access dialect's defaults.
        RoadCase{
            "linked tables", {true, false}, true, With(kTablesAndViews, {"table Linked Orders", "table dbo_Invoices"})},
        // Also the universal dialect's answer for a connection it takes for Access.
        RoadCase{"neither linked tables nor procedures", {false, false}, true, kTablesAndViews},
        RoadCase{"queries with parameters",
                 {false, true},
                 true,
                 With(kTablesAndViews, {"procedure Customers By Town", "procedure Delete Old"})},
        RoadCase{"both",
                 {true, true},
                 true,
                 With(kTablesAndViews, {"table Linked Orders", "table dbo_Invoices", "procedure Customers By Town",
                                        "procedure Delete Old"})},
        RoadCase{
            "query definitions unreadable", {false, true}, false, With(kTablesAndViews, {"view Customers By Town"})}),
    [](const ::testing::TestParamInfo<RoadCase>& tested) {
        std::string name;
        // A test's name may hold only letters, digits and underscores, so "linked tables" becomes
        // "linkedtables". The names must still differ once the blanks are gone. The cast is needed
        // because isalnum is undefined for a negative char.
        for (const char c : std::string(tested.param.Name))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

// The universal dialect asks for the catalogue only while it takes the server for Access, and then for neither
// linked tables nor procedures.
TEST(AccessCatalogue, TheUniversalDialectTakingTheServerForAccessListsTablesViewsAndSystemTables) {
    TacUniversalSyntaxProvider universal;
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&universal);
    // Before a server is preferred the dialect does not take the connection for Access.
    EXPECT_FALSE(universal.AccessCatalogue());
    universal.SetPreferredServer(TacUniversalSyntaxServerType::ustMSAccess);
    // Without a connection to ask, the preferred server is taken.
    universal.UpdateActiveDescriptor(context);
    RecordedADOProvider provider;
    // The provider is attached only after the descriptor is updated. It reports itself connected,
    // and the update above relies on there being no connection to ask.
    context.SetMetadataProvider(&provider);
    TacMetadataContainer container(nullptr, context);
    provider.LoadObjects(context, container, nullptr, nullptr);
    EXPECT_THAT(Loaded(container), UnorderedElementsAreArray(kTablesAndViews));
}

// A file the engine writes, read through the MDB Tools driver as the program's Access connection reads it.
class AccessFileRoad : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = folder_.File("catalogue.mdb");
        auto db = TJetDatabase::Create(file_, TJetFormat::Jet4, 1252);
        TJetColumn id;
        id.Name = "ID";
        id.Type = TJetType::Long;
        TJetColumn name;
        name.Name = "Name";
        name.Size = 50;
        db->CreateTable("Customers", {id, name});
        db->CreateTable("Order Lines", {id});
        // The engine lets go of the file before the driver opens it, so the driver reads a
        // finished file.
        db->Close();
        connection_.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file_);
        try {
            connection_.Open();
        } catch (const Exception& error) {
            // The skip returns from SetUp at once and the test body is not run, so the wiring
            // below can rely on an open connection.
            GTEST_SKIP() << "the MDB Tools ODBC driver is not installed: " << error.what();
        }
        provider_.SetConnection(&connection_);
        context_.SetSyntaxProvider(&syntax_);
        context_.SetMetadataProvider(&provider_);
    }

    // Members are destroyed from the last to the first: the context before the syntax and provider
    // it points to, the provider before its connection, and the folder at the very end, when the
    // connection to the file in it is gone.
    TempFolder folder_;
    std::string file_;
    TADOConnection connection_;
    TacADOMetadataProvider provider_;
    AccessSyntaxStandIn syntax_;
    TacBaseSQLContext context_;
};

TEST_F(AccessFileRoad, TheDriverReadsBothSystemTables) {
    // Asks the provider directly and not through LoadObjects, so the dialect's options play no
    // part and are left unset.
    const std::unique_ptr<TDataSet> objects = provider_.OpenSQL(TAccessCatalogue::ObjectsSQL);
    const std::unique_ptr<TDataSet> queries = provider_.OpenSQL(TAccessCatalogue::QueriesSQL);
    const TAccessCatalogue catalogue = TAccessCatalogue::FromRows(*objects, queries.get());
    EXPECT_TRUE(catalogue.ProceduresAvailable);
    // A superset, because the file may hold further system tables beside the ones named.
    EXPECT_THAT(Typed(catalogue), IsSupersetOf({"SYSTEM TABLE MSysObjects", "SYSTEM TABLE MSysQueries",
                                                "TABLE Customers", "TABLE Order Lines"}));
    // The file has no queries. Procedures are available, since the definitions could be read, and
    // yet there are none.
    EXPECT_TRUE(catalogue.Procedures.empty());
}

TEST_F(AccessFileRoad, TheTablesAreLoadedAsTablesAndTheSystemTablesAsSystemTables) {
    // Both options are on, so a link or procedure wrongly seen in the file would be loaded and not
    // filtered out.
    syntax_.Options = TacAccessCatalogueOptions{true, true};
    TacMetadataContainer container(nullptr, context_);
    provider_.LoadObjects(context_, container, nullptr, nullptr);
    const std::vector<std::string> loaded = Loaded(container);
    EXPECT_THAT(loaded, IsSupersetOf({"table Customers", "table Order Lines", "table (system) MSysObjects"}));
    // Each entry begins with its kind, so the prefix rules out views and procedures.
    for (const std::string& object : loaded)
        EXPECT_TRUE(object.starts_with("table ") || object.starts_with("table (system) MSys")) << object;
}

// Another dialect takes the driver's own table list, which holds the same tables.
TEST_F(AccessFileRoad, WithoutTheAccessDialectTheDriversTableListIsRead) {
    // The options stay unset in this test, which is what makes the syntax answer that this is not
    // Access.
    TacMetadataContainer container(nullptr, context_);
    provider_.LoadObjects(context_, container, nullptr, nullptr);
    EXPECT_THAT(Loaded(container), IsSupersetOf({"table Customers", "table Order Lines"}));
}

} // namespace
} // namespace velmar::test
