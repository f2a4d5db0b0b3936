/*
 * Tests Firebird behaviour through both the bare driver connection and TZQuery: changed-row
 * counts, named parameters, record counts, a client library that cannot be loaded and the accepted
 * protocol names. FirebirdDatabase copies the prepared database file, offers settings for the copy
 * and removes it at the end. The fixture opens a connection on such a copy before a test body
 * runs. Tests that need the database are skipped when the environment names none.
 */
#include "DriverTestSupport.h"

#include "drivers/ClientLibrary.h"
#include "drivers/ZConnection.h"
#include "drivers/ZProtocols.h"
#include "drivers/ZQuery.h"
#include "rtl/Exception.h"
#include "support/EnvironmentVariable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <unistd.h>

namespace velmar {
namespace {

using ::testing::HasSubstr;

// A private copy of the database scripts/services creates for the embedded engine: the embedded engine
// holds a database file for one process, and the tests run in processes of their own at the same time.
class FirebirdDatabase {
public:
    // Without a database file the settings stay empty and nothing is copied, so callers must check
    // Settings() before using it.
    explicit FirebirdDatabase(const std::string& protocol = "firebird-2.0") {
        const std::string file = test::EnvironmentValue("VELMAR_FB_DATABASE");
        if (file.empty()) return;
        // The process id keeps parallel test processes apart and the counter keeps apart several
        // copies in one process, as in velmar-fb-4711-2.fdb.
        copy_ = std::filesystem::temp_directory_path() /
                ("velmar-fb-" + std::to_string(::getpid()) + "-" + std::to_string(++copies_) + ".fdb");
        // Process ids are reused, so a file left by a run that was killed may have the same name;
        // it is replaced instead of making the copy throw.
        std::filesystem::copy_file(file, copy_, std::filesystem::copy_options::overwrite_existing);
        ZConnectionSettings settings;
        settings.Protocol = protocol;
        settings.Database = copy_.string();
        const std::string user = test::EnvironmentValue("VELMAR_FB_USER");
        settings.User = user.empty() ? "SYSDBA" : user;
        settings_ = settings;
    }
    ~FirebirdDatabase() {
        if (!copy_.empty()) std::filesystem::remove(copy_);
    }
    // A copied object would share the path, and the first destructor would remove the file under
    // the other.
    FirebirdDatabase(const FirebirdDatabase&) = delete;
    FirebirdDatabase& operator=(const FirebirdDatabase&) = delete;

    const std::optional<ZConnectionSettings>& Settings() const { return settings_; }

private:
    static inline int copies_ = 0;
    std::filesystem::path copy_;
    std::optional<ZConnectionSettings> settings_;
};

class FirebirdDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = database_.Settings();
        // A skip in SetUp also keeps the test body from running, so no test meets an empty db_.
        if (!settings_)
            GTEST_SKIP() << "no Firebird test database: VELMAR_FB_DATABASE is not set (scripts/test creates it)";
        db_ = OpenZDriverConnection(*settings_);
    }

    void Exec(const std::string& sql, const std::vector<ZParamValue>& params = {}) {
        db_->Prepare(sql)->Execute(params);
    }
    // Drops the table when it exists, so that every test starts clean.
    void Drop(const std::string& table) {
        // The name is compared as given, so it must be in upper case, as Firebird stores it;
        // "people" would not be found and nothing would be dropped.
        Exec("execute block as begin if (exists(select 1 from rdb$relations where rdb$relation_name = '" + table +
             "')) then execute statement 'drop table " + table + "'; end");
    }

    // Members are destroyed in reverse order: the connection closes first, and only then does
    // database_ remove the file it had open.
    FirebirdDatabase database_;
    std::optional<ZConnectionSettings> settings_;
    std::unique_ptr<ZDriverConnection> db_;
};

