// The ODBC connection type on SQLite through its ODBC driver and on PostgreSQL through a data source: the
// metadata comes through the ADO layer, and views stand in the table list and the builder's objects beside the
// tables.
#include "app/session/DatabaseSession.h"
#include "dialects/universal/UniversalSyntaxProvider.h"

#include "drivers/ADOConnection.h"
#include "drivers/ADODataSet.h"
#include "rtl/Unicode.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/Token.h"
#include "support/EnvironmentVariable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace velmar {
namespace {

class OdbcSessionTest : public ::testing::TestWithParam<std::string> {
protected:
    // The table list writes its file into the working folder.
    OdbcSessionTest() : previousFolder_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.Path());
    }
    ~OdbcSessionTest() override { std::filesystem::current_path(previousFolder_); }

    void SetUp() override {
        if (GetParam() == "sqlite") {
            const std::string driver = test::EnvironmentValue("VELMAR_ODBC_SQLITE_DRIVER");
            if (driver.empty()) GTEST_SKIP() << "no SQLite ODBC driver: VELMAR_ODBC_SQLITE_DRIVER is not set";
            connectionString_ = "DRIVER={" + driver + "};Database=" + folder_.File("odbc.db");
        } else {
            const std::string dsn = test::EnvironmentValue("VELMAR_ODBC_PG_DSN");
            if (dsn.empty()) GTEST_SKIP() << "no PostgreSQL data source: VELMAR_ODBC_PG_DSN is not set";
            connectionString_ = "DSN=" + dsn + ";UID=" + test::EnvironmentValue("VELMAR_PG_USER") +
                                ";PWD=" + test::EnvironmentValue("VELMAR_PG_PASSWORD");
            // The database is shared by the tests running at the same time: each process its own schema.
            schema_ = "odbc_session_" + std::to_string(::getpid());
        }
        setup_.SetConnectionString(connectionString_);
        const std::string prefix = schema_.empty() ? "" : schema_ + ".";
        if (!schema_.empty()) {
            Exec("drop schema if exists " + schema_ + " cascade");
            Exec("create schema " + schema_);
        }
        Exec("create table " + prefix + "odbc_orders (id integer primary key, amount integer)");
        Exec("create view " + prefix + "odbc_totals as select count(*) as orders from " + prefix + "odbc_orders");
    }
    void TearDown() override {
        // A skipped test opened nothing to close.
        if (connectionString_.empty()) return;
        session_.Disconnect();
        if (!schema_.empty()) Exec("drop schema if exists " + schema_ + " cascade");
        setup_.Close();
    }

    void Exec(const std::string& sql) {
        TADOQuery query(&setup_);
        query.SetSQL(sql);
        query.ExecSQL();
    }

    std::string connectionString_;
    std::string schema_;
    test::TempFolder folder_;
    std::filesystem::path previousFolder_;
    TADOConnection setup_;
    TDatabaseSession session_;
};

// Both roads to the objects: the catalogue of the server the dialect recognises, and the data source's own
// table list (the schema rowsets) where the dialect takes no server for granted.
TEST_P(OdbcSessionTest, AViewIsListedBesideTheTablesAndKnownAsAView) {
    TConnectionSettings settings;
    settings.Type = "ODBC";
    settings.ConnectionString = connectionString_;
    session_.Connect(settings);
    ASSERT_TRUE(session_.Connected());
    ASSERT_EQ(session_.QueryBuilder().MetadataProvider()->ClassName(), "TacADOMetadataProvider");
    auto* universal = dynamic_cast<TacUniversalSyntaxProvider*>(session_.QueryBuilder().SyntaxProvider());
    ASSERT_NE(universal, nullptr);

    for (const bool detected : {true, false}) {
        SCOPED_TRACE(detected ? "the server's catalogue" : "the schema rowsets");
        if (!detected) {
            universal->SetAutoDetectServer(false);
            universal->SetPreferredServer(TacUniversalSyntaxServerType::ustUnknown);
            session_.QueryBuilder().ReloadMetadata();
        }
        std::vector<std::string> objects;
        const TacMetadataContainer& metadata = session_.QueryBuilder().MetadataContainer();
        for (int i = 0; i < metadata.GetCount(); ++i) {
            const TacMetadataObject& object = metadata.GetObject(i);
            if (Utf16ToUtf8(object.Schema().Text()) == schema_ &&
                Utf16ToUtf8(object.Name().Text()).starts_with("odbc_"))
                objects.push_back(object.GetKindName() + " " + Utf16ToUtf8(object.Name().Text()));
        }
        std::sort(objects.begin(), objects.end());
        EXPECT_EQ(objects, (std::vector<std::string>{"table odbc_orders", "view odbc_totals"}));

        session_.Tables().Recreate();
        session_.BuildTableList();
        std::vector<std::string> listed;
        for (const TTableListRow& row : session_.Tables().Rows())
            if (row.Schema == schema_ && row.Name.starts_with("odbc_")) listed.push_back(row.Name);
        EXPECT_EQ(listed, (std::vector<std::string>{"odbc_orders", "odbc_totals"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, OdbcSessionTest, ::testing::Values("sqlite", "postgresql"));

} // namespace
} // namespace velmar
