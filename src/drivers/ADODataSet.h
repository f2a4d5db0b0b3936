#pragma once

#include "data/Params.h"
#include "data/TDataSet.h"
#include "drivers/ZDriver.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velmar {

class TADOConnection;

enum TCursorType { ctUnspecified, ctOpenForwardOnly, ctKeyset, ctDynamic, ctStatic };
enum TCursorLocation { clUseServer, clUseClient };
enum TADOLockType { ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic };

// A dataset over an ADO connection: an SQL command with ":name" parameters (a parameter never given a value is
// NULL), or a schema rowset the connection put into it. A forward-only cursor keeps one row at a time.
class TCustomADODataSet : public TDataSet {
public:
    ~TCustomADODataSet() override;

    TADOConnection* Connection() const { return connection_; }
    void SetConnection(TADOConnection* connection);

    // Closes the dataset and finds the text's parameters; those of the old text keep their values.
    void SetCommandText(const std::string& sql);
    const std::string& CommandText() const { return sql_; }
    std::string SourceSQL() const override { return rowset_ ? std::string() : sql_; }
    TParams& Parameters() { return params_; }

    int CommandTimeout() const { return commandTimeout_; }
    void SetCommandTimeout(int seconds) { commandTimeout_ = seconds; }
    TCursorType CursorType() const { return cursorType_; }
    // Only while closed.
    void SetCursorType(TCursorType value);
    TCursorLocation CursorLocation() const { return cursorLocation_; }
    void SetCursorLocation(TCursorLocation value) { cursorLocation_ = value; }
    TADOLockType LockType() const { return lockType_; }
    void SetLockType(TADOLockType value) { lockType_ = value; }

    // Orders the rows of the open dataset by one field ("" for the order they came in) until it closes.
    // EDatabaseError for an unknown field or a forward-only cursor.
    void SetIndexFieldNames(const std::string& names);
    const std::string& IndexFieldNames() const { return indexFieldNames_; }

    // Runs a command that returns no rows.
    void ExecSQL();
    std::int64_t RowsAffected() const { return rowsAffected_; }

protected:
    TCustomADODataSet() = default;
    void InternalInitFieldDefs() override;
    void InternalOpen() override;
    bool InternalFetch(std::vector<Value>& row) override;
    void InternalClose() override;
    std::int64_t InternalRowsLeft() const override;

private:
    friend class TADOConnection;
    // Opens the dataset over rows the connection made (a schema rowset).
    void OpenRowset(std::unique_ptr<ZStatement> rowset);
    // The connection is closing or going away.
    void Disconnecting();
    ZStatement& Prepared();
    std::vector<ZParamValue> BoundValues() const;
    void ApplyIndex();

    TADOConnection* connection_ = nullptr;
    std::string sql_;
    TParsedSQL parsed_;
    TParams params_;
    int commandTimeout_ = 30;
    TCursorType cursorType_ = ctKeyset;
    TCursorLocation cursorLocation_ = clUseClient;
    TADOLockType lockType_ = ltOptimistic;
    std::string indexFieldNames_;
    std::unique_ptr<ZStatement> statement_;
    bool rowset_ = false;
    // The command ran to describe its columns and is not to run again on this open.
    bool executed_ = false;
    std::int64_t rowsAffected_ = 0;
};

// The dataset of a command text or a schema rowset.
class TADODataSet : public TCustomADODataSet {
public:
    explicit TADODataSet(TADOConnection* connection = nullptr) { SetConnection(connection); }
    ~TADODataSet() override { Close(); }
};

// The query of the ADO components: its command text is its SQL.
class TADOQuery : public TCustomADODataSet {
public:
    explicit TADOQuery(TADOConnection* connection = nullptr) { SetConnection(connection); }
    ~TADOQuery() override { Close(); }

    const std::string& SQL() const { return CommandText(); }
    void SetSQL(const std::string& sql) { SetCommandText(sql); }
    TParam& ParamByName(const std::string& name) { return Parameters().ParamByName(name); }
};

} // namespace velmar
