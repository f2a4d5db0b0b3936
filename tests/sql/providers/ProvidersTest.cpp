/*
 * Loads catalogues over live connections and checks what ends up in a metadata container, how many
 * queries that takes, and how filters and failures behave. The parameterised tests share a fixture
 * that opens one connection per test, skips when the server is not available, and lays an empty
 * container over the connection's context. Tests load that container and compare sorted text
 * lines, leaving out what the test schema did not make: by name and, where there are schemas, by
 * the process id in the schema name. The tests after the instantiation do without the fixture and
 * open a connection themselves where they need one.
 */
#include "CatalogueServers.h"

#include "data/TDataSet.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/QueryBuilderError.h"
#include "sql/catalog/SQLiteCatalog.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataFilter.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataObjectsFetcher.h"
#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/metadata/MetadataRelation.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/QualifiedNamesList.h"
#include "sql/tree/Token.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <unistd.h>

namespace velmar::test {
namespace {

// Every table and view name the test schema is expected to hold, in UTF-8. An object with another
// name is ignored, so a server may hold more than the test made without upsetting the comparisons.
const std::set<std::string> kOurNames{"Customer", "Order Line",   "a\"b", "Größe", "x'; drop table t; --",
                                      "t",        "Big Customers"};

// Gives each test its own connection and container, so what one test loads or adds to its
// container does not reach the next.
class ProvidersTest : public testing::TestWithParam<CatalogueServer> {
protected:
    // A skip raised here keeps GoogleTest from running the test body, so the tests use connection_
    // and container_ without checking them for null.
    void SetUp() override {
        std::string whyNot;
        connection_ = CatalogueConnection::Open(GetParam(), whyNot);
        if (!connection_) GTEST_SKIP() << whyNot;
        container_ = std::make_unique<TacMetadataContainer>(nullptr, connection_->Context());
    }

    // "S." for the schema the test made, "O." for the other one, nothing where the server has no schemas of
    // ours; empty for an object that is not ours.
    std::string SchemaMark(const TacMetadataObject& object) const {
        // The mark "-" stands for an object to leave out. It has to differ from the empty mark of
        // the next line, which means an object of ours on a server without a second schema.
        if (!kOurNames.contains(Utf16ToUtf8(object.Name().Text()))) return "-";
        if (GetParam().OtherSchema.empty()) return "";
        const std::string schema = Utf16ToUtf8(object.Schema().Text());
        // The other schema's name may itself begin with prov_, so the first test rules it out.
        // Without that, its Customer would be marked "S." and pass for the main schema's table.
        if (schema.starts_with("prov_") && !schema.starts_with(GetParam().OtherSchema)) return "S.";
        if (schema.starts_with(GetParam().OtherSchema)) return "O.";
        return "-";
    }
    // Narrows the mark to this process: with process id 4711, a schema name has to contain 4711 to
    // count, so tables of the same names left or used by another run stay out. Without a second
    // schema the name alone decides.
    bool Ours(const TacMetadataObject& object) const {
        const std::string mark = SchemaMark(object);
        if (mark == "-") return false;
        const std::string pid = std::to_string(::getpid());
        return GetParam().OtherSchema.empty() || Utf16ToUtf8(object.Schema().Text()).find(pid) != std::string::npos;
    }

    // One line per object of ours, such as "table S.Customer" or, without schemas, "table
    // Customer". Nothing removes duplicates, so an object loaded twice shows up as a difference.
    std::vector<std::string> Objects(const TacMetadataContainer& container) const {
        std::vector<std::string> all;
        for (int i = 0; i < container.GetCount(); ++i) {
            const TacMetadataObject& object = container.GetObject(i);
            if (Ours(object))
                all.push_back(object.GetKindName() + " " + SchemaMark(object) + Utf16ToUtf8(object.Name().Text()));
        }
        // Sorted because the order in which a server lists its objects is not part of what is
        // tested; the expected lists are sorted the same way.
        std::sort(all.begin(), all.end());
        return all;
    }

