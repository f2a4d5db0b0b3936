#pragma once

#include "data/FieldType.h"
#include "rtl/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmar {

// What a driver reports of one result column, read from the prepared statement without fetching rows.
struct ZColumnInfo {
    std::string Name;
    TFieldType DataType = ftUnknown;
    int Size = 0; // characters for strings; decimals (scale) for exact numerics
    int Precision = 0; // total digits for exact numerics
    bool Required = false;
    bool ReadOnly = false;
    // A float of four bytes, whose values the driver reads as SingleToDouble gives them.
    bool Single = false;
};

// One row of a driver's table listing.
struct ZTableInfo {
    std::string Catalog;
    std::string Schema;
    std::string Name;
    std::string Type; // "TABLE", "VIEW", "SYSTEM TABLE", "SYSTEM VIEW", "LINK", ...
};

// A parameter value handed to a statement, with the type the caller gave it (ftUnknown: from the value).
struct ZParamValue {
    Value Data;
    TFieldType DataType = ftUnknown;
};

// A prepared statement of one driver connection.
class ZStatement {
public:
    virtual ~ZStatement() = default;
    virtual std::vector<ZColumnInfo> Describe() = 0;
    // Binds the parameters by position and runs the statement; rows are then read with Fetch.
    virtual void Execute(const std::vector<ZParamValue>& params) = 0;
    // The next row, one value per described column, Null for SQL NULL; false after the last row.
    virtual bool Fetch(std::vector<Value>& row) = 0;
    virtual std::int64_t RowsAffected() const = 0;
    // The rows Fetch has yet to deliver when the statement knows without reading them; -1 when it does not,
    // as with a cursor whose rows the server sends as they are read.
    virtual std::int64_t RowsLeft() const { return -1; }
    // Called from another thread while Execute, Fetch or Close blocks: makes that call return soon (Execute
    // and Fetch with an error). Called again while the call still blocks, a driver may take means that break
    // the connection (a server that stopped answering cannot be asked to stop). A driver that cannot
    // interrupt does nothing.
    virtual void Interrupt() {}
    // Ends the statement on the server (the rest of its rows, its prepared form), raising nothing: a
    // statement is gone after it either way. It may wait for the server; the destructor of a statement not
    // closed closes it.
    virtual void Close() {}
};

struct ZConnectionSettings {
    std::string Protocol;
    std::string HostName;
    int Port = 0;
    std::string Database;
    std::string User;
    std::string Password;
    std::string Catalog;
    std::vector<std::string> Properties; // "name=value" lines
};

// A live connection of one driver; closed by destruction.
class ZDriverConnection {
public:
    virtual ~ZDriverConnection() = default;
    // Prepares SQL in which the parameters are the "?" at the offsets in markers, in order; any other "?" is
    // the SQL's own.
    virtual std::unique_ptr<ZStatement> Prepare(const std::string& sql, const std::vector<std::size_t>& markers) = 0;
    // Prepares SQL written with the server's own parameter markers, if any.
    std::unique_ptr<ZStatement> Prepare(const std::string& sql) { return Prepare(sql, {}); }
    // Tables and views of the current database. Empty patterns match everything; an empty type list
    // means every type.
    virtual std::vector<ZTableInfo> GetTables(const std::string& catalog, const std::string& schemaPattern,
                                              const std::string& tableNamePattern,
                                              const std::vector<std::string>& types) = 0;
    // The link to the server broke (an interrupted read may break it): the connection must be opened anew.
    virtual bool Lost() const { return false; }
};

} // namespace velmar
