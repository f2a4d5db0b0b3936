// The catalogue routines of PostgreSQL, MySQL (on MariaDB) and Firebird against the servers scripts/services
// starts, over a test schema with what catalogues get wrong: composite keys whose columns come in another
// order than the table's, two keys between the same tables, a self reference, views, a routine with
// parameters, names with blanks, quotes and non-ASCII letters, mixed case, a table name that would end a
// string literal, and on PostgreSQL a second schema with a table of the same name, a partitioned table and a
// materialized view.
#include "sql/RecordedCatalog.h"

#include "drivers/ZConnection.h"
#include "sql/catalog/InterbaseCatalog.h"
#include "sql/catalog/MySQLCatalog.h"
#include "sql/catalog/PostgreSQLCatalog.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataFilter.h"
#include "sql/providers/ZEOSMetadataProvider.h"
#include "sql/tree/NodeWithCollection.h"
#include "support/DriverPackServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <unistd.h>

namespace velmar::test {
namespace {

using Loader = CatalogSyntaxProvider::Loader;

// All that differs between the servers: the dialect settings, the catalogue routines, the
// statements that build the schema, and the text a load must give. The factories below fill it by
// position, so a member added or moved here has to be added or moved in each of them.
struct ServerKind {
    std::string Name;
    bool Databases;
    bool Schemas;
    // How the server's own dialect reads unquoted names.
    TacIdentCaseSensitivity CaseRule;
    // Null for a kind without databases, such as Firebird below.
    std::function<TastNodeHandle(TacBaseSQLContext&)> DefaultDatabase;
    Loader Objects;
    Loader Relations;
    // Run in this order on each new connection. Where the database outlives the test, the list
    // begins by dropping what an earlier run may have left.
    std::vector<std::string> Schema;
    // What takes the test schema away again.
    std::vector<std::string> Drop;
    // Rules that keep the test schema's objects out of whatever else the database holds.
    std::vector<TacMetadataFilterItem> Own;
    // Objects as "kind schema.name", each followed by indented lines for the relations it holds as
    // the referenced table. For example "  cat_main.Child: a=qa, b=qb" says that qa and qb of
    // Child refer to a and b of the table above it.
    std::string Expected;
    // The table with a composite key, its columns b, a and Größe varchar(20) in that order.
    std::u16string KeyTable;
    // A filter that selects part of the schema, and what it selects.
    std::vector<TacMetadataFilterItem> Part;
    // Has to be a true part of Expected, neither empty nor the whole, or the filter test would
    // also pass with a filter that does nothing.
    std::string ExpectedPart;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// bytes of the struct.
void PrintTo(const ServerKind& kind, std::ostream* out) { *out << kind.Name; }

// Sets the two masks and leaves the rest of the item at its defaults. A mask of "%" takes any
// name, which is what the kinds without schemas pass for the schema.
TacMetadataFilterItem Rule(std::u16string schemaMask, std::u16string objectMask) {
    TacMetadataFilterItem item;
    item.SchemaMask = std::move(schemaMask);
    item.ObjectMask = std::move(objectMask);
    return item;
}

// The parent's columns are declared b, a but its primary key is (a, b), and the child refers to it
// once in each order, so pairs put in table order would show in the expected text. The partitioned
// table and its partition are expected as tables, the materialized view as a view, and the
// function not at all. The mask %Child% leaves out child_totals, as case counts, and the schema
// mask leaves out the Child of the other schema.
ServerKind PostgreSQL() {
    return {"PostgreSQL",
            true,
            true,
            TacIdentCaseSensitivity::icsSensitiveLowerCase,
            PostgreSQLGetDefaultDatabase,
            PostgreSQLLoadObjects,
            PostgreSQLLoadRelations,
            {"drop schema if exists cat_main cascade", "drop schema if exists \"Cat Other\" cascade",
             "create schema cat_main", "create schema \"Cat Other\"",
             "create table cat_main.\"Parent \"\"P\"\"\" (b integer not null, a integer not null, \"Größe\" "
             "varchar(20), primary key (a, b), unique (b, a))",
             "create table cat_main.\"Child\" (id integer not null primary key, pb integer, pa integer, qa integer, "
             "qb integer, parent_id integer, constraint fk_ba foreign key (pb, pa) references "
             "cat_main.\"Parent \"\"P\"\"\" (b, a), constraint fk_ab foreign key (qa, qb) references "
             "cat_main.\"Parent \"\"P\"\"\" (a, b), constraint fk_self foreign key (parent_id) references "
             "cat_main.\"Child\" (id))",
             "create table \"Cat Other\".\"Child\" (id integer)",
             "create table cat_main.\"x'; drop table t; --\" (c integer)", "create table cat_main.t (c integer)",
             "create view cat_main.\"Child View\" as select id from cat_main.\"Child\"",
             "create materialized view cat_main.child_totals as select count(*) as n from cat_main.\"Child\"",
             "create table cat_main.events (id integer, day date) partition by range (day)",
             "create table cat_main.events_2024 partition of cat_main.events for values from ('2024-01-01') to "
             "('2025-01-01')",
             "create function cat_main.child_count(p_min integer, p_max integer) returns integer language sql as "
             "'select 1'"},
            {"drop schema if exists cat_main cascade", "drop schema if exists \"Cat Other\" cascade"},
            {Rule(u"cat_main", u"%"), Rule(u"Cat Other", u"%")},
            "table Cat Other.Child\n"
            "table cat_main.Child\n"
            "  cat_main.Child: id=parent_id\n"
            "table cat_main.Parent \"P\"\n"
            "  cat_main.Child: a=qa, b=qb\n"
            "  cat_main.Child: b=pb, a=pa\n"
            "table cat_main.events\n"
            "table cat_main.events_2024\n"
            "table cat_main.t\n"
            "table cat_main.x'; drop table t; --\n"
            "view cat_main.Child View\n"
            "view cat_main.child_totals\n",
            u"Parent \"P\"",
            {Rule(u"cat_main", u"%Child%")},
            "table cat_main.Child\n"
            "  cat_main.Child: id=parent_id\n"
            "view cat_main.Child View\n"};
}

// With no schemas, the cat_ prefix sets the test's objects apart within the one database.
// ANSI_QUOTES is added to the session's mode, keeping the other modes, so it holds for this
// connection only. Child is dropped before Parent because InnoDB refuses to drop a table that a
// foreign key still refers to, and the extra unique key (b, a) gives fk_ba an index in the order
// of its columns. The procedure is created but not expected in the listing.
ServerKind MariaDB() {
    return {"MariaDB",
            true,
            false,
            TacIdentCaseSensitivity::icsNonSensitive,
            MySQLGetDefaultDatabase,
            MySQLLoadObjects,
            MySQLLoadRelations,
            // The probes of the fields write names in the SQL-92 dialect's quotes.
            {"set session sql_mode = concat(@@sql_mode, ',ANSI_QUOTES')", "drop view if exists `cat_Child View`",
             "drop table if exists `cat_Child`", "drop table if exists `cat_Parent \"P\"`",
             "drop table if exists `cat_x'; drop table t; --`", "drop procedure if exists `cat_child_count`",
             "create table `cat_Parent \"P\"` (b integer not null, a integer not null, `Größe` varchar(20), "
             "primary key (a, b), unique key (b, a)) engine=InnoDB",
             "create table `cat_Child` (id integer not null primary key, pb integer, pa integer, qa integer, qb "
             "integer, parent_id integer, constraint fk_ba foreign key (pb, pa) references `cat_Parent \"P\"` (b, "
             "a), constraint fk_ab foreign key (qa, qb) references `cat_Parent \"P\"` (a, b), constraint fk_self "
             "foreign key (parent_id) references `cat_Child` (id)) engine=InnoDB",
             "create table `cat_x'; drop table t; --` (c integer)",
             "create view `cat_Child View` as select id from `cat_Child`",
             "create procedure `cat_child_count`(in p_min integer, out p_count integer) select count(*) into "
             "p_count from `cat_Child` where id >= p_min"},
            {"drop view if exists `cat_Child View`", "drop table if exists `cat_Child`",
             "drop table if exists `cat_Parent \"P\"`", "drop table if exists `cat_x'; drop table t; --`",
             "drop procedure if exists `cat_child_count`"},
            {Rule(u"%", u"cat%")},
            "table cat_Child\n"
            "  cat_Child: id=parent_id\n"
            "table cat_Parent \"P\"\n"
            "  cat_Child: a=qa, b=qb\n"
            "  cat_Child: b=pb, a=pa\n"
            "table cat_x'; drop table t; --\n"
            "view cat_Child View\n",
            u"cat_Parent \"P\"",
            {Rule(u"%", u"cat_Child%")},
            "table cat_Child\n"
            "  cat_Child: id=parent_id\n"
            "view cat_Child View\n"};
}

// Nothing is dropped before or after, so every connection needs a database that does not hold
// these objects yet. Unquoted column names are stored in upper case, hence ID=PARENT_ID, while the
// quoted Größe keeps its case. Here fk_ba refers to (a, b), so pb pairs with A and pa with B,
// unlike on the other two servers. The procedure is part of the expected listing.
ServerKind Firebird() {
    return {"Firebird",
            false,
            false,
            TacIdentCaseSensitivity::icsSensitiveUpperCase,
            nullptr,
            FirebirdLoadObjects,
            FirebirdLoadRelations,
            {"create table \"Cat Parent \"\"P\"\"\" (b integer not null, a integer not null, \"Größe\" "
             "varchar(20), primary key (a, b))",
             "create table \"Cat Child\" (id integer not null primary key, pb integer, pa integer, qa integer, qb "
             "integer, parent_id integer, constraint fk_ba foreign key (pb, pa) references \"Cat Parent \"\"P\"\"\" "
             "(a, b), constraint fk_ab foreign key (qa, qb) references \"Cat Parent \"\"P\"\"\" (a, b), "
             "constraint fk_self foreign key (parent_id) references \"Cat Child\" (id))",
             "create table \"Cat x'; drop table t; --\" (c integer)",
             "create view \"Cat Child View\" as select id from \"Cat Child\"",
             "create procedure \"Cat Count\" (p_min integer, p_max integer) returns (n integer) as begin n = 1; "
             "suspend; end"},
            {},
            {Rule(u"%", u"Cat %")},
            "procedure Cat Count\n"
            "table Cat Child\n"
            "  Cat Child: ID=PARENT_ID\n"
            "table Cat Parent \"P\"\n"
            "  Cat Child: A=QA, B=QB\n"
            "  Cat Child: A=PB, B=PA\n"
            "table Cat x'; drop table t; --\n"
            "view Cat Child View\n",
            u"Cat Parent \"P\"",
            {Rule(u"%", u"Cat Child%")},
            "table Cat Child\n"
            "  Cat Child: ID=PARENT_ID\n"
            "view Cat Child View\n"};
}

// A connection of the kind with the test schema created, and a context routed to the kind's routines.
class ServerConnection {
public:
    // Wires the members together before the first statement runs. The context gets plain pointers
    // to the syntax and the provider, which this object owns.
    ServerConnection(const ServerKind& kind, ZConnectionSettings settings) {
        // Assigns only the settings part of the connection object, leaving the rest of it as
        // constructed.
        static_cast<ZConnectionSettings&>(connection_) = std::move(settings);
        provider_.SetConnection(&connection_);
        syntax_.Databases = kind.Databases;
        syntax_.Schemas = kind.Schemas;
        syntax_.SetIdentCaseSens(kind.CaseRule);
        syntax_.DefaultDatabase = kind.DefaultDatabase;
        syntax_.Objects = kind.Objects;
        syntax_.Relations = kind.Relations;
        Context.SetSyntaxProvider(&syntax_);
        Context.SetMetadataProvider(&provider_);
        // The tests of one server share its test schema: one at a time, until this connection ends.
        if (kind.Name == "MariaDB") provider_.OpenSQL(u"select get_lock('velmar_provider_tests', 120)");
        // Both locks belong to the session, so they last through the drops in the destructor and
        // end with the disconnect. pg_advisory_lock returns void, and calling it in the from
        // clause gives the query an ordinary integer column.
        if (kind.Name == "PostgreSQL") provider_.OpenSQL(u"select 1 from pg_advisory_lock(7301)");
        // Comes after the lock, as the first statements drop objects another process may be using.
        // If one of them throws, the destructor does not run, and what was created stays until the
        // next run's drops.
        for (const std::string& statement : kind.Schema) provider_.ExecSQLChecked(Utf8ToUtf16(statement));
        drop_ = kind.Drop;
    }
    // The drops need the open connection, so they come first; the context lets go of the provider
    // and the syntax before the connection closes.
    ~ServerConnection() {
        try {
            // The first failure ends the loop and leaves the remaining statements unsent. The
            // exception must not leave the destructor, where it would end the program.
            for (const std::string& statement : drop_) provider_.ExecSQLChecked(Utf8ToUtf16(statement));
        } catch (const std::exception&) {
            // The next run drops what is left before it creates the schema.
        }
        Context.SetMetadataProvider(nullptr);
        Context.SetSyntaxProvider(nullptr);
        connection_.Disconnect();
    }
    TacZEOSMetadataProvider& Provider() { return provider_; }

