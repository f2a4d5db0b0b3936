#include "drivers/MySQLDriver.h"

#include "drivers/ClientLibrary.h"
#include "drivers/DriverSupport.h"
#include "drivers/MySQLTypes.h"
#include "drivers/ZExactNumeric.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/FloatFormat.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

#include <errmsg.h>
#include <mysql.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace velmar {

namespace {

// clang-format off
#define VELMAR_MARIADB_FUNCTIONS(X) \
    X(mysql_init) \
    X(mysql_options) \
    X(mysql_real_connect) \
    X(mysql_error) \
    X(mysql_errno) \
    X(mysql_close) \
    X(mysql_stmt_init) \
    X(mysql_stmt_prepare) \
    X(mysql_stmt_error) \
    X(mysql_stmt_errno) \
    X(mysql_stmt_close) \
    X(mysql_stmt_result_metadata) \
    X(mysql_fetch_fields) \
    X(mysql_num_fields) \
    X(mysql_free_result) \
    X(mysql_stmt_param_count) \
    X(mysql_stmt_bind_param) \
    X(mysql_stmt_bind_result) \
    X(mysql_stmt_execute) \
    X(mysql_stmt_fetch) \
    X(mysql_stmt_fetch_column) \
    X(mysql_stmt_store_result) \
    X(mysql_stmt_free_result) \
    X(mysql_stmt_affected_rows) \
    X(mysql_stmt_field_count) \
    X(mysql_get_socket)
// clang-format on

// The functions of the MariaDB client library the driver calls, loaded with the library.
struct LibMariaDB {
#define VELMAR_DECLARE(name) decltype(&::name) name;
    VELMAR_MARIADB_FUNCTIONS(VELMAR_DECLARE)
#undef VELMAR_DECLARE

    LibMariaDB() {
        static ClientLibrary library("the MariaDB client library", {"libmariadb.so.3", "libmariadb.so"});
        library.Load();
#define VELMAR_LOAD(name) name = library.Resolve<decltype(&::name)>(#name);
        VELMAR_MARIADB_FUNCTIONS(VELMAR_LOAD)
#undef VELMAR_LOAD
    }
};

const LibMariaDB& My() {
    static const LibMariaDB api;
    return api;
}

// Buffers of variable-length values start at most this large; longer values are read on their own.
constexpr unsigned long kInitialBuffer = 64 * 1024;

class MySQLStatement;

// The connection, shared by the connection object and its statements. The server answers one command at a
// time: while a statement's rows are still arriving, any other command first has the client library take
// the rest of them.
struct MySQLSession {
    MYSQL* Handle = nullptr;
    MySQLStatement* Streaming = nullptr;
    // An interrupt shut the connection's socket, or an error left it out of step with the server.
    std::atomic<bool> Broken = false;