TEST_F(FirebirdDriverTest, CountsChangedRows) {
    Drop("PEOPLE");
    Exec("create table people (id bigint not null primary key, name varchar(30) character set utf8 not null, "
         "born date)");
    {
        // The block ends both statements before the table is dropped, since Firebird can refuse to
        // drop a table that a prepared statement still uses.
        auto insert = db_->Prepare("insert into people values (?, ?, ?)");
        for (int id = 1; id <= 3; ++id) {
            insert->Execute({{Value(std::int64_t{id})}, {Value("p" + std::to_string(id))}, {Value::Null()}});
            EXPECT_EQ(insert->RowsAffected(), 1);
        }
        // Of the ids 1 to 3, two are greater than 1, hence the expected count of 2.
        auto update = db_->Prepare("update people set born = current_date where id > ?");
        update->Execute({{Value(std::int32_t{1})}});
        EXPECT_EQ(update->RowsAffected(), 2);
    }
    Drop("PEOPLE");
}

TEST_F(FirebirdDriverTest, NamedParametersSkipLiteralsCommentsAndUnsetOnesAreNull) {
    TZConnection connection;
    // The cast picks the settings base of the connection, so only that part is assigned.
    static_cast<ZConnectionSettings&>(connection) = *settings_;
    TZQuery query(&connection);
    query.SetSQL("select cast(:a as varchar(10)) as a, ':b' as lit, cast(:c as integer) as c /* :d */ "
                 "from rdb$database -- :e");
    // Only :a and :c count. :b stands in a literal, :d in a block comment and :e in a line
    // comment. Since :c is never given a value, column C must come back null.
    ASSERT_EQ(query.Params().Count(), 2);
    query.ParamByName("a").SetValue(Value("ä:x"));
    query.Open();
    EXPECT_EQ(query.FieldByName("A")->AsString(), "ä:x");
    EXPECT_EQ(query.FieldByName("LIT")->AsString(), ":b");
    EXPECT_TRUE(query.FieldByName("C")->IsNull());
}

TEST_F(FirebirdDriverTest, AnExecutedProceduresRowIsCountedWithoutFetchingACursorsRowsAreNot) {
    Exec("create or alter procedure one_row returns (n integer) as begin n = 7; end");
    TZConnection connection;
    static_cast<ZConnectionSettings&>(connection) = *settings_;
    const struct {
        const char* sql;
        // The count expected without fetching more: a procedure's single row is known at once,
        // while -1 stands for a cursor whose total is not known yet.
        int known;
    } cases[] = {
        {"execute procedure one_row", 1},
        {"select rdb$relation_name from rdb$relations", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        TZQuery query(&connection);
        query.SetSQL(c.sql);
        query.Open();
        // Taken before KnownRecordCount and compared after it, this shows that asking for the
        // count fetches no rows.
        const std::size_t stored = query.StoredRowCount();
        EXPECT_EQ(query.KnownRecordCount(), c.known);
        EXPECT_EQ(query.StoredRowCount(), stored);
    }
}

TEST(FirebirdClientLibrary, AMissingClientLibraryIsNamed) {
    ClientLibrary library("the Firebird client library", {"libfbclient-missing.so.9"});
    try {
        library.Load();
        FAIL() << "loaded";
    } catch (const EDatabaseError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("Cannot load the Firebird client library (libfbclient-missing.so.9)"));
    }
}

TEST(FirebirdProtocols, EveryFirebirdProtocolOpensThroughTheSameClient) {
    for (const char* protocol : {"firebird-1.5", "firebird-2.0", "interbase-6"}) {
        SCOPED_TRACE(protocol);
        // Each protocol gets its own copy. The connection is declared later and so closes before
        // the copy is removed.
        const FirebirdDatabase database(protocol);
        const auto& settings = database.Settings();
        if (!settings) GTEST_SKIP() << "no Firebird test database: VELMAR_FB_DATABASE is not set";
        auto db = OpenZDriverConnection(*settings);
        const auto rows = test::RowsOf(*db, "select 1 + 1 from rdb$database");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0].AsLargeInt(), 2);
    }
}

} // namespace
} // namespace velmar
