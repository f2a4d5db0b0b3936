// The universal provider on the real servers of the test script and on SQLite files: which server becomes
// active with detection on and off, and what it loads from there.
#include "dialects/universal/UniversalSyntaxProvider.h"

#include "drivers/ZConnection.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/RecordedCatalog.h"
#include "sql/metadata/MetadataFilter.h"
#include "sql/providers/ZEOSMetadataProvider.h"
#include "sql/tree/NodeWithCollection.h"
#include "support/DriverPackServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

#include <unistd.h>

namespace velmar::test {
namespace {

using Kind = TacUniversalSyntaxServerType;

struct ServerRun {
    const char* Name;
    // "sqlite", "PostgreSQL", "MariaDB" or "Firebird".
    std::string Server;
    Kind Preferred;
    bool AutoDetect;
    Kind Active;
    // The objects of the test schema, "kind name" lines with the relations below them; PID stands for the
    // process number in the table names.
    std::string Expected;
};

void PrintTo(const ServerRun& run, std::ostream* out) { *out << run.Name; }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The connection settings of the server kind, none with the reason when the server is not available.
std::optional<ZConnectionSettings> Settings(const std::string& server, const TempFolder& folder, std::string& whyNot) {
    if (server != "sqlite") return DriverPackServer(server, folder.Path(), whyNot);
    ZConnectionSettings settings;
    settings.Protocol = "sqlite";
    settings.Database = folder.File("universal.db");
    std::ofstream(settings.Database).close();
    return settings;
}

class UniversalServersTest : public ::testing::TestWithParam<ServerRun> {
protected:
    void SetUp() override {
        std::string whyNot;
        std::optional<ZConnectionSettings> settings = Settings(GetParam().Server, folder_, whyNot);
        if (!settings) GTEST_SKIP() << whyNot;
        static_cast<ZConnectionSettings&>(connection_) = *settings;
        provider_.SetConnection(&connection_);
        context_.SetSyntaxProvider(&syntax_);
        context_.SetMetadataProvider(&provider_);
        // Tables of this process only, so that runs at the same time do not meet.
        prefix_ = "univ_" + std::to_string(::getpid());
        Exec("create table " + prefix_ + "_parent (id integer not null primary key)");
        Exec("create table " + prefix_ + "_child (id integer not null primary key, parent_id integer, foreign key " +
             "(parent_id) references " + prefix_ + "_parent (id))");
        created_ = true;
    }
    void TearDown() override {
        if (created_) {
            Exec("drop table " + prefix_ + "_child");
            Exec("drop table " + prefix_ + "_parent");
        }
        context_.SetMetadataProvider(nullptr);
        context_.SetSyntaxProvider(nullptr);
        connection_.Disconnect();
    }
    void Exec(const std::string& sql) { provider_.ExecSQLChecked(Utf8ToUtf16(sql)); }

    // The objects the mask selects (by default the test tables), loaded into a new container and described.
    std::string Load(const std::u16string& suffix = u"%") {
        TacMetadataContainer container(nullptr, context_);
        context_.SetMetadataContainer(&container);
        TacMetadataFilter filter;
        TacMetadataFilterItem& own = filter.Add();
        own.ObjectMask = Utf8ToUtf16(prefix_) + suffix;
        own.ObjectMaskCaseSensitive = false;
        container.LoadMetadata(&filter, nullptr);
        const std::string text = DescribeContainer(container, false, true);
        context_.SetMetadataContainer(nullptr);
        return Replaced(Replaced(text, prefix_, "PID"), Utf16ToUtf8(WideUpperCase(Utf8ToUtf16(prefix_))), "PID");
    }