    ~MySQLSession() { My().mysql_close(Handle); }
    void Claim(MySQLStatement* by);
    // The statement's error, or the connection's where the statement has none (an error among streamed
    // rows). An error after which the connection no longer keeps to the protocol marks it broken, so that
    // the next statement opens a new one instead of failing the same way.
    std::string Error(MYSQL_STMT* stmt);
};

enum class ValueKind { Integer, Unsigned, Float, Double, Decimal, Temporal, Bit, Bytes, Text };

// One result column: what it is, and where the client library puts its value.
struct ResultColumn {
    ZColumnInfo Info;
    ValueKind Kind = ValueKind::Text;
    enum_field_types ServerType = MYSQL_TYPE_NULL;
    unsigned Decimals = 0; // digits of a fraction of a second the server shows
    std::int64_t Integer = 0;
    float Single = 0;
    double Double = 0;
    MYSQL_TIME Time{};
    std::string Buffer;
    unsigned long Length = 0;
    my_bool IsNull = 0;
    my_bool Error = 0;
};

ValueKind KindOf(const MYSQL_FIELD& field, const ZColumnInfo& info) {
    switch (field.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_YEAR: return ValueKind::Integer;
    case MYSQL_TYPE_LONGLONG: return info.DataType == ftLargeint ? ValueKind::Integer : ValueKind::Unsigned;
    case MYSQL_TYPE_FLOAT: return ValueKind::Float;
    case MYSQL_TYPE_DOUBLE: return ValueKind::Double;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return ValueKind::Decimal;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return ValueKind::Temporal;
    case MYSQL_TYPE_BIT: return ValueKind::Bit;
    default: return info.DataType == ftBlob || info.DataType == ftVarBytes ? ValueKind::Bytes : ValueKind::Text;
    }
}

// A date, time or time stamp as the server shows it: "[-]HH:MM:SS", "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", with
// the column's digits of a fraction of a second.
std::string TemporalText(const MYSQL_TIME& time, enum_field_types type, unsigned decimals) {
    char text[64];
    if (type == MYSQL_TYPE_TIME)
        std::snprintf(text, sizeof text, "%s%02u:%02u:%02u", time.neg ? "-" : "", time.hour, time.minute, time.second);
    else if (type == MYSQL_TYPE_DATE || type == MYSQL_TYPE_NEWDATE)
        std::snprintf(text, sizeof text, "%04u-%02u-%02u", time.year, time.month, time.day);
    else
        std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", time.year, time.month, time.day, time.hour,
                      time.minute, time.second);
    std::string result = text;
    if (type == MYSQL_TYPE_DATE || type == MYSQL_TYPE_NEWDATE || decimals == 0) return result;
    std::snprintf(text, sizeof text, "%06lu", time.second_part);
    return result + "." + std::string(text).substr(0, std::min(decimals, 6U));
}

// A date, time or time stamp. A time that is no time of day (a length of time past a day, or a negative
// one) and a date with a zero year, month or day (the zero date "0000-00-00" among them, which the server
// keeps for none) have no date-time value: they are handed on as the text the server shows for them.
Value TemporalValue(const MYSQL_TIME& time, enum_field_types type, unsigned decimals) {
    TDateTime clock = 0;
    if (time.neg || !TryEncodeTime(static_cast<int>(time.hour), static_cast<int>(time.minute),
                                   static_cast<int>(time.second), static_cast<int>(time.second_part / 1000), clock))
        return Value(TemporalText(time, type, decimals));
    // The microseconds below the millisecond are kept as far as the date-time holds them, and where it holds
    // them no more (near year 1), the date-time still tells that it has them, so that a run counts them.
    clock += static_cast<double>(time.second_part % 1000) / 86'400'000'000.0;
    if (type == MYSQL_TYPE_TIME) return Value::FromDateTime(clock);
    TDateTime date = 0;
    if (!TryEncodeDate(static_cast<int>(time.year), static_cast<int>(time.month), static_cast<int>(time.day), date))
        return Value(TemporalText(time, type, decimals));
    const TDateTime instant = ComposeDateTime(date, clock);
    return Value::FromDateTime(time.second_part % 1000 != 0 ? WithTimeBelowMillisecond(instant) : instant);
}

MYSQL_TIME TemporalParam(TDateTime value, TFieldType type) {
    MYSQL_TIME time{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, millisecond);
    time.year = static_cast<unsigned>(year);
    time.month = static_cast<unsigned>(month);
    time.day = static_cast<unsigned>(day);
    time.hour = static_cast<unsigned>(hour);
    time.minute = static_cast<unsigned>(minute);
    time.second = static_cast<unsigned>(second);
    time.second_part = static_cast<unsigned long>(millisecond) * 1000;
    time.time_type = type == ftDate ? MYSQL_TIMESTAMP_DATE : MYSQL_TIMESTAMP_DATETIME;
    if (type == ftTime) {
        time.year = time.month = time.day = 0;
        time.time_type = MYSQL_TIMESTAMP_TIME;
    }
    return time;
}

