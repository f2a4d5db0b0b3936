/*
 * Implements the open, fetch and close hooks of TDataSet over one statement, which is either a
 * prepared SQL command or a rowset handed in by the connection. Prepared() creates the command's
 * statement on demand; field definitions, InternalOpen and ExecSQL go through it. rowset_ tells
 * which kind is in use, and executed_ carries word from InternalInitFieldDefs to InternalOpen that
 * the command has already run, so the two must run in that order.
 */
#include "drivers/ADODataSet.h"

#include "data/Field.h"
#include "drivers/ADOConnection.h"
#include "drivers/DriverSupport.h"
#include "drivers/OdbcDriver.h"
#include "rtl/Exception.h"

namespace velmar {

TCustomADODataSet::~TCustomADODataSet() {
    Close();
    SetConnection(nullptr);
}

void TCustomADODataSet::SetConnection(TADOConnection* connection) {
    if (connection == connection_) return;
    Close();
    // The statement belongs to the old connection and must not outlive the link to it.
    statement_.reset();
    if (connection_) connection_->RemoveDataSet(this);
    connection_ = connection;
    if (connection_) connection_->AddDataSet(this);
}

void TCustomADODataSet::SetCommandText(const std::string& sql) {
    Close();
    statement_.reset();
    rowset_ = false;
    sql_ = sql;
    parsed_ = ZReparseParams(params_, sql_);
}

void TCustomADODataSet::SetCursorType(TCursorType value) {
    CheckInactive();
    cursorType_ = value;
    SetUniDirectional(value == ctOpenForwardOnly);
}

void TCustomADODataSet::SetIndexFieldNames(const std::string& names) {
    if (!names.empty() && Active()) {
        if (IsUniDirectional()) throw EDatabaseError("Operation not allowed on a unidirectional dataset");
        // Called for its exception alone: an unknown name is refused before the current order is
        // overwritten.
        FieldByName(names);
    }
    indexFieldNames_ = names;
    if (Active()) ApplyIndex();
}

void TCustomADODataSet::ApplyIndex() {
    if (IsUniDirectional()) return;
    // -1 stands for the order in which the rows arrived, as in InternalClose.
    int column = -1;
    if (!indexFieldNames_.empty()) {
        const TField* field = FieldByName(indexFieldNames_);
        for (int i = 0; i < FieldCount(); ++i)
            if (Fields()[i] == field) column = i;
        RecordCount();
    }
    Store().SetSortColumn(column);
    Resync(0);
}

void TCustomADODataSet::ExecSQL() {
    CheckInactive();
    rowset_ = false;
    ZStatement& statement = Prepared();
    statement.Execute(BoundValues());
    rowsAffected_ = statement.RowsAffected();
}

void TCustomADODataSet::OpenRowset(std::unique_ptr<ZStatement> rowset) {
    // Has to come before the new rowset is stored, since closing an earlier rowset resets
    // statement_.
    Close();
    statement_ = std::move(rowset);
    rowset_ = true;
    Open();
}

void TCustomADODataSet::InternalInitFieldDefs() {
    ZStatement& statement = Prepared();
    // The MDB Tools driver describes a statement's columns only once it has run. The run counts only for the
    // open that follows at once: a later open runs the statement again with the parameters it then has.
    executed_ = !rowset_ && statement.Describe().empty();
    if (executed_) statement.Execute(BoundValues());
    ZAddFieldDefs(FieldDefs(), statement.Describe(), true);
}

void TCustomADODataSet::InternalOpen() {
    if (!rowset_ && !executed_) Prepared().Execute(BoundValues());
    executed_ = false;
}

bool TCustomADODataSet::InternalFetch(std::vector<Value>& row) { return statement_ && statement_->Fetch(row); }

void TCustomADODataSet::InternalClose() {
    // A rowset is read once; a command is prepared again on the next open. The rows come back in their own
    // order.
    if (rowset_) statement_.reset();
    indexFieldNames_.clear();
    Store().SetSortColumn(-1);
}

std::int64_t TCustomADODataSet::InternalRowsLeft() const { return statement_ ? statement_->RowsLeft() : -1; }

void TCustomADODataSet::Disconnecting() {
    Close();
    statement_.reset();
}

ZStatement& TCustomADODataSet::Prepared() {
    if (statement_) return *statement_;
    // A rowset cannot be made again from SQL text, so reopening one after InternalClose has
    // dropped it ends here.
    if (rowset_) throw EDatabaseError("The schema rowset is closed");
    if (!connection_) throw EDatabaseError("Missing Connection or ConnectionString");
    if (sql_.empty()) throw EDatabaseError("CommandText does not return a result set");
    // Does nothing when already connected; otherwise the first use of a command opens the
    // connection.
    connection_->Open();
    statement_ = connection_->Odbc().PrepareCommand(parsed_.SQL, commandTimeout_);
    return *statement_;
}

// Collected at each run, so changed parameter values take effect without preparing the command
// again.
std::vector<ZParamValue> TCustomADODataSet::BoundValues() const { return ZBoundValues(params_, parsed_); }

} // namespace velmar
