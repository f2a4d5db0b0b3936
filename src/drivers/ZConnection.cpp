/*
 * Holds one driver connection and shares it with the queries registered here, which it does not
 * own. Both ways of connecting first drop the old driver connection, telling each registered
 * query, then install the new one and raise the session count. Driver access throws while none is
 * held.
 */
#include "drivers/ZConnection.h"

#include "drivers/DriverSupport.h"
#include "drivers/ZProtocols.h"
#include "drivers/ZQuery.h"
#include "rtl/Exception.h"

#include <algorithm>
#include <utility>

namespace velmar {

TZConnection::~TZConnection() {
    Disconnect();
    // Walks a copy, because a query may take itself off queries_ during the call.
    for (TZQuery* query : std::vector<TZQuery*>(queries_)) query->SetConnection(nullptr);
}

void TZConnection::Connect() {
    if (Connected() && !driver_->Lost()) return;
    Disconnect();
    // If opening throws, driver_ is already empty and the session is not counted.
    driver_ = OpenZDriverConnection(*this);
    ++sessions_;
}

void TZConnection::Connect(std::unique_ptr<ZDriverConnection> driver) {
    Disconnect();
    driver_ = std::move(driver);
    ++sessions_;
}

void TZConnection::Disconnect() {
    // Ends nested calls too: driver_ is moved out before the queries are told.
    if (!Connected()) return;
    // The queries close while the connection already counts as disconnected, so that a query whose close
    // disconnects does not start a second round; the driver connection outlives their statements.
    const std::unique_ptr<ZDriverConnection> driver = std::move(driver_);
    for (TZQuery* query : std::vector<TZQuery*>(queries_)) query->Disconnecting();
}

ZDriverConnection& TZConnection::Driver() const {
    if (!driver_) throw EDatabaseError("Not connected");
    return *driver_;
}

int TZConnection::NoDataSeconds() const { return ZPropertySeconds(Properties, "no_data_timeout", NoDataTimeout); }

std::string TZConnection::ServerDescription() const {
    if (Protocol == "sqlite") return "database file " + Database;
    std::string server = HostName.empty() ? "localhost" : HostName;
    // An empty host with port 5432 and database "sales" gives "server localhost:5432 / sales".
    if (Port > 0) server += ":" + std::to_string(Port);
    return "server " + (Database.empty() ? server : server + " / " + Database);
}

std::vector<ZTableInfo> TZConnection::GetTables(const std::string& catalog, const std::string& schemaPattern,
                                                const std::string& tableNamePattern,
                                                const std::vector<std::string>& types) {
    // Does nothing on a live link; a lost one is replaced, which disconnects the registered
    // queries.
    Connect();
    return driver_->GetTables(catalog, schemaPattern, tableNamePattern, types);
}

void TZConnection::AddQuery(TZQuery* query) { queries_.push_back(query); }

void TZConnection::RemoveQuery(TZQuery* query) { std::erase(queries_, query); }

} // namespace velmar
