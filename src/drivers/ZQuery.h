#pragma once

#include "data/Params.h"
#include "data/TDataSet.h"
#include "drivers/ZDriver.h"
#include "drivers/ZReadAhead.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velmar {

class TFetchWait;
class TZConnection;

// An SQL statement on a connection, read as a dataset. Parameters are written ":name" in the SQL text and
// set through Params; a parameter never given a value is NULL. Opening connects the connection when it is
// not connected yet. Result columns with the same name get "_1", "_2", ... so that every field has its own.
//
// Rows fetched while a TFetchWait is installed are read ahead on a worker thread (ZReadAhead), so that a
// server that stops answering leaves the waiting thread responsive: the wait is consulted a few times a
// second, and a read that sees no data for the connection's NoDataSeconds fails naming the server. A read
// that was given up leaves the rest of the rows unread: fetching further raises EDatabaseError. Closing the
// query waits for its server no longer than NoDataSeconds either, read ahead or not: past it the close
// raises EDatabaseError naming the server, which does not answer, and the connection is closed.
class TZQuery : public TDataSet {
public:
    explicit TZQuery(TZConnection* connection = nullptr);
    ~TZQuery() override;

    TZConnection* Connection() const { return connection_; }
    void SetConnection(TZConnection* connection);

    const std::string& SQL() const { return sql_; }
    std::string SourceSQL() const override { return sql_; }
    // Refresh runs the statement again with the parameters' present values.
    bool CanRefresh() const override { return true; }
    // Closes the query and finds the text's parameters as the connection's server reads the text; those of the
    // old text keep their values.
    void SetSQL(const std::string& sql);
    TParams& Params() { return params_; }
    TParam& ParamByName(const std::string& name) { return params_.ParamByName(name); }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }

    // Runs a statement that returns no rows.
    void ExecSQL();
    // Rows the last ExecSQL inserted, changed or deleted.
    std::int64_t RowsAffected() const { return rowsAffected_; }

protected:
    void InternalInitFieldDefs() override;
    void InternalOpen() override;
    bool InternalFetch(std::vector<Value>& row) override;
    void InternalClose() override;
    std::int64_t InternalRowsLeft() const override;

private:
    friend class TZConnection;
    // The connection is going away: close and forget the prepared statement.
    void Disconnecting();
    ZStatement& Prepared();
    bool ReadAhead(std::vector<Value>& row, TFetchWait* wait);
    void StopReadAhead(TFetchWait* wait);
    std::vector<ZParamValue> BoundValues() const;
    TSQLLiteralRules ServerLiterals() const;
    void ReadParams();

    TZConnection* connection_ = nullptr;
    std::string sql_;
    TParsedSQL parsed_;
    TSQLLiteralRules parsedLiterals_;
    TParams params_;
    bool readOnly_ = false;
    std::unique_ptr<ZStatement> statement_;
    // Declared after the statement it reads, so that it ends first.
    std::unique_ptr<ZReadAhead> readAhead_;
    bool readGivenUp_ = false;
    // The statement ran to describe its columns; the open that follows reads that run.
    bool executed_ = false;
    std::int64_t rowsAffected_ = 0;
};

// The read-only query of the driver pack.
class TZReadOnlyQuery : public TZQuery {
public:
    explicit TZReadOnlyQuery(TZConnection* connection = nullptr) : TZQuery(connection) { SetReadOnly(true); }
};

} // namespace velmar