    // The objects and relations the filter selects, loaded into a new container and described; what sees is
    // handed the container before it goes.
    std::string Load(const std::vector<TacMetadataFilterItem>& rules,
                     const std::function<void(TacMetadataContainer&)>& sees = nullptr) {
        // The container lives only for this call, so the context points at it just while it is
        // loaded and looked at. References to its objects must not be kept after sees returns.
        TacMetadataContainer container(nullptr, Context);
        Context.SetMetadataContainer(&container);
        TacMetadataFilter filter;
        for (const TacMetadataFilterItem& rule : rules) filter.Add() = rule;
        // No rules means no filter at all, passed as null, and not a filter with nothing in it.
        container.LoadMetadata(rules.empty() ? nullptr : &filter, nullptr);
        const std::string text = DescribeContainer(container, false, true);
        if (sees) sees(container);
        Context.SetMetadataContainer(nullptr);
        return text;
    }

    // The first member, so it is destroyed last, when the provider and the syntax it pointed to
    // are already gone; the destructor clears both pointers for that reason.
    TacBaseSQLContext Context;

private:
    TZConnection connection_;
    TacZEOSMetadataProvider provider_;
    CatalogSyntaxProvider syntax_;
    std::vector<std::string> drop_;
};

// Opens a new connection with a newly built schema for each test, in a folder named after the
// process so that parallel runs do not share one.
class ServerCatalogTest : public ::testing::TestWithParam<ServerKind> {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("velmar-catalog-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::string whyNot;
        std::optional<ZConnectionSettings> settings = DriverPackServer(GetParam().Name, folder_, whyNot);
        if (!settings) GTEST_SKIP() << whyNot;
        // Not reached when the server is missing. connection_ then stays null, and TearDown, which
        // still runs, copes with that.
        connection_ = std::make_unique<ServerConnection>(GetParam(), *settings);
    }
    void TearDown() override {
        // The connection ends before its folder is deleted, since the folder was given to the
        // server setup and may hold files still in use. The error code form of remove_all does not
        // throw on failure.
        connection_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path folder_;
    std::unique_ptr<ServerConnection> connection_;
};

// Compares the whole listing as one text, so an extra or missing object, a wrong kind and a wrong
// column pair each fail it. The filter is what keeps other contents of the database out.
TEST_P(ServerCatalogTest, LoadsTheSchemasObjectsAndRelations) {
    EXPECT_EQ(connection_->Load(GetParam().Own), GetParam().Expected);
}

TEST_P(ServerCatalogTest, ALoadedTableGivesItsFieldsInTableOrder) {
    // The checks run inside the callback because the container is gone once Load returns. A failed
    // ASSERT leaves only the callback; the test is marked as failed all the same.
    connection_->Load(GetParam().Own, [&](TacMetadataContainer& container) {
        TacMetadataObject* table = nullptr;
        for (int i = 0; i < container.GetCount(); ++i)
            if (container.GetObject(i).Name().Text() == GetParam().KeyTable) table = &container.GetObject(i);
        ASSERT_NE(table, nullptr);
        table->LoadFields();
        TacMetadataFieldsList& fields = table->GetFields();
        ASSERT_EQ(fields.GetCount(), 3);
        std::vector<std::string> names;
        for (int i = 0; i < fields.GetCount(); ++i)
            names.push_back(Utf16ToUtf8(fields.GetField(i).GetNameStrNotQuoted()));
        // On a server that folds unquoted names to upper case, b and a come back as B and A. Größe
        // was quoted in the statement and is the same everywhere.
        const bool upper = GetParam().CaseRule == TacIdentCaseSensitivity::icsSensitiveUpperCase;
        EXPECT_EQ(names, (std::vector<std::string>{upper ? "B" : "b", upper ? "A" : "a", "Größe"}));
        EXPECT_EQ(fields.GetField(0).FieldType, ftInteger);
        EXPECT_EQ(fields.GetField(1).FieldType, ftInteger);
        // Either string type is accepted, as the driver chooses between them by server and
        // character set.
        EXPECT_TRUE(fields.GetField(2).FieldType == ftString || fields.GetField(2).FieldType == ftWideString);
        // The length must be the declared 20 characters, not a byte count, which would be larger
        // in a multi-byte character set.
        EXPECT_EQ(fields.GetField(2).Size, 20);
    });
}

// Checks the filter three ways: a filtered load against the written expectation, the same rules
// applied in memory to a full load, and a second filtered load against that in-memory result. A
// difference means the condition sent to the server and AcceptsName read a mask differently.
TEST_P(ServerCatalogTest, TheFilterSelectsTheSameObjectsOnTheServerAndInMemory) {
    const ServerKind& kind = GetParam();
    EXPECT_EQ(connection_->Load(kind.Part), kind.ExpectedPart);
    // Everything, then the objects the filter's rules take in memory.
    TacMetadataContainer all(nullptr, connection_->Context);
    connection_->Context.SetMetadataContainer(&all);
    // Loads all the database holds, not just the test schema, so the in-memory side also has to
    // turn down objects the test did not make.
    all.LoadMetadata(nullptr, nullptr);
    TacMetadataFilter filter;
    for (const TacMetadataFilterItem& rule : kind.Part) filter.Add() = rule;
    std::vector<std::string> accepted;
    for (int i = 0; i < all.GetCount(); ++i) {
        TacMetadataObject& object = all.GetObject(i);
        // A filter rule can be meant for one kind of object, so AcceptsName has to be told which.
        // Tables are the default, and a view or a procedure replaces it.
        TacMetadataFilterApplyFor applyFor = TacMetadataFilterApplyFor::mfTables;
        if (dynamic_cast<TacMetadataView*>(&object) != nullptr) applyFor = TacMetadataFilterApplyFor::mfViews;
        if (dynamic_cast<TacMetadataProcedure*>(&object) != nullptr) applyFor = TacMetadataFilterApplyFor::mfProcedures;
        // System objects are left out before the filter is asked, so a mask that happens to fit
        // one does not add a line.
        if (!object.System && filter.AcceptsName(applyFor, object.Schema().Text(), object.Name().Text()))
            accepted.push_back(object.GetKindName() + " " + SchemaAndName(object.Schema(), object.Name()) + "\n");
    }
    // Taken away before the next container is set, so that the filtered load does not work against
    // the full one.
    connection_->Context.SetMetadataContainer(nullptr);
    // Both lists are sorted before they are joined, so the comparison is about which objects were
    // selected and not about the order of loading.
    std::sort(accepted.begin(), accepted.end());
    std::string expected;
    for (const std::string& line : accepted) expected += line;
    TacMetadataContainer filtered(nullptr, connection_->Context);
    connection_->Context.SetMetadataContainer(&filtered);
    // Built afresh from the same rules, so the load does not depend on anything the in-memory pass
    // did with the first filter.
    TacMetadataFilter same;
    for (const TacMetadataFilterItem& rule : kind.Part) same.Add() = rule;
    filtered.LoadMetadata(&same, nullptr);
    std::vector<std::string> loaded;
    for (int i = 0; i < filtered.GetCount(); ++i)
        loaded.push_back(filtered.GetObject(i).GetKindName() + " " +
                         SchemaAndName(filtered.GetObject(i).Schema(), filtered.GetObject(i).Name()) + "\n");
    connection_->Context.SetMetadataContainer(nullptr);
    std::sort(loaded.begin(), loaded.end());
    std::string got;
    for (const std::string& line : loaded) got += line;
    EXPECT_EQ(got, expected);
}

// The kind's name ends up in the test name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Servers, ServerCatalogTest, ::testing::Values(PostgreSQL(), MariaDB(), Firebird()),
                         [](const ::testing::TestParamInfo<ServerKind>& param) { return param.param.Name; });

// Detection, version and current names on the real servers.
TEST(ServerCatalogAnswers, DetectAndNameTheirServers) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmar-catalog-answers-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    int servers = 0;
    // Goes through the servers in one test and passes over those that are not available, so a pass
    // may rest on one server alone.
    for (const ServerKind& kind : {PostgreSQL(), MariaDB(), Firebird()}) {
        std::string whyNot;
        std::optional<ZConnectionSettings> settings = DriverPackServer(kind.Name, folder, whyNot);
        if (!settings) continue;
        ++servers;
        // A copy without schema and drops, since these questions need only a connection. The name
        // stays, so the constructor still takes the server's lock, and it is released at the end
        // of each round when the connection is destroyed.
        ServerKind bare = kind;
        bare.Schema.clear();
        bare.Drop.clear();
        ServerConnection connection(bare, *settings);
        TacZEOSMetadataProvider& provider = connection.Provider();
        if (kind.Name == "PostgreSQL") {
            // A routine answers above zero for a server it knows and zero for a foreign one, so
            // each server is also put to another's routine.
            EXPECT_EQ(PostgreSQLDetectServer(provider), 2);
            EXPECT_EQ(MySQLDetectServer(provider), 0);
            const TastNodeHandle database = PostgreSQLGetDefaultDatabase(connection.Context);
            ASSERT_TRUE(database);
            // Compares with the settings used to connect. They can still be read because the
            // constructor was given a copy.
            EXPECT_EQ(PlainName(*NodeAs<TSQLQualifiedName>(database.get())), settings->Database);
            const TastPtr<TSQLIdentifiersCollection> schemas = NewNode<TSQLIdentifiersCollection>(connection.Context);
            EXPECT_EQ(PostgreSQLGetDefaultSchemas(connection.Context, *schemas), 1);
            // The default schemas have to include the system schema, which PostgreSQL searches
            // even when the search path does not name it.
            EXPECT_TRUE(schemas->ContainsText(u"pg_catalog"));
        } else if (kind.Name == "MariaDB") {
            EXPECT_EQ(MySQLDetectServer(provider), 2);
            EXPECT_EQ(PostgreSQLDetectServer(provider), 0);
            EXPECT_GE(MySQLGetServerVersion(provider), 100000);
            const TastNodeHandle database = MySQLGetDefaultDatabase(connection.Context);
            ASSERT_TRUE(database);
            EXPECT_EQ(PlainName(*NodeAs<TSQLQualifiedName>(database.get())), settings->Database);
        } else {
            // Both routines recognise the Firebird server but with different answers, 1 and 2, the
            // same values the InterBase and Firebird syntax providers are expected to give.
            EXPECT_EQ(FirebirdDetectServer(provider), 1);
            EXPECT_EQ(InterbaseDetectServer(provider), 2);
            EXPECT_EQ(PostgreSQLDetectServer(provider), 0);
        }
    }
    std::error_code ignored;
    // Every connection was local to its round of the loop, so none is open when the shared folder
    // is deleted.
    std::filesystem::remove_all(folder, ignored);
    if (servers == 0) GTEST_SKIP() << "no test servers: run scripts/services start";
}

} // namespace
} // namespace velmar::test
