#pragma once

#include "drivers/ZConnection.h"
#include "support/EnvironmentVariable.h"
#include "support/TestServer.h"

#include <filesystem>
#include <optional>
#include <string>

namespace velmar::test {

// How the driver pack reaches a test server: "PostgreSQL" and "MariaDB" through scripts/services, "Firebird" on
// a copy of its test database in the folder (the embedded engine holds a file for one process). Nothing, with
// the reason, when the server is not available. Header-only, for the suites that link the drivers.
inline std::optional<ZConnectionSettings> DriverPackServer(const std::string& kind, const std::filesystem::path& folder,
                                                           std::string& whyNot) {
    ZConnectionSettings settings;
    if (kind == "Firebird") {
        const std::string file = EnvironmentValue("VELMAR_FB_DATABASE");
        if (file.empty()) {
            whyNot = "no Firebird test database: VELMAR_FB_DATABASE is not set";
            return std::nullopt;
        }
        settings.Protocol = "firebird-2.0";
        settings.Database = (folder / "test.fdb").string();
        std::filesystem::copy_file(file, settings.Database, std::filesystem::copy_options::overwrite_existing);
        settings.User = EnvironmentValue("VELMAR_FB_USER").empty() ? "SYSDBA" : EnvironmentValue("VELMAR_FB_USER");
        return settings;
    }
    const std::string prefix = kind == "PostgreSQL" ? "PG" : "MYSQL";
    const std::optional<TestServerAddress> address = TestServer(prefix);
    if (!address) {
        whyNot = NoTestServer(prefix);
        return std::nullopt;
    }
    settings.Protocol = kind == "PostgreSQL" ? "postgresql-7" : "mysql-4.1";
    settings.HostName = address->Host;
    settings.Port = address->Port;
    settings.User = address->User;
    settings.Password = address->Password;
    settings.Database = address->Database;
    return settings;
}

// Connects to the driver pack's test server of that kind, or gives the reason it is missing.
inline std::optional<std::string> ConnectDriverPackServer(TZConnection& connection, const std::string& kind,
                                                          const std::filesystem::path& folder) {
    std::string whyNot;
    const std::optional<ZConnectionSettings> settings = DriverPackServer(kind, folder, whyNot);
    if (!settings) return whyNot;
    static_cast<ZConnectionSettings&>(connection) = *settings;
    connection.Connect();
    return std::nullopt;
}

} // namespace velmar::test