    // Finds an object of the fixture's container by its plain name. The other schema is passed
    // over, so "Customer" means the main schema's table even where both have one. A missing name
    // throws, which fails the test with that name in the message.
    TacMetadataObject& Object(const std::string& name) const {
        for (int i = 0; i < container_->GetCount(); ++i) {
            TacMetadataObject& object = container_->GetObject(i);
            if (Ours(object) && SchemaMark(object) != "O." && Utf16ToUtf8(object.Name().Text()) == name) return object;
        }
        throw std::runtime_error("no object " + name);
    }

    // Declared before the container so that it is destroyed after it: the container is built over
    // the context this connection owns.
    std::unique_ptr<CatalogueConnection> connection_;
    std::unique_ptr<TacMetadataContainer> container_;
};

// Joins the first name part of each entry with commas, so a two-column key reads "No,Region" and
// an empty list gives an empty string. The order is kept, as the order of key columns is part of
// what the tests compare.
std::string Names(const TacMetadataQualifiedNamesList& names) {
    std::string text;
    for (int i = 0; i < names.GetCount(); ++i)
        text += (i > 0 ? "," : "") + Utf16ToUtf8(names.GetItem(i).GetToken(0)->Text());
    return text;
}

// Walks one full load from objects through fields to relations. The expected text varies with what
// the server kind declares: schemas add the marks and a second Customer, Keys adds the field
// suffixes, and Relations decides between three relations and none.
TEST_P(ProvidersTest, TheCatalogueBecomesTheExpectedContainer) {
    container_->LoadMetadata(nullptr, nullptr);
    const std::string s = GetParam().OtherSchema.empty() ? "" : "S.";
    std::vector<std::string> expected{
        "table " + s + "Customer",    "table " + s + "Order Line",           "table " + s + "a\"b",
        "table " + s + "Größe",       "table " + s + "x'; drop table t; --", "table " + s + "t",
        "view " + s + "Big Customers"};
    // Both Customer tables must appear, which shows that equal names in two schemas are not merged
    // into one object.
    if (!GetParam().OtherSchema.empty()) expected.push_back("table O.Customer");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Objects(*container_), expected);

    // Fields: names in table order, each with a type; keys and nullability where the source reports them.
    TacMetadataFieldsList& customer = Object("Customer").GetFields();
    // The list was taken by reference before this call and is filled in place, so the checks below
    // see the loaded fields.
    Object("Customer").LoadFields();
    ASSERT_EQ(customer.GetCount(), 3);
    std::vector<std::string> fields;
    for (int i = 0; i < customer.GetCount(); ++i) {
        const TacMetadataField& field = customer.GetField(i);
        EXPECT_NE(field.FieldType, ftUnknown) << i;
        // Builds "Region key" for a primary key column that takes no nulls and "Name null" for a
        // nullable one. Where the source reports no keys, the line is the bare name, so the flags
        // are not judged there.
        fields.push_back(
            Utf16ToUtf8(field.Name().GetToken(0)->Text()) +
            (GetParam().Keys ? std::string(field.PrimaryKey ? " key" : "") + (field.Nullable ? " null" : "") : ""));
    }
    const std::vector<std::string> expectedFields = GetParam().Keys
                                                        ? std::vector<std::string>{"Region key", "No key", "Name null"}
                                                        : std::vector<std::string>{"Region", "No", "Name"};
    EXPECT_EQ(fields, expectedFields);
    EXPECT_EQ(customer.GetField(2).Size, 40);
    // Names with quotes and letters beyond ASCII reach their fields through the probe.
    for (const auto& [table, field] :
         std::vector<std::pair<std::string, std::string>>{{"a\"b", "x'y"}, {"Größe", "Maß"}}) {
        // Each of these tables has a single column, so a count of one also shows that the quote in
        // a"b did not make the query read some other table.
        TacMetadataObject& object = Object(table);
        object.LoadFields();
        ASSERT_EQ(object.GetFields().GetCount(), 1) << table;
        EXPECT_EQ(Utf16ToUtf8(object.GetFields().GetField(0).Name().GetToken(0)->Text()), field);
    }

