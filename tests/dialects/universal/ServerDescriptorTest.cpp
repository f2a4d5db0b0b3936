// The server descriptors: their constant answers per server kind, which catalogue operations reach the server
// at all, and what their detection makes of the probe answers a server gives.
#include "dialects/universal/ServerDescriptor.h"

#include "sql/RecordedCatalog.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedNamesList.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmar::test {
namespace {

using Kind = TacUniversalSyntaxServerType;
using Case = TacIdentCaseSensitivity;

// One row of expected answers for a server kind. Make builds a new descriptor on each call, so no
// test sees state another test left in one.
struct DescriptorAnswers {
    const char* Name;
    std::function<std::unique_ptr<TacServerDescriptor>()> Make;
    Kind ServerType;
    Case CaseRule;
    bool NestedJoins;
    bool CrossJoin;
    bool ConditionAsValue;
    bool Databases;
    bool Schemas;
    const char16_t* Quotes;
    // Which of the default database, default schemas, database list, objects and relations ask the server;
    // the others answer none at once.
    const char* AsksServer;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
// messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const DescriptorAnswers& answers, std::ostream* out) { *out << answers.Name; }

// Wraps the construction of T in a function returning the base pointer, so that rows of different
// descriptor classes share one type.
template <class T>
std::function<std::unique_ptr<TacServerDescriptor>()> Maker() {
    // The unique_ptr to T converts to the declared base pointer when std::function returns it.
    return [] { return std::make_unique<T>(); };
}

// The table feeds both the parameterized tests and the detection test. Its row order matters: the
// detection test asks the descriptors in this order and compares by position, so a row added or
// moved here needs the same change in each Expected list there. The unknown descriptor stays last.
const std::vector<DescriptorAnswers>& Descriptors() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid, also while the tests are being registered before main runs.
    static const std::vector<DescriptorAnswers> rows = {
        // name, kind, case, nested, cross, condition, databases, schemas, quotes, asks the server
        {"MSSQL", Maker<TacMSSQLDescriptor>(), Kind::ustMSSQL, Case::icsNonSensitive, false, true, false, true, true,
         u"[]", "database schemas list objects relations"},
        {"MSAccess", Maker<TacMSAccessDescriptor>(), Kind::ustMSAccess, Case::icsNonSensitive, true, false, true, false,
         false, u"[]", ""},
        {"MySQL", Maker<TacMySQLDescriptor>(), Kind::ustMySQL, Case::icsSensitiveUpperCase, false, true, true, true,
         false, u"``", "database list objects relations"},
        {"Oracle", Maker<TacOracleDescriptor>(), Kind::ustOracle, Case::icsSensitiveUpperCase, false, true, false,
         false, true, u"\"\"", "schemas objects relations"},
        {"PostgreSQL", Maker<TacPostgreSQLDescriptor>(), Kind::ustPostgreSQL, Case::icsSensitiveLowerCase, false, true,
         true, true, true, u"\"\"", "database schemas objects relations"},
        {"Firebird", Maker<TacFirebirdDescriptor>(), Kind::ustFirebird, Case::icsSensitiveUpperCase, false, false,
         false, false, false, u"\"\"", "objects relations"},
        {"Interbase", Maker<TacInterbaseDescriptor>(), Kind::ustInterbase, Case::icsSensitiveUpperCase, false, false,
         false, false, false, u"\"\"", "objects relations"},
        {"DB2", Maker<TacDB2Descriptor>(), Kind::ustDB2, Case::icsSensitiveUpperCase, false, true, false, true, true,
         u"\"\"", "database schemas objects relations"},
        {"Sybase", Maker<TacSybaseDescriptor>(), Kind::ustSybase, Case::icsNonSensitive, false, true, false, true, true,
         u"[]", "database schemas list objects relations"},
        {"Informix", Maker<TacInformixDescriptor>(), Kind::ustInformix, Case::icsSensitiveUpperCase, false, true, false,
         true, true, u"\"\"", "objects relations"},
        {"SQLite", Maker<TacSQLiteDescriptor>(), Kind::ustSQLite, Case::icsSensitiveUpperCase, false, true, false,
         false, false, u"\"\"", "objects"},
        {"Unknown", Maker<TacUnknownServerDescriptor>(), Kind::ustUnknown, Case::icsNonSensitive, false, true, false,
         true, true, u"\"\"", ""},
    };
    return rows;
}

// Carries no state of its own; it only binds the tests to a row, and each test makes its
// descriptor from that row.
class ServerDescriptorTest : public ::testing::TestWithParam<DescriptorAnswers> {};

TEST_P(ServerDescriptorTest, AnswersTheConstantsOfItsServerKind) {
    const DescriptorAnswers& row = GetParam();
    const std::unique_ptr<TacServerDescriptor> descriptor = row.Make();
    EXPECT_EQ(descriptor->ServerType(), row.ServerType);
    EXPECT_EQ(descriptor->GetIdentCaseSens(), row.CaseRule);
    EXPECT_EQ(descriptor->RequiresNestedJoins(), row.NestedJoins);
    EXPECT_EQ(descriptor->SupportsCrossJoin(), row.CrossJoin);
    EXPECT_EQ(descriptor->AllowsConditionAsValue(), row.ConditionAsValue);
    EXPECT_EQ(descriptor->SupportsDatabases(), row.Databases);
    EXPECT_EQ(descriptor->SupportsSchemas(), row.Schemas);
    // Both quotes are checked as one string, opening first: "[" and "]" must give "[]", and
    // MySQL's two backticks "``".
    EXPECT_EQ(descriptor->GetOpeningQuote() + descriptor->GetClosingQuote(), row.Quotes);
}

// On a connection that fails every statement: an operation with a catalogue routine sends its SQL and answers
// none, the others answer none without sending anything.
TEST_P(ServerDescriptorTest, AsksTheServerOnlyWhereItHasACatalogueRoutine) {
    const DescriptorAnswers& row = GetParam();
    const std::unique_ptr<TacServerDescriptor> descriptor = row.Make();
    CatalogFixture f;
    std::string asked;
    // Runs one operation and notes its name if it sent SQL. Sent is cleared first, so that
    // statements of an earlier operation are not counted for this one. Each call must also answer
    // false, whether it asked or not.
    const auto run = [&](const char* operation, const std::function<bool()>& call) {
        f.Provider.Sent.clear();
        EXPECT_FALSE(call()) << operation;
        // The space goes only between names, so Oracle ends with "schemas objects relations" and a
        // descriptor that never asks with an empty string.
        if (!f.Provider.Sent.empty()) asked += std::string(asked.empty() ? "" : " ") + operation;
    };
    // The name comes back as an object, whose conversion to bool must be explicit; false means no
    // name was found.
    run("database", [&] { return static_cast<bool>(descriptor->GetDefaultDatabaseName(f.Context)); });
    const TastPtr<TSQLIdentifiersCollection> schemas = NewNode<TSQLIdentifiersCollection>(f.Context);
    run("schemas", [&] { return descriptor->GetDefaultSchemaNames(f.Context, *schemas); });
    TSQLQualifiedNamesList names(f.Context);
    run("list", [&] { return descriptor->GetDatabasesList(f.Context, names); });
    run("objects", [&] { return descriptor->LoadMetadataObjects(f.Context, f.Container, nullptr, nullptr); });
    run("relations", [&] { return descriptor->LoadMetadataRelations(f.Context, f.Container, nullptr, nullptr); });
    // The names are joined in the order of the calls above, so the words in AsksServer must keep
    // that order: database, schemas, list, objects, relations.
    EXPECT_EQ(asked, row.AsksServer);
    // A failed load must leave no half-read objects or relations in the container.
    EXPECT_EQ(f.Container.GetCount(), 0);
}

// Separates two ways of getting no answer. A probe that was sent and failed denies the server,
// while a connection that cannot run SQL leaves the question open and must not be sent anything.
TEST_P(ServerDescriptorTest, CannotTellWithoutSQLAndDeniesAServerThatFailsItsProbe) {
    const std::unique_ptr<TacServerDescriptor> descriptor = GetParam().Make();
    // With no recorded answers, every probe sent to this provider fails.
    RecordedCatalogProvider failing;
    EXPECT_EQ(descriptor->IsSupportConnectedServer(failing),
              GetParam().ServerType == Kind::ustUnknown ? daCannotTell : daNotThisServer);
    // The unknown descriptor has no probe, so it alone must send nothing; the others must really
    // have asked before they deny.
    EXPECT_EQ(failing.Sent.empty(), GetParam().ServerType == Kind::ustUnknown);
    RecordedCatalogProvider noSQL;
    noSQL.CanRun = false;
    EXPECT_EQ(descriptor->IsSupportConnectedServer(noSQL), daCannotTell);
    EXPECT_TRUE(noSQL.Sent.empty());
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Kinds, ServerDescriptorTest, ::testing::ValuesIn(Descriptors()),
                         [](const ::testing::TestParamInfo<DescriptorAnswers>& param) { return param.param.Name; });

// Shortens the recorded answers below: a result column of wide string type with the given name.
RecordedColumn Text(std::string name) { return {std::move(name), ftWideString}; }

// A server that answers its own probe: each descriptor's detection of it. Only a certain answer (2) chooses a
// descriptor; Firebird and Informix never give one.
TEST(ServerDescriptorDetection, ReadsTheProbeAnswersOfEachServer) {
    // A simulated server: the only probes it answers, and what each descriptor must conclude from
    // them.
    struct Server {
        const char* Name;
        std::vector<RecordedAnswer> Answers;
        // The answers of the descriptors in detection order, then the unknown one.
        std::vector<int> Expected;
    };
    // Each Expected list has twelve places, one per row of Descriptors(). A descriptor whose probe
    // goes unanswered gives 0, and the unknown one gives 3 in the last place. The content of an
    // answer can matter: sp_server_info earns the first descriptor 2 when it names Microsoft SQL
    // Server but only 1 for another name. For Firebird and SQLite the probe merely has to succeed,
    // since their recorded answers hold no rows. The Firebird probe gives 1 at Firebird's place
    // and 2 at Interbase's.
    const std::vector<Server> servers = {
        {"SQL Server",
         {{u"sp_server_info", {Text("attribute_value")}, {{"Microsoft SQL Server"}}}},
         {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}},
        {"another server answering sp_server_info",
         {{u"sp_server_info", {Text("attribute_value")}, {{"Other Server"}}}},
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}},
        {"Access",
         {{u"#01/01/01#", {{"AccessDate", ftDateTime}}, {{Value(1.0)}}}},
         {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}},
        {"MySQL",
         {{u"DATABASE() as `database`", {Text("database"), Text("version")}, {{"test", "8.0.1"}}}},
         {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3}},
        {"Oracle",
         {{u"V_$VERSION at", {Text("BANNER")}, {{"Oracle Database 19c"}}}},
         {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3}},
        {"PostgreSQL",
         {{u"cast(version() as char(10))", {Text("version"), Text("t")}, {{"PostgreSQL", "1"}}}},
         {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 3}},
        {"Firebird", {{u"rdb$relations", {Text("RDB$RELATION_NAME")}, {}}}, {0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 3}},
        {"DB2", {{u"SYSIBM.SYSDUMMY1", {Text("USER_NAME")}, {{"DB2INST1"}}}}, {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 3}},
        {"Sybase ASE",
         {{u"select @@version", {Text("v")}, {{"Adaptive Server Enterprise/15.7"}}}},
         {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 3}},
        {"Informix",
         {{u"dbinfo('version', 'full')", {Text("v")}, {{"IBM Informix Dynamic Server Version 14"}}}},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 3}},
        {"SQLite", {{u"sqlite_master", {Text("NAME")}, {}}}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3}},
    };
    // The descriptors are made once and asked about every server in turn, so an answer must not
    // depend on the server asked before.
    std::vector<std::unique_ptr<TacServerDescriptor>> descriptors;
    for (const DescriptorAnswers& row : Descriptors()) descriptors.push_back(row.Make());
    for (const Server& server : servers) {
        // A new provider for each server keeps the recorded answers of one from reaching the next.
        RecordedCatalogProvider provider;
        provider.Answers = server.Answers;
        std::vector<int> answers;
        // Every descriptor is asked, even after one has answered 2, so a descriptor that wrongly
        // claims another's server shows up in the comparison.
        for (const std::unique_ptr<TacServerDescriptor>& descriptor : descriptors)
            answers.push_back(descriptor->IsSupportConnectedServer(provider));
        EXPECT_EQ(answers, server.Expected) << server.Name;
    }
}

} // namespace
} // namespace velmar::test
