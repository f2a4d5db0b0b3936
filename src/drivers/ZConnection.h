#pragma once

#include "drivers/ZDriver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TZQuery;

// A connection to one database through the driver of its protocol ("sqlite", "postgresql-7", ...). The
// settings (Protocol, HostName, Port, Database, User, Password, Catalog, Properties) are read when it
// connects. Disconnecting closes the queries that use it.
class TZConnection : public ZConnectionSettings {
public:
    // How long a query that reads under a fetch wait (see TFetchWait) waits for a server that sends no data
    // before it fails; a "no_data_timeout=N" line of Properties overrides it.
    int NoDataTimeout = 300;

    TZConnection() = default;
    ~TZConnection();
    TZConnection(const TZConnection&) = delete;
    TZConnection& operator=(const TZConnection&) = delete;

    // Raises EDatabaseError with the driver's message when the database cannot be reached; the connection
    // then stays disconnected.
    // A connection whose link to the server was lost connects anew.
    void Connect();
    // Connects through a driver connection opened elsewhere, such as a driver of the program's own.
    void Connect(std::unique_ptr<ZDriverConnection> driver);
    void Disconnect();
    bool Connected() const { return driver_ != nullptr; }
    // Connected, but the link to the server broke.
    bool Lost() const { return driver_ && driver_->Lost(); }
    void SetConnected(bool value) { value ? Connect() : Disconnect(); }
    // How many times the connection has been opened: a new count may be a session with another server.
    std::uint64_t Sessions() const { return sessions_; }

    // The driver connection; EDatabaseError "Not connected" while disconnected.
    ZDriverConnection& Driver() const;
    // The seconds NoDataTimeout and the Properties give.
    int NoDataSeconds() const;
    // The server for a message: "server host:port / database", or "database file path" for SQLite.
    std::string ServerDescription() const;
    // The tables and views of the current database (connecting first when needed).
    std::vector<ZTableInfo> GetTables(const std::string& catalog, const std::string& schemaPattern,
                                      const std::string& tableNamePattern, const std::vector<std::string>& types);

private:
    friend class TZQuery;
    void AddQuery(TZQuery* query);
    void RemoveQuery(TZQuery* query);

    std::unique_ptr<ZDriverConnection> driver_;
    std::vector<TZQuery*> queries_;
    std::uint64_t sessions_ = 0;
};

} // namespace velmar