    // Relations: held by the referenced table, the referencing one as the child, column pairs in key order;
    // the same on every server.
    std::vector<std::string> relations;
    for (int i = 0; i < container_->GetCount(); ++i) {
        TacMetadataObject& object = container_->GetObject(i);
        if (!Ours(object)) continue;
        for (int r = 0; r < object.GetRelations().GetCount(); ++r) {
            // Customer lists its columns as Region, No, but its key pairs run No, Region. The
            // expected "Customer>Order Line(No,Region=Cust No,Cust Region)" therefore fails if
            // pairs are put in table order, or if the two keys between the same tables are mixed.
            const TacMetadataRelation& relation = object.GetRelations().GetRelation(r);
            relations.push_back(Utf16ToUtf8(object.Name().Text()) + ">" + Utf16ToUtf8(relation.ChildName().Text()) +
                                "(" + Names(relation.KeyFields()) + "=" + Names(relation.ChildFields()) + ")");
        }
    }
    std::sort(relations.begin(), relations.end());
    const std::vector<std::string> expectedRelations =
        GetParam().Relations ? std::vector<std::string>{"Customer>Order Line(No,Region=Cust No,Cust Region)",
                                                        "Customer>Order Line(No,Region=Ship No,Ship Region)",
                                                        "Order Line>Order Line(Id=Parent)"}
                             : std::vector<std::string>{};
    EXPECT_EQ(relations, expectedRelations);