class MySQLStatement final : public ZStatement {
public:
    // markers: the offsets of the "?" that stand for the parameters, in order (none: every "?" the server
    // reads, in order).
    MySQLStatement(std::shared_ptr<MySQLSession> session, const std::string& sql,
                   const std::vector<std::size_t>& markers)
        : session_(std::move(session)) {
        // A marker the server does not read (in a "#" comment, say) takes no value from the others, and a "?"
        // of the text's own gets NULL.
        const std::vector<std::size_t> placeholders = MySQLPlaceholders(sql);
        for (std::size_t k = 0; k < placeholders.size(); ++k) {
            const auto marker = std::lower_bound(markers.begin(), markers.end(), placeholders[k]);
            if (markers.empty())
                sources_.push_back(static_cast<int>(k));
            else if (marker != markers.end() && *marker == placeholders[k])
                sources_.push_back(static_cast<int>(marker - markers.begin()));
            else
                sources_.push_back(-1);
        }

        const LibMariaDB& my = My();
        session_->Claim(this);
        stmt_ = my.mysql_stmt_init(session_->Handle);
        if (!stmt_) throw EDatabaseError(session_->Error(nullptr));
        if (my.mysql_stmt_prepare(stmt_, sql.c_str(), sql.size()) != 0) {
            const std::string message = session_->Error(stmt_);
            my.mysql_stmt_close(stmt_);
            throw EDatabaseError(message);
        }
        if (MYSQL_RES* metadata = my.mysql_stmt_result_metadata(stmt_)) {
            const unsigned count = my.mysql_num_fields(metadata);
            const MYSQL_FIELD* fields = my.mysql_fetch_fields(metadata);
            columns_.resize(count);
            for (unsigned i = 0; i < count; ++i) {
                ResultColumn& column = columns_[i];
                column.Info = MySQLColumnType(fields[i].type, fields[i].length, fields[i].decimals, fields[i].flags,
                                              fields[i].charsetnr);
                column.Info.Name = fields[i].name;
                column.Info.Required = (fields[i].flags & NOT_NULL_FLAG) != 0;
                column.Info.ReadOnly = fields[i].org_table == nullptr || fields[i].org_table[0] == '\0';
                column.Kind = KindOf(fields[i], column.Info);
                column.ServerType = fields[i].type;
                column.Decimals = fields[i].decimals;
                if (column.Kind == ValueKind::Decimal || column.Kind == ValueKind::Bit ||
                    column.Kind == ValueKind::Bytes || column.Kind == ValueKind::Text)
                    column.Buffer.resize(std::clamp(fields[i].length, 64ul, kInitialBuffer));
            }
            my.mysql_free_result(metadata);
        }
        binds_.resize(columns_.size());
        for (std::size_t i = 0; i < columns_.size(); ++i) BindResult(binds_[i], columns_[i]);
    }

    ~MySQLStatement() override { Close(); }
    MySQLStatement(const MySQLStatement&) = delete;
    MySQLStatement& operator=(const MySQLStatement&) = delete;

    std::vector<ZColumnInfo> Describe() override {
        std::vector<ZColumnInfo> infos;
        for (const ResultColumn& column : columns_) infos.push_back(column.Info);
        return infos;
    }

    void Execute(const std::vector<ZParamValue>& params) override {
        const LibMariaDB& my = My();
        EndStream();
        session_->Claim(this);
        rowsAffected_ = 0;

        const std::size_t count = my.mysql_stmt_param_count(stmt_);
        std::vector<MYSQL_BIND> binds(count);
        std::vector<ParamData> data(count);
        for (std::size_t i = 0; i < count; ++i) {
            const int source = i < sources_.size() ? sources_[i] : static_cast<int>(i);
            const bool given = source >= 0 && static_cast<std::size_t>(source) < params.size();
            BindParam(binds[i], data[i],
                      given ? params[static_cast<std::size_t>(source)] : ZParamValue{Value::Null(), ftUnknown});
        }
        if (count > 0 && my.mysql_stmt_bind_param(stmt_, binds.data())) Raise();
        if (my.mysql_stmt_execute(stmt_) != 0) Raise();
        if (columns_.empty()) {
            rowsAffected_ = static_cast<std::int64_t>(my.mysql_stmt_affected_rows(stmt_));
            return;
        }
        if (my.mysql_stmt_bind_result(stmt_, binds_.data())) Raise();
        streaming_ = true;
        session_->Streaming = this;
    }

