#include "drivers/ZQuery.h"

#include "drivers/DriverSupport.h"
#include "drivers/ZConnection.h"
#include "drivers/ZProtocols.h"
#include "rtl/Exception.h"

namespace velmar {

TZQuery::TZQuery(TZConnection* connection) { SetConnection(connection); }

TZQuery::~TZQuery() {
    Close();
    SetConnection(nullptr);
}

void TZQuery::SetConnection(TZConnection* connection) {
    if (connection == connection_) return;
    Close();
    statement_.reset();
    if (connection_) connection_->RemoveQuery(this);
    connection_ = connection;
    if (connection_) connection_->AddQuery(this);
}

void TZQuery::SetSQL(const std::string& sql) {
    Close();
    statement_.reset();
    sql_ = sql;
    ReadParams();
}

void TZQuery::ExecSQL() {
    CheckInactive();
    ZStatement& statement = Prepared();
    statement.Execute(BoundValues());
    rowsAffected_ = statement.RowsAffected();
}

void TZQuery::InternalInitFieldDefs() { ZAddFieldDefs(FieldDefs(), Prepared().Describe(), readOnly_); }

void TZQuery::InternalOpen() { Prepared().Execute(BoundValues()); }

bool TZQuery::InternalFetch(std::vector<Value>& row) { return statement_ && statement_->Fetch(row); }

void TZQuery::InternalClose() { statement_.reset(); }

std::int64_t TZQuery::InternalRowsLeft() const { return statement_ ? statement_->RowsLeft() : -1; }

void TZQuery::Disconnecting() {
    Close();
    statement_.reset();
}

ZStatement& TZQuery::Prepared() {
    if (!connection_) throw EDatabaseError("The query has no connection");
    if (!statement_) {
        connection_->Connect();
        // The text was read before the query knew its server.
        if (ServerLiterals() != parsedLiterals_) ReadParams();
        statement_ = connection_->Driver().Prepare(parsed_.SQL, parsed_.Markers);
    }
    return *statement_;
}

std::vector<ZParamValue> TZQuery::BoundValues() const { return ZBoundValues(params_, parsed_); }

TSQLLiteralRules TZQuery::ServerLiterals() const {
    return connection_ ? ZLiteralRules(connection_->Protocol) : TSQLLiteralRules{};
}

void TZQuery::ReadParams() {
    parsedLiterals_ = ServerLiterals();
    parsed_ = ZReparseParams(params_, sql_, parsedLiterals_);
}

} // namespace velmar
