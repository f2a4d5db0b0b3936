// Server detection and version answers of the catalogue routines, on rows recorded from each server kind.
#include "RecordedCatalog.h"

#include "sql/QueryBuilderError.h"
#include "sql/catalog/DB2Catalog.h"
#include "sql/catalog/InformixCatalog.h"
#include "sql/catalog/InterbaseCatalog.h"
#include "sql/catalog/MSAccessCatalog.h"
#include "sql/catalog/MSSQLCatalog.h"
#include "sql/catalog/MySQLCatalog.h"
#include "sql/catalog/OracleCatalog.h"
#include "sql/catalog/PostgreSQLCatalog.h"
#include "sql/catalog/SybaseCatalog.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmar::test {
namespace {

using Routine = std::function<int(TacBaseMetadataProvider&)>;

// A case passes when Detect, given only Answers, returns Expected. In the cases below 0 comes back
// when the probe fails or does not fit, and 1 or 2 when it does. Which of the two depends on the
// routine as well: the same rdb$relations answer gives 2 for InterBase and 1 for Firebird.
struct DetectionCase {
    const char* Name;
    Routine Detect;
    std::vector<RecordedAnswer> Answers;
    int Expected;
};

// Builds an answer of one wide-string column and one row. The column name matters as much as the
// value: with "value" in place of "attribute_value", SQL Server detection gives 0 instead of 1.
RecordedAnswer Text(std::u16string fragment, std::string column, Value value) {
    return {std::move(fragment), {{std::move(column), ftWideString}}, {{std::move(value)}}};
}

TEST(CatalogDetection, AnswersByTheProbesOfEachServerKind) {
    // Answers with neither columns nor rows, as for MySQL and DB2, show that a probe which merely
    // runs is enough there. The Sybase ASE case records only the second probe, so the failure of
    // the first must not end the detection.
    const std::vector<DetectionCase> cases = {
        {"SQL Server", MSSQLDetectServer, {Text(u"sp_server_info", "attribute_value", "Microsoft SQL Server")}, 2},
        {"SQL Server, other name", MSSQLDetectServer, {Text(u"sp_server_info", "attribute_value", "Other")}, 1},
        {"SQL Server, no such column", MSSQLDetectServer, {Text(u"sp_server_info", "value", "x")}, 0},
        {"SQL Server, probe fails", MSSQLDetectServer, {}, 0},
        {"Sybase ASA", SybaseDetectServer, {Text(u"xp_msver", "c", "iAnywhere Solutions")}, 2},
        {"Sybase ASE after a failing ASA probe",
         SybaseDetectServer,
         {Text(u"@@version", "c", "Adaptive Server Enterprise/15.7")},
         2},
        {"neither Sybase kind", SybaseDetectServer, {Text(u"@@version", "c", "Something else")}, 0},
        {"Oracle", OracleDetectServer, {Text(u"V_$VERSION", "BANNER", "Oracle Database 11g")}, 2},
        {"Oracle-like", OracleDetectServer, {Text(u"V_$VERSION", "BANNER", "Some banner")}, 1},
        {"PostgreSQL", PostgreSQLDetectServer, {Text(u"pg_catalog.pg_class limit 1", "version", "PostgreSQL")}, 2},
        {"PostgreSQL-like", PostgreSQLDetectServer, {Text(u"pg_catalog.pg_class limit 1", "version", "Postgres-X")}, 1},
        {"not PostgreSQL", PostgreSQLDetectServer, {}, 0},
        {"MySQL", MySQLDetectServer, {{u"VERSION() as `version`", {}, {}}}, 2},
        {"InterBase", InterbaseDetectServer, {{u"rdb$relations", {}, {}}}, 2},
        {"Firebird", FirebirdDetectServer, {{u"rdb$relations", {}, {}}}, 1},
        {"not Firebird", FirebirdDetectServer, {}, 0},
        {"DB2", DB2DetectServer, {{u"SYSIBM.SYSDUMMY1", {}, {}}}, 2},
        {"Informix", InformixDetectServer, {{u"dbinfo('version', 'full')", {}, {}}}, 1},
        {"Access", MSAccessDetectServer, {Text(u"#01/01/01#", "AccessDate", "2001-01-01")}, 2},
        {"Access without a value", MSAccessDetectServer, {Text(u"#01/01/01#", "AccessDate", Value::Null())}, 1},
        {"no Access date column", MSAccessDetectServer, {Text(u"#01/01/01#", "other", "x")}, 0},
    };
    for (const DetectionCase& c : cases) {
        // A new provider for each case keeps one case's answers and sent queries out of the next.
        RecordedCatalogProvider provider;
        provider.Answers = c.Answers;
        EXPECT_EQ(c.Detect(provider), c.Expected) << c.Name;
    }
}

TEST(CatalogDetection, AProviderThatCannotRunSQLIsNeverAsked) {
    for (const Routine& detect :
         std::vector<Routine>{MSSQLDetectServer, SybaseDetectServer, OracleDetectServer, PostgreSQLDetectServer,
                              MySQLDetectServer, InterbaseDetectServer, FirebirdDetectServer, DB2DetectServer,
                              InformixDetectServer, MSAccessDetectServer}) {
        RecordedCatalogProvider provider;
        provider.CanRun = false;
        // 3 is distinct from the 0 of a failed probe, and it must be returned before a query is
        // sent.
        EXPECT_EQ(detect(provider), 3);
        EXPECT_TRUE(provider.Sent.empty());
    }
}

TEST(CatalogDetection, MajorVersionsAreClampedToTheKnownOnes) {
    struct VersionCase {
        const char* Name;
        std::function<int(TacBaseMetadataProvider*)> Version;
        std::vector<RecordedAnswer> Answers;
        int Expected;
    };
    auto integer = [](std::u16string fragment, int value) {
        return RecordedAnswer{std::move(fragment), {{"v", ftInteger}}, {{Value(value)}}};
    };
    // Each text becomes a row of its own, so two texts make a two-row answer.
    auto banners = [](std::vector<const char*> texts) {
        RecordedAnswer answer{u"BANNER like 'CORE%'", {{"BANNER", ftWideString}}, {}};
        for (const char* text : texts) answer.Rows.push_back({Value(text)});
        return answer;
    };
    // Versions outside the known range move to its nearest end: SQL Server 6 becomes 7 and 11
    // becomes 10, Informix 7 becomes 8 and 12 becomes 11. An unreadable version gives a default
    // instead, 9 for SQL Server and 11 for Oracle. Two Oracle banners also end at 11, although
    // they name 9 and 10.
    const std::vector<VersionCase> cases = {
        {"SQL Server 2005", MSSQLGetMajorVersion, {integer(u"@@microsoftversion", 9)}, 9},
        {"SQL Server 11", MSSQLGetMajorVersion, {integer(u"@@microsoftversion", 11)}, 10},
        {"SQL Server 6", MSSQLGetMajorVersion, {integer(u"@@microsoftversion", 6)}, 7},
        {"SQL Server unreadable", MSSQLGetMajorVersion, {}, 9},
        {"Oracle 10", OracleGetMajorVersion, {banners({"CORE\t10.2.0.1.0\tProduction"})}, 10},
        {"Oracle 12", OracleGetMajorVersion, {banners({"CORE 12.1.0.2.0 Production"})}, 11},
        {"Oracle 7", OracleGetMajorVersion, {banners({"CORE 7.3.4 Production"})}, 7},
        {"Oracle banner without digits", OracleGetMajorVersion, {banners({"CORE Production"})}, 11},
        {"two Oracle banners", OracleGetMajorVersion, {banners({"CORE 9.2", "CORE 10.2"})}, 11},
        {"Informix 7", InformixGetMajorVersion, {integer(u"dbinfo('version', 'major')", 7)}, 8},
        {"Informix 10", InformixGetMajorVersion, {integer(u"dbinfo('version', 'major')", 10)}, 10},
        {"Informix 12", InformixGetMajorVersion, {integer(u"dbinfo('version', 'major')", 12)}, 11},
    };
    for (const VersionCase& c : cases) {
        RecordedCatalogProvider provider;
        provider.Answers = c.Answers;
        EXPECT_EQ(c.Version(&provider), c.Expected) << c.Name;
    }
    // A null provider is allowed and gives a fixed version for each server kind.
    EXPECT_EQ(MSSQLGetMajorVersion(nullptr), 9);
    EXPECT_EQ(OracleGetMajorVersion(nullptr), 11);
    EXPECT_EQ(InformixGetMajorVersion(nullptr), 11);
}

TEST(CatalogDetection, MySQLVersionsCompareInReleaseOrder) {
    struct ParseCase {
        std::u16string Text;
        int Expected;
    };
    // The number is major * 10000 + minor * 100 + release, with missing parts as 0, so 10.11.19
    // gives 101119 and 6 gives 60000. The release stops at 99 so that it cannot spill into the
    // minor part: 5.5.123 gives 50599, not 50623. Text before the first digit is skipped.
    const std::vector<ParseCase> cases = {
        {u"5.0.51a-community-nt", 50051},
        {u"5.0.5", 50005},
        {u"5.0.6", 50006},
        {u"4.1.22", 40122},
        {u"5.1.30", 50130},
        {u"5.2.0", 50200},
        {u"6", 60000},
        {u"10.11.19-MariaDB-0+deb12u1", 101119},
        {u"5.5.123", 50599},
        {u"version 8.0.36", 80036},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(MySQLParseVersion(c.Text), c.Expected) << Utf16ToUtf8(c.Text);
    // The fault this order mends: 5.0.6 ranked above 5.0.51.
    EXPECT_LT(MySQLParseVersion(u"5.0.6"), MySQLParseVersion(u"5.0.51"));
    EXPECT_LT(MySQLParseVersion(u"5.1.9"), MySQLParseVersion(u"5.2.0"));
    // The catch lets the message be checked along with the type; FAIL ends the test if nothing is
    // thrown.
    try {
        MySQLParseVersion(u"version");
        FAIL() << "a text without digits parsed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "version is invalid version value");
    }
}

TEST(CatalogDetection, MySQLServerVersionReadsTheServersText) {
    RecordedCatalogProvider provider;
    provider.Answers = {Text(u"select version()", "version()", "10.11.19-MariaDB")};
    EXPECT_EQ(MySQLGetServerVersion(provider), 101119);
    provider.Answers = {Text(u"select version()", "version()", "")};
    EXPECT_EQ(MySQLGetServerVersion(provider), 30000);
    // The recorded answer stays in place, so CanRun alone causes the 0. The detection routines
    // return 3 in this situation.
    provider.CanRun = false;
    EXPECT_EQ(MySQLGetServerVersion(provider), 0);
}

TEST(CatalogDetection, AFailingVersionQueryReachesTheCallerWithItsText) {
    // With no answer recorded the query fails. Detection turns such a failure into 0 and
    // MSSQLGetMajorVersion into 9, but here it must come out as EacQueryBuilderError.
    RecordedCatalogProvider provider;
    try {
        MySQLGetServerVersion(provider);
        FAIL() << "the failure was swallowed";
    } catch (const EacQueryBuilderError& e) {
        // The message holds both the query and the text of the failure, with lone carriage returns
        // between the parts.
        EXPECT_EQ(e.Message(), "Error executing query:\rselect version()\rMessage:\runexpected query");
    }
}

} // namespace
} // namespace velmar::test