    // The protocol has no way to stop a command on the connection that runs it: shutting the socket makes
    // the blocked read fail, and the connection is then lost.
    void Close() override {
        if (closed_) return;
        closed_ = true;
        EndStream();
        session_->Claim(this);
        My().mysql_stmt_close(stmt_);
    }

    void Interrupt() override {
        session_->Broken = true;
        shutdown(static_cast<int>(My().mysql_get_socket(session_->Handle)), SHUT_RDWR);
    }

    bool Fetch(std::vector<Value>& row) override {
        if (!streaming_) return false;
        const LibMariaDB& my = My();
        const int rc = my.mysql_stmt_fetch(stmt_);
        if (rc == MYSQL_NO_DATA) {
            EndStream();
            return false;
        }
        if (rc != 0 && rc != MYSQL_DATA_TRUNCATED) {
            const std::string message = Error();
            EndStream();
            throw EDatabaseError(message);
        }
        row.resize(columns_.size());
        for (unsigned i = 0; i < columns_.size(); ++i) row[i] = Read(i);
        return true;
    }

    std::int64_t RowsAffected() const override { return rowsAffected_; }

    // Another command needs the server: the client library reads the rest of the rows now.
    void TakeRest() {
        My().mysql_stmt_store_result(stmt_);
        if (session_->Streaming == this) session_->Streaming = nullptr;
    }

private:
    struct ParamData {
        std::int64_t Integer = 0;
        double Double = 0;
        MYSQL_TIME Time{};
        std::string Text;
        unsigned long Length = 0;
    };

    std::string Error() const { return session_->Error(stmt_); }

    [[noreturn]] void Raise() const { throw EDatabaseError(Error()); }

    // Freeing and closing a statement read what the connection still has to send as the statement's own:
    // another statement's rows still arriving are taken first (Claim), or they would swallow one of them.
    void EndStream() {
        if (!streaming_) return;
        session_->Claim(this);
        My().mysql_stmt_free_result(stmt_);
        streaming_ = false;
        if (session_->Streaming == this) session_->Streaming = nullptr;
    }

    static void BindResult(MYSQL_BIND& bind, ResultColumn& column) {
        bind = MYSQL_BIND{};
        bind.is_null = &column.IsNull;
        bind.error = &column.Error;
        bind.length = &column.Length;
        switch (column.Kind) {
        case ValueKind::Integer:
        case ValueKind::Unsigned:
            bind.buffer_type = MYSQL_TYPE_LONGLONG;
            bind.buffer = &column.Integer;
            bind.is_unsigned = column.Kind == ValueKind::Unsigned;
            break;
        case ValueKind::Float:
            bind.buffer_type = MYSQL_TYPE_FLOAT;
            bind.buffer = &column.Single;
            break;
        case ValueKind::Double:
            bind.buffer_type = MYSQL_TYPE_DOUBLE;
            bind.buffer = &column.Double;
            break;
        case ValueKind::Temporal:
            bind.buffer_type = column.ServerType;
            bind.buffer = &column.Time;
            bind.buffer_length = sizeof column.Time;
            break;
        default:
            bind.buffer_type = column.Kind == ValueKind::Text || column.Kind == ValueKind::Decimal ? MYSQL_TYPE_STRING
                                                                                                   : MYSQL_TYPE_BLOB;
            bind.buffer = column.Buffer.data();
            bind.buffer_length = column.Buffer.size();
            break;
        }
    }

