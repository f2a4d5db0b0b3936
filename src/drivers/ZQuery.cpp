#include "drivers/ZQuery.h"

#include "data/FetchWait.h"
#include "drivers/DriverSupport.h"
#include "drivers/ZConnection.h"
#include "drivers/ZProtocols.h"
#include "drivers/ZStatementClose.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

#include <chrono>

namespace velmar {

TZQuery::TZQuery(TZConnection* connection) { SetConnection(connection); }

TZQuery::~TZQuery() {
    try {
        Close();
    } catch (const std::exception&) {
        // A server that does not answer the close has had its connection closed; nothing is left to report.
    }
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

void TZQuery::InternalInitFieldDefs() {
    ZStatement& statement = Prepared();
    // The MDB Tools driver describes a statement's columns only once it has run. The run counts only for the
    // open that follows at once: a later open runs the statement again with the parameters it then has.
    executed_ = statement.Describe().empty();
    if (executed_) statement.Execute(BoundValues());
    ZAddFieldDefs(FieldDefs(), statement.Describe(), readOnly_);
}

void TZQuery::InternalOpen() {
    if (!executed_) Prepared().Execute(BoundValues());
    executed_ = false;
}

bool TZQuery::InternalFetch(std::vector<Value>& row) {
    if (!statement_) return false;
    if (readGivenUp_) throw EDatabaseError("The rest of the rows was not read: their read was stopped");
    TFetchWait* wait = CurrentFetchWait();
    if (readAhead_ || wait) return ReadAhead(row, wait);
    return statement_->Fetch(row);
}

bool TZQuery::ReadAhead(std::vector<Value>& row, TFetchWait* wait) {
    if (!readAhead_) readAhead_ = std::make_unique<ZReadAhead>(*statement_, row.size());
    const int limit = connection_->NoDataSeconds();
    bool silent = false;
    ZReadAhead::WaitHook hook;
    if (wait)
        hook = [&](ZReadAhead::Clock::duration silence) {
            if (silence >= std::chrono::seconds(limit)) {
                silent = true;
                return false;
            }
            return wait->KeepWaiting();
        };
    ZReadAhead::Outcome outcome = ZReadAhead::Outcome::End;
    try {
        outcome = readAhead_->Next(row, hook);
    } catch (...) {
        // The error ended the worker; the statement is the query's again.
        readAhead_.reset();
        throw;
    }
    switch (outcome) {
    case ZReadAhead::Outcome::Row: return true;
    case ZReadAhead::Outcome::End: readAhead_.reset(); return false;
    case ZReadAhead::Outcome::GaveUp: break;
    }
    StopReadAhead(wait);
    readGivenUp_ = true;
    if (silent)
        throw EDatabaseError(Format("The %s sent no data for %d seconds", {connection_->ServerDescription(), limit}));
    throw EFetchCanceled("The read of the rows was canceled");
}

void TZQuery::StopReadAhead(TFetchWait* wait) {
    if (!readAhead_) return;
    readAhead_->Stop([wait] {
        if (wait) wait->KeepWaiting();
    });
    readAhead_.reset();
}

void TZQuery::InternalClose() {
    TFetchWait* wait = CurrentFetchWait();
    StopReadAhead(wait);
    readGivenUp_ = false;
    if (!statement_) return;
    // Closing waits for the server as a read does, and no longer than the no-data limit: a server that does
    // not answer by then loses its connection.
    std::unique_ptr<ZStatement> statement = std::move(statement_);
    const int limit = connection_->NoDataSeconds();
    if (ZCloseStatement(*statement, std::chrono::seconds(limit), [wait] {
            if (wait) wait->KeepWaiting();
        }))
        return;
    statement.reset();
    // Disconnecting closes this query too, now without a statement; the error is raised after.
    connection_->Disconnect();
    throw EDatabaseError(Format("The %s does not answer: closing a statement waited %d seconds for it, and the "
                                "connection to it is closed",
                                {connection_->ServerDescription(), limit}));
}

std::int64_t TZQuery::InternalRowsLeft() const { return statement_ ? statement_->RowsLeft() : -1; }

void TZQuery::Disconnecting() {
    try {
        Close();
    } catch (const std::exception&) {
        // The connection is going away: a statement its server does not close goes with it, and the query
        // closes without it.
        Close();
    }
    statement_.reset();
}

ZStatement& TZQuery::Prepared() {
    if (!connection_) throw EDatabaseError("The query has no connection");
    if (!statement_ || connection_->Lost()) {
        statement_.reset();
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