    // The table whose name reads as SQL that drops another is listed, and nothing was dropped.
    EXPECT_NO_THROW(connection_->Provider().OpenSQL(u"select * from \"t\""));
}

// Compares the query count of two loads, the second with three more tables present. A loader that
// asked once per table would send at least three more and fail.
TEST_P(ProvidersTest, LoadingSendsAsManyQueriesWhateverTheNumberOfTables) {
    container_->LoadMetadata(nullptr, nullptr);
    const int before = connection_->TakeQueryCount();
    for (const char* name : {"more1", "more2", "more3"})
        connection_->Exec(std::string("create table ") + name + " (c integer)");
    // Taking the count also resets it, so whatever was counted while the tables were created is
    // thrown away and only the second load is measured.
    connection_->TakeQueryCount();
    TacMetadataContainer again(nullptr, connection_->Context());
    again.LoadMetadata(nullptr, nullptr);
    EXPECT_EQ(connection_->TakeQueryCount(), before);
    for (const char* name : {"more1", "more2", "more3"}) connection_->Exec(std::string("drop table ") + name);
}

TEST_P(ProvidersTest, AProviderErrorCarriesTheQueryText) {
    try {
        connection_->Provider().OpenSQL(u"select * from no_such_table_here");
        ADD_FAILURE() << "the query opened";
    } catch (const EacQueryBuilderError& e) {
        // The parts of the message are separated by carriage returns, not line feeds. Only the
        // beginning is compared, as the text after "Message:" comes from the driver and differs by
        // server.
        EXPECT_TRUE(std::string(e.what()).starts_with("Error executing query:\rselect * from no_such_table_here\r"
                                                      "Message:\r"))
            << e.what();
    }
}

// Runs one query twice, once with the filter given to the fetcher before it opens the query and
// once with the filter given to LoadObjects, and expects the same objects of ours from both.
TEST_P(ProvidersTest, AFilterSelectsTheSameObjectsOnTheServerAndInMemory) {
    const CatalogueServer& server = GetParam();
    if (server.Name.starts_with("ado_") || server.Name == "firebird_pack")
        GTEST_SKIP() << "the test's query reads SQLite's or the standard catalogue";
    TacMetadataFilter filter;
    filter.Add().ObjectMask = u"%Customer";
    filter.Add().ObjectMask = u"Order%";
    // The exclusion works against the two including masks: Customer and Order Line are asked for,
    // while Big Customers is named by the excluding rule.
    TacMetadataFilterItem& excluded = filter.Add();
    excluded.ObjectMask = u"Big%";
    excluded.Exclude = true;
    const bool sqlite = server.Name.starts_with("sqlite");
    const auto load = [&](TacMetadataContainer& container, bool onServer) {
        TacMetadataObjectFetcherFromQuery fetcher(connection_->Context());
        fetcher.SQL = sqlite ? u"select name from sqlite_master where type in ('table', 'view') and "
                               u"{D2A96EA6-30C3-45CB-9C88-C71927284386}"
                             : u"select table_schema, table_name from information_schema.tables where "
                               u"{D2A96EA6-30C3-45CB-9C88-C71927284386}";
        fetcher.SchemaFieldName = sqlite ? "" : "table_schema";
        fetcher.NameFieldName = sqlite ? "name" : "table_name";
        fetcher.DefaultObjectClass = MetadataObjectClassOf<TacMetadataTable>();
        if (onServer) {
            fetcher.Filter = &filter;
            fetcher.OpenQuery();
        }
        // The filter goes to one side only. Passing it here in the server run as well would let
        // the in-memory check hide a wrong condition in the query.
        fetcher.LoadObjects(container, onServer ? nullptr : &filter, nullptr);
    };
    TacMetadataContainer onServer(nullptr, connection_->Context());
    load(onServer, true);
    TacMetadataContainer inMemory(nullptr, connection_->Context());
    load(inMemory, false);
    EXPECT_EQ(Objects(onServer), Objects(inMemory));
    // Two empty lists would be equal too, so the comparison above proves something only if objects
    // were found.
    EXPECT_FALSE(Objects(onServer).empty());
}

// Adds a table to the container that the database does not have, then asks for its fields. The
// error has to reach the caller with the table's name in it, and the object has to keep a reason
// that can be read afterwards.
TEST_P(ProvidersTest, AnObjectWhoseFieldsCannotBeReadSaysWhyWhenAsked) {
    auto table = std::make_unique<TacMetadataTable>(container_.get(), connection_->Context());
    table->SetName(TastTokenIdentifier::CreateWithCase(connection_->Context(), u"no_such_table_here", true).get());
    // The reference is taken before the pointer is moved into the container, which owns the table
    // from then on.
    TacMetadataObject& object = *table;
    container_->AddObject(std::move(table));
    try {
        object.LoadFields();
        ADD_FAILURE() << "the fields of a missing table loaded";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_table_here"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(object.FieldsLoadError().empty());
}

// The server name becomes part of the test name, so it has to be unique and made of letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Servers, ProvidersTest, testing::ValuesIn(CatalogueServers()),
                         [](const testing::TestParamInfo<CatalogueServer>& server) { return server.param.Name; });

// The name goes in with quotes inside it and must come out unchanged, neither wrapped in quotes
// nor with its own doubled. A null name gives an empty string.
TEST(ADOMetadataProviderTest, TheConnectionIsGivenTheDatabaseNameWithoutQuotes) {
    CatalogueSyntax syntax;
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&syntax);
    TastPtr<TSQLQualifiedName> database = NewNode<TSQLQualifiedName>(context);
    database->AddName(u"Sales \"2024\"", true);
    EXPECT_EQ(ADODatabaseName(database.get()), "Sales \"2024\"");
    EXPECT_EQ(ADODatabaseName(nullptr), "");
}