    // The bytes of column i, read on their own when they did not fit the column's buffer.
    std::string_view Bytes(unsigned i) {
        ResultColumn& column = columns_[i];
        if (column.Length <= column.Buffer.size()) return {column.Buffer.data(), column.Length};
        long_.resize(column.Length);
        MYSQL_BIND bind{};
        bind.buffer_type = binds_[i].buffer_type;
        bind.buffer = long_.data();
        bind.buffer_length = long_.size();
        unsigned long length = 0;
        bind.length = &length;
        if (My().mysql_stmt_fetch_column(stmt_, &bind, i, 0) != 0) Raise();
        return {long_.data(), long_.size()};
    }

    Value Read(unsigned i) {
        ResultColumn& column = columns_[i];
        if (column.IsNull) return Value::Null();
        switch (column.Kind) {
        case ValueKind::Integer:
            if (column.Info.DataType == ftLargeint) return Value(column.Integer);
            return Value(static_cast<std::int32_t>(column.Integer));
        case ValueKind::Unsigned: return Value(std::to_string(static_cast<std::uint64_t>(column.Integer)));
        case ValueKind::Float: return Value(SingleToDouble(column.Single));
        case ValueKind::Double: return Value(column.Double);
        case ValueKind::Decimal: return ExactNumericValue(Bytes(i), column.Info.DataType);
        case ValueKind::Temporal: return TemporalValue(column.Time, column.ServerType, column.Decimals);
        case ValueKind::Bit: {
            const std::string_view bytes = Bytes(i);
            if (column.Info.DataType == ftVarBytes) return Value::FromBytes(std::string(bytes));
            std::int64_t bits = 0;
            for (char byte : bytes) bits = (bits << 8) | static_cast<unsigned char>(byte);
            if (column.Info.DataType == ftBoolean) return Value(bits != 0);
            return Value(bits);
        }
        case ValueKind::Bytes: return Value::FromBytes(std::string(Bytes(i)));
        case ValueKind::Text: return Value(std::string(Bytes(i)));
        }
        return Value::Null();
    }

    static void BindParam(MYSQL_BIND& bind, ParamData& data, const ZParamValue& param) {
        bind = MYSQL_BIND{};
        const Value& value = param.Data;
        switch (value.Type()) {
        case VarType::Empty:
        case VarType::Null: bind.buffer_type = MYSQL_TYPE_NULL; return;
        case VarType::Boolean:
            data.Integer = value.AsBoolean() ? 1 : 0;
            bind.buffer_type = MYSQL_TYPE_TINY;
            bind.buffer = &data.Integer;
            return;
        case VarType::Integer:
        case VarType::LargeInt:
            data.Integer = value.AsLargeInt();
            bind.buffer_type = MYSQL_TYPE_LONGLONG;
            bind.buffer = &data.Integer;
            return;
        case VarType::Float:
            data.Double = value.AsFloat();
            bind.buffer_type = MYSQL_TYPE_DOUBLE;
            bind.buffer = &data.Double;
            return;
        case VarType::DateTime:
            data.Time = TemporalParam(value.AsDateTime(), param.DataType);
            bind.buffer_type = param.DataType == ftDate   ? MYSQL_TYPE_DATE
                               : param.DataType == ftTime ? MYSQL_TYPE_TIME
                                                          : MYSQL_TYPE_DATETIME;
            bind.buffer = &data.Time;
            return;
        case VarType::Currency: data.Text = CurrToStr(value.AsCurrency(), FormatSettings::English()); break;
        case VarType::Bytes: data.Text = value.AsBytes(); break;
        case VarType::String: data.Text = value.AsString(); break;
        }
        data.Length = data.Text.size();
        bind.buffer_type = value.Type() == VarType::Bytes ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
        bind.buffer = data.Text.data();
        bind.buffer_length = data.Length;
        bind.length = &data.Length;
    }

