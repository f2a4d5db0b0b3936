#include "DetectionStandIns.h"

#include "dialects/auto/AutoSyntaxProvider.h"
#include "dialects/auto/SyntaxProviderRegistration.h"
#include "drivers/ADOConnection.h"
#include "drivers/ZConnection.h"
#include "sql/SQLContext.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/providers/ADOMetadataProvider.h"
#include "sql/providers/ZEOSMetadataProvider.h"
#include "support/DriverPackServer.h"
#include "support/EnvironmentVariable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

namespace velmar::test {
namespace {

// A test server kind and the provider detection should pick for it.
struct ServerKind {
    std::string Name;
    const char* Detected;
};

const ServerKind kServerKinds[] = {
    {"sqlite", "TacSQLiteSyntaxProvider"},
    {"postgresql", "TacPGSQLSyntaxProvider"},
    {"mariadb", "TacMYSQLSyntaxProvider"},
    // InterBase is asked before Firebird and is certain of every server with RDB$RELATIONS.
    {"firebird", "TacIBSyntaxProvider"},
    {"ado_sqlite", "TacSQLiteSyntaxProvider"},
    {"ado_postgresql", "TacPGSQLSyntaxProvider"},
};

// The driver-pack settings of a server kind; empty with the reason set when the server is not available.
std::optional<ZConnectionSettings> PackSettings(const std::string& kind, const std::filesystem::path& folder,
                                                std::string& whyNot) {
    if (kind != "sqlite")
        return DriverPackServer(kind == "postgresql" ? "PostgreSQL"
                                : kind == "mariadb"  ? "MariaDB"
                                                     : "Firebird",
                                folder, whyNot);
    ZConnectionSettings settings;
    settings.Protocol = "sqlite";
    settings.Database = (folder / "test.db").string();
    std::ofstream(settings.Database).close();
    return settings;
}

// The ADO connection string of a server kind; empty with the reason set when the data source is missing.
std::string AdoConnectionString(const std::string& kind, const std::filesystem::path& folder, std::string& whyNot) {
    if (kind == "ado_sqlite") {
        const std::string driver = EnvironmentValue("VELMAR_ODBC_SQLITE_DRIVER");
        if (driver.empty()) whyNot = "no SQLite ODBC driver: VELMAR_ODBC_SQLITE_DRIVER is not set";
        return driver.empty() ? "" : "DRIVER={" + driver + "};Database=" + (folder / "ado.db").string();
    }
    const std::string dsn = EnvironmentValue("VELMAR_ODBC_PG_DSN");
    if (dsn.empty()) whyNot = "no PostgreSQL data source: VELMAR_ODBC_PG_DSN is not set";
    return dsn.empty()
               ? ""
               : "Provider=MSDASQL.1;Extended Properties=\"DSN=" + dsn + ";UID=" + EnvironmentValue("VELMAR_PG_USER") +
                     ";PWD=" + EnvironmentValue("VELMAR_PG_PASSWORD") + "\"";
}

// A connection of one server kind under a metadata provider, and an auto provider on a context over them.
class ServerConnection {
public:
    static std::unique_ptr<ServerConnection> Open(const std::string& kind, std::string& whyNot) {
        std::unique_ptr<ServerConnection> c(new ServerConnection(kind));
        if (kind.starts_with("ado_")) {
            const std::string text = AdoConnectionString(kind, c->folder_, whyNot);
            if (text.empty()) return nullptr;
            c->ado_ = std::make_unique<TADOConnection>();
            c->ado_->SetConnectionString(text);
            auto provider = std::make_unique<TacADOMetadataProvider>();
            provider->SetConnection(c->ado_.get());
            c->provider_ = std::move(provider);
        } else {
            const std::optional<ZConnectionSettings> settings = PackSettings(kind, c->folder_, whyNot);
            if (!settings) return nullptr;
            c->zeos_ = std::make_unique<TZConnection>();
            static_cast<ZConnectionSettings&>(*c->zeos_) = *settings;
            auto provider = std::make_unique<TacZEOSMetadataProvider>();
            provider->SetConnection(c->zeos_.get());
            c->provider_ = std::move(provider);
        }
        c->context_.SetSyntaxProvider(&c->auto_);
        c->context_.SetMetadataProvider(c->provider_.get());
        return c;
    }
    ~ServerConnection() {
        context_.SetMetadataProvider(nullptr);
        context_.SetSyntaxProvider(nullptr);
        if (ado_) ado_->Close();
        if (zeos_) zeos_->Disconnect();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    TacAutoSyntaxProvider& Auto() { return auto_; }
    TacBaseSQLContext& Context() { return context_; }
    TacBaseMetadataProvider& Provider() { return *provider_; }
    TZConnection* Pack() { return zeos_.get(); }

    // The class name of the provider a new detection picks.
    std::string Detect() {
        auto_.DetectProvider(context_);
        return auto_.GetActiveProvider().ClassName();
    }

private:
    explicit ServerConnection(const std::string& kind)
        : folder_(std::filesystem::temp_directory_path() / ("velmar-auto-" + std::to_string(::getpid()) + "-" + kind)) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }

    std::filesystem::path folder_;
    std::unique_ptr<TZConnection> zeos_;
    std::unique_ptr<TADOConnection> ado_;
    std::unique_ptr<TacBaseMetadataProvider> provider_;
    TacAutoSyntaxProvider auto_;
    TacBaseSQLContext context_;
};

bool Registered(std::string_view className) {
    const TacSyntaxProvidersList& list = GetSyntaxProvidersList();
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetItem(i).Name == className) return true;
    return false;
}

class AutoDetectionServerTest : public testing::TestWithParam<ServerKind> {};

// With the providers the program registers: the kind's own where its dialect is built, else the universal
// provider for an unknown server, since the generic dialects cannot tell.
TEST_P(AutoDetectionServerTest, DetectsWithTheRegisteredProviders) {
    RegisterSyntaxProviders();
    std::string whyNot;
    const std::unique_ptr<ServerConnection> c = ServerConnection::Open(GetParam().Name, whyNot);
    if (!c) GTEST_SKIP() << whyNot;
    const std::string expected =
        Registered(GetParam().Detected) ? GetParam().Detected : DefaultUniversalSyntaxProvider().ClassName();
    EXPECT_EQ(c->Detect(), expected);
}

// With every vendor dialect answering as its provider does, in the registry's order.
TEST_P(AutoDetectionServerTest, DetectsTheServersDialectByRank) {
    RegisterSyntaxProviders();
    const VendorStandInsAnswering standIns;
    std::string whyNot;
    const std::unique_ptr<ServerConnection> c = ServerConnection::Open(GetParam().Name, whyNot);
    if (!c) GTEST_SKIP() << whyNot;
    EXPECT_EQ(c->Detect(), GetParam().Detected);
}

INSTANTIATE_TEST_SUITE_P(Servers, AutoDetectionServerTest, testing::ValuesIn(kServerKinds),
                         [](const testing::TestParamInfo<ServerKind>& kind) { return kind.param.Name; });

// The same connection object, closed and opened on another server, is detected anew at the next metadata
// operation.
TEST(AutoDetectionServerTest, AReconnectionToAnotherServerIsDetectedAgain) {
    RegisterSyntaxProviders();
    const VendorStandInsAnswering standIns;
    std::string whyNot;
    const std::unique_ptr<ServerConnection> c = ServerConnection::Open("sqlite", whyNot);
    ASSERT_TRUE(c) << whyNot;
    const std::optional<ZConnectionSettings> postgresql =
        PackSettings("postgresql", std::filesystem::temp_directory_path(), whyNot);
    if (!postgresql) GTEST_SKIP() << whyNot;

    TacMetadataContainer container(nullptr, c->Context());
    c->Context().SetMetadataContainer(&container);
    c->Auto().LoadObjects(c->Context(), container, nullptr, nullptr);
    EXPECT_EQ(c->Auto().GetActiveProvider().ClassName(), "TacSQLiteSyntaxProvider");

    c->Pack()->Disconnect();
    static_cast<ZConnectionSettings&>(*c->Pack()) = *postgresql;
    c->Pack()->Connect();
    c->Auto().LoadObjects(c->Context(), container, nullptr, nullptr);
    EXPECT_EQ(c->Auto().GetActiveProvider().ClassName(), "TacPGSQLSyntaxProvider");
    c->Context().SetMetadataContainer(nullptr);
}

// The stamp of a connection changes with another connection object and with every session, however opened.
TEST(AutoDetectionServerTest, TheConnectionStampTellsEverySession) {
    std::string whyNot;
    const std::unique_ptr<ServerConnection> c = ServerConnection::Open("sqlite", whyNot);
    ASSERT_TRUE(c) << whyNot;
    TacBaseMetadataProvider& provider = c->Provider();
    const TacConnectionStamp unopened = provider.ConnectionStamp();
    provider.Connect();
    const TacConnectionStamp first = provider.ConnectionStamp();
    EXPECT_NE(first, unopened);
    EXPECT_EQ(provider.ConnectionStamp(), first);
    c->Pack()->Disconnect();
    c->Pack()->Connect();
    const TacConnectionStamp second = provider.ConnectionStamp();
    EXPECT_NE(second, first);
    auto& pack = dynamic_cast<TacZEOSMetadataProvider&>(provider);
    pack.SetConnection(c->Pack());
    EXPECT_NE(provider.ConnectionStamp(), second);
}

} // namespace
} // namespace velmar::test