    TempFolder folder_;
    TZConnection connection_;
    TacZEOSMetadataProvider provider_;
    TacUniversalSyntaxProvider syntax_;
    TacBaseSQLContext context_;
    std::string prefix_;
    bool created_ = false;
};

TEST_P(UniversalServersTest, LoadsThroughTheServerThatBecomesActive) {
    const ServerRun& run = GetParam();
    syntax_.SetPreferredServer(run.Preferred);
    syntax_.SetAutoDetectServer(run.AutoDetect);
    EXPECT_EQ(Load(), run.Expected);
    EXPECT_EQ(syntax_.GetActiveServerType(), run.Active);
}

// A mask that would end a string literal and run a statement of its own goes into the catalogue SQL as a
// literal: it selects nothing and drops nothing.
TEST_P(UniversalServersTest, AMaskIsPastedIntoTheCatalogueSQLAsALiteral) {
    const ServerRun& run = GetParam();
    syntax_.SetPreferredServer(run.Preferred);
    syntax_.SetAutoDetectServer(run.AutoDetect);
    EXPECT_EQ(Load(u"_child'; drop table " + Utf8ToUtf16(prefix_) + u"_child; --"), "");
    EXPECT_EQ(Load(u"_child\\' or 1=1; --"), "");
    EXPECT_EQ(Load(), run.Expected);
}

// The current database and the default schemas of the detected server, from its routines; a server kind
// without databases or schemas says so.
class UniversalDetectedServerTest : public UniversalServersTest {};

TEST_P(UniversalDetectedServerTest, NamesTheCurrentDatabaseAndSchemas) {
    const ServerRun& run = GetParam();
    syntax_.SetPreferredServer(run.Preferred);
    Load();
    const TastPtr<TSQLIdentifiersCollection> schemas = NewNode<TSQLIdentifiersCollection>(context_);
    if (run.Active == Kind::ustPostgreSQL || run.Active == Kind::ustMySQL) {
        const TastNodeHandle database = syntax_.GetDefaultDatabase(context_);
        ASSERT_TRUE(database);
        EXPECT_EQ(PlainName(*NodeAs<TSQLQualifiedName>(database.get())), connection_.Database);
    } else {
        EXPECT_THROW(syntax_.GetDefaultDatabase(context_), Exception);
    }
    if (run.Active == Kind::ustPostgreSQL) {
        syntax_.GetDefaultSchemas(context_, *schemas);
        EXPECT_TRUE(schemas->ContainsText(u"public"));
    } else if (run.Active != Kind::ustMySQL) {
        EXPECT_THROW(syntax_.GetDefaultSchemas(context_, *schemas), Exception);
    }
}

const std::string kWithRelation = "table PID_child\n"
                                  "table PID_parent\n"
                                  "  PID_child: id=parent_id\n";
const std::string kWithoutRelation = "table PID_child\n"
                                     "table PID_parent\n";
const std::string kPublicWithRelation = "table public.PID_child\n"
                                        "table public.PID_parent\n"
                                        "  public.PID_child: id=parent_id\n";
const std::string kUpperWithRelation = "table PID_CHILD\n"
                                       "table PID_PARENT\n"
                                       "  PID_CHILD: ID=PARENT_ID\n";

// SQLite's relations come from the connection's listing, which gives none here; so does it where a server's
// routines fail because another server is preferred.
std::vector<ServerRun> ServerRuns() {
    return {
        ServerRun{"SQLiteDetected", "sqlite", Kind::ustMSSQL, true, Kind::ustSQLite, kWithoutRelation},
        ServerRun{"SQLiteUnknown", "sqlite", Kind::ustUnknown, false, Kind::ustUnknown, kWithoutRelation},
        ServerRun{"PostgreSQLDetected", "PostgreSQL", Kind::ustMSSQL, true, Kind::ustPostgreSQL, kPublicWithRelation},
        ServerRun{"PostgreSQLPreferred", "PostgreSQL", Kind::ustPostgreSQL, false, Kind::ustPostgreSQL,
                  kPublicWithRelation},
        ServerRun{"PostgreSQLWronglyPreferred", "PostgreSQL", Kind::ustMySQL, false, Kind::ustMySQL,
                  "table public.PID_child\ntable public.PID_parent\n"},
        ServerRun{"MariaDBDetected", "MariaDB", Kind::ustMSSQL, true, Kind::ustMySQL, kWithRelation},
        ServerRun{"MariaDBUnknown", "MariaDB", Kind::ustUnknown, false, Kind::ustUnknown, kWithoutRelation},
        ServerRun{"FirebirdDetected", "Firebird", Kind::ustFirebird, true, Kind::ustInterbase, kUpperWithRelation},
        ServerRun{"FirebirdUnknown", "Firebird", Kind::ustUnknown, false, Kind::ustUnknown,
                  "table PID_CHILD\ntable PID_PARENT\n"}};
}

std::vector<ServerRun> DetectedServerRuns() {
    std::vector<ServerRun> runs;
    for (const ServerRun& run : ServerRuns())
        if (run.AutoDetect) runs.push_back(run);
    return runs;
}

std::string RunName(const ::testing::TestParamInfo<ServerRun>& param) { return param.param.Name; }

INSTANTIATE_TEST_SUITE_P(Servers, UniversalServersTest, ::testing::ValuesIn(ServerRuns()), RunName);
INSTANTIATE_TEST_SUITE_P(Servers, UniversalDetectedServerTest, ::testing::ValuesIn(DetectedServerRuns()), RunName);

} // namespace
} // namespace velmar::test