    std::shared_ptr<MySQLSession> session_;
    MYSQL_STMT* stmt_ = nullptr;
    std::vector<int> sources_; // per parameter the server reads, the caller's value it takes (-1: NULL)
    std::vector<ResultColumn> columns_;
    std::vector<MYSQL_BIND> binds_;
    std::string long_;
    bool streaming_ = false;
    std::int64_t rowsAffected_ = 0;
    bool closed_ = false;
};

void MySQLSession::Claim(MySQLStatement* by) {
    if (Streaming && Streaming != by) Streaming->TakeRest();
}

std::string MySQLSession::Error(MYSQL_STMT* stmt) {
    const LibMariaDB& my = My();
    const bool own = stmt != nullptr && my.mysql_stmt_errno(stmt) != 0;
    const unsigned number = own ? my.mysql_stmt_errno(stmt) : my.mysql_errno(Handle);
    if (number == CR_SERVER_GONE_ERROR || number == CR_SERVER_LOST || number == CR_MALFORMED_PACKET ||
        number == CR_COMMANDS_OUT_OF_SYNC)
        Broken = true;
    return own ? my.mysql_stmt_error(stmt) : my.mysql_error(Handle);
}

class MySQLConnection final : public ZDriverConnection {
public:
    explicit MySQLConnection(const ZConnectionSettings& settings) : session_(std::make_shared<MySQLSession>()) {
        const LibMariaDB& my = My();
        session_->Handle = my.mysql_init(nullptr);
        if (!session_->Handle) throw EDatabaseError("Cannot connect to the MySQL server: out of memory");
        const unsigned timeout = static_cast<unsigned>(ZPropertySeconds(settings.Properties, "timeout", 5));
        my.mysql_options(session_->Handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
        my.mysql_options(session_->Handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        const bool socket = !settings.HostName.empty() && settings.HostName[0] == '/';
        const std::string host = socket || settings.HostName.empty() ? "localhost" : settings.HostName;
        if (!my.mysql_real_connect(session_->Handle, host.c_str(), settings.User.c_str(), settings.Password.c_str(),
                                   settings.Database.empty() ? nullptr : settings.Database.c_str(),
                                   static_cast<unsigned>(std::max(settings.Port, 0)),
                                   socket ? settings.HostName.c_str() : nullptr, 0))
            throw EDatabaseError(std::string("Cannot connect to the MySQL server: ") +
                                 my.mysql_error(session_->Handle));
    }

    std::unique_ptr<ZStatement> Prepare(const std::string& sql, const std::vector<std::size_t>& markers) override {
        return std::make_unique<MySQLStatement>(session_, sql, markers);
    }

    bool Lost() const override { return session_->Broken; }

    // The tables and views of the catalog (a database of the server), or of the current database.
    std::vector<ZTableInfo> GetTables(const std::string& catalog, const std::string&,
                                      const std::string& tableNamePattern,
                                      const std::vector<std::string>& types) override {
        MySQLStatement statement(session_,
                                 "select table_schema, table_name, table_type from information_schema.tables "
                                 "where table_schema = ifnull(?, database()) and table_name like ? "
                                 "order by table_name",
                                 {});
        statement.Execute({{catalog.empty() ? Value::Null() : Value(catalog)},
                           {Value(tableNamePattern.empty() ? "%" : tableNamePattern)}});
        std::vector<ZTableInfo> tables;
        std::vector<Value> row;
        while (statement.Fetch(row)) {
            ZTableInfo table;
            table.Catalog = row[0].AsString();
            table.Name = row[1].AsString();
            table.Type = row[2].AsString() == "BASE TABLE" ? "TABLE" : row[2].AsString();
            if (!types.empty() && std::find(types.begin(), types.end(), table.Type) == types.end()) continue;
            tables.push_back(std::move(table));
        }
        return tables;
    }

private:
    std::shared_ptr<MySQLSession> session_;
};

} // namespace

std::unique_ptr<ZDriverConnection> OpenMySQLConnection(const ZConnectionSettings& settings) {
    return std::make_unique<MySQLConnection>(settings);
}

} // namespace velmar