// Names the connection's current default as the database to load, so the objects are known to be
// there, and checks that the default is the same after both loads.
TEST(ADOMetadataProviderTest, ANamedDatabaseIsLoadedAndTheDefaultSetBack) {
    const std::vector<CatalogueServer> servers = CatalogueServers();
    const auto server = std::find_if(servers.begin(), servers.end(),
                                     [](const CatalogueServer& s) { return s.Name == "ado_postgresql"; });
    std::string whyNot;
    std::unique_ptr<CatalogueConnection> connection = CatalogueConnection::Open(*server, whyNot);
    if (!connection) GTEST_SKIP() << whyNot;
    auto& provider = static_cast<TacADOMetadataProvider&>(connection->Provider());
    const std::string before = provider.Connection()->DefaultDatabase();
    TastPtr<TSQLQualifiedName> database = NewNode<TSQLQualifiedName>(connection->Context());
    database->AddName(Utf8ToUtf16(before), true);
    TacMetadataContainer container(nullptr, connection->Context());
    provider.LoadObjects(connection->Context(), container, nullptr, database.get());
    provider.LoadRelations(connection->Context(), container, nullptr, database.get());
    EXPECT_EQ(provider.Connection()->DefaultDatabase(), before);
    int relations = 0;
    for (int i = 0; i < container.GetCount(); ++i)
        if (container.GetObject(i).Name().Text() == u"Order Line" ||
            container.GetObject(i).Name().Text() == u"Customer")
            relations += container.GetObject(i).GetRelations().GetCount();
    // The test schema gives three: two from Order Line to Customer and one from Order Line to
    // itself. Objects are picked by name alone here, so tables of the same names elsewhere in the
    // database may add more.
    EXPECT_GE(relations, 3);
}

// Uses the first entry of the server list, which therefore has to be a SQLite one. An unavailable
// connection fails this test instead of skipping it.
TEST(SQLiteCatalogTest, AnAttachedDatabaseIsListedAndLoadedOnItsOwn) {
    const std::vector<CatalogueServer> servers = CatalogueServers();
    std::string whyNot;
    std::unique_ptr<CatalogueConnection> connection = CatalogueConnection::Open(servers.front(), whyNot);
    ASSERT_TRUE(connection) << whyNot;
    TacBaseSQLContext& context = connection->Context();
    EXPECT_EQ(SQLiteDetectServer(connection->Provider()), 2);
    connection->Exec("attach database ':memory:' as \"Other Db\"");
    connection->Exec("create table \"Other Db\".\"Customer\" (\"Id\" integer primary key)");
    // The reference names no column, and the referencing column has the same name as the table it
    // refers to, so "Customer" in the child fields below is the column.
    connection->Exec("create table \"Other Db\".\"Order Line\" (\"Customer\" integer references \"Customer\")");

    TSQLQualifiedNamesList names(context);
    EXPECT_EQ(SQLiteLoadDatabaseNames(context, names), 1);
    std::vector<std::string> listed;
    for (int i = 0; i < names.GetCount(); ++i) listed.push_back(Utf16ToUtf8(names.GetItem(i)->GetToken(0)->Text()));
    EXPECT_EQ(listed, (std::vector<std::string>{"main", "Other Db"}));

    TacMetadataContainer container(nullptr, context);
    TastPtr<TSQLQualifiedName> other = NewNode<TSQLQualifiedName>(context);
    other->AddName(u"Other Db", true);
    EXPECT_EQ(SQLiteLoadObjects(context, container, nullptr, other.get()), 1);
    EXPECT_EQ(SQLiteLoadRelations(context, container, nullptr, other.get()), 1);
    // Just the two tables of the attached database: anything taken from main, where the test
    // schema lives, would raise the count.
    ASSERT_EQ(container.GetCount(), 2);
    TacMetadataObject& customer = container.GetObject(0);
    EXPECT_EQ(Utf16ToUtf8(customer.Name().Text()), "Customer");
    EXPECT_EQ(Utf16ToUtf8(customer.Database().GetToken(0)->Text()), "Other Db");
    // A key that names its parent without columns relates the tables without key fields.
    ASSERT_EQ(customer.GetRelations().GetCount(), 1);
    EXPECT_EQ(Names(customer.GetRelations().GetRelation(0).ChildFields()), "Customer");
    EXPECT_EQ(customer.GetRelations().GetRelation(0).KeyFields().GetCount(), 0);
}

} // namespace
} // namespace velmar::test
