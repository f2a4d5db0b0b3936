#include "drivers/ZConnection.h"

#include "drivers/ZProtocols.h"
#include "drivers/ZQuery.h"
#include "rtl/Exception.h"

#include <algorithm>

namespace velmar {

TZConnection::~TZConnection() {
    Disconnect();
    for (TZQuery* query : std::vector<TZQuery*>(queries_)) query->SetConnection(nullptr);
}

void TZConnection::Connect() {
    if (Connected()) return;
    driver_ = OpenZDriverConnection(*this);
    ++sessions_;
}

void TZConnection::Disconnect() {
    if (!Connected()) return;
    for (TZQuery* query : std::vector<TZQuery*>(queries_)) query->Disconnecting();
    driver_.reset();
}

ZDriverConnection& TZConnection::Driver() const {
    if (!driver_) throw EDatabaseError("Not connected");
    return *driver_;
}

std::vector<ZTableInfo> TZConnection::GetTables(const std::string& catalog, const std::string& schemaPattern,
                                                const std::string& tableNamePattern,
                                                const std::vector<std::string>& types) {
    Connect();
    return driver_->GetTables(catalog, schemaPattern, tableNamePattern, types);
}

void TZConnection::AddQuery(TZQuery* query) { queries_.push_back(query); }

void TZConnection::RemoveQuery(TZQuery* query) { std::erase(queries_, query); }

} // namespace velmar
