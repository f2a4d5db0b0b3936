/*
 * Runs SQL on a PostgreSQL server through libpq, whose functions are resolved from the shared
 * library on first use. Opening a connection creates a session that owns the server connection,
 * and each statement holds a share of it. A statement prepares its text, learns its parameter and
 * column types, then executes and streams its rows, holding one result ahead of the caller. The
 * session remembers which statement is streaming; a statement must claim the session before
 * sending a command, so that another's unread rows move into a buffer. Values travel as text,
 * except byte strings, which are sent in binary.
 */
#include "drivers/PostgreSQLDriver.h"

#include "drivers/ClientLibrary.h"
#include "drivers/PostgreSQLTypes.h"
#include "rtl/Exception.h"

#include <libpq-fe.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <utility>

namespace velmar {

namespace {

// clang-format off
#define VELMAR_LIBPQ_FUNCTIONS(X) \
    X(PQconnectdbParams) \
    X(PQconndefaults) \
    X(PQconninfoFree) \
    X(PQstatus) \
    X(PQerrorMessage) \
    X(PQfinish) \
    X(PQprepare) \
    X(PQdescribePrepared) \
    X(PQsendQueryPrepared) \
    X(PQsetSingleRowMode) \
    X(PQgetResult) \
    X(PQexec) \
    X(PQresultStatus) \
    X(PQresultErrorField) \
    X(PQresultErrorMessage) \
    X(PQclear) \
    X(PQnfields) \
    X(PQfname) \
    X(PQftype) \
    X(PQfmod) \
    X(PQftable) \
    X(PQnparams) \
    X(PQparamtype) \
    X(PQgetisnull) \
    X(PQgetvalue) \
    X(PQgetlength) \
    X(PQcmdTuples) \
    X(PQgetCancel) \
    X(PQcancel) \
    X(PQfreeCancel) \
    X(PQsocket) \
    X(PQsetNoticeProcessor)
// clang-format on

// The functions of libpq the driver calls, loaded with the library.
struct LibPQ {
// Each member has the name and type of the libpq function it points to. Naming a function inside
// decltype does not reference its symbol, so adding one to the list above both declares and loads
// it without linking against the library.
#define VELMAR_DECLARE(name) decltype(&::name) name;
    VELMAR_LIBPQ_FUNCTIONS(VELMAR_DECLARE)
#undef VELMAR_DECLARE

    LibPQ() {
        // Static, so that the library object is not destroyed at the end of this constructor while
        // the pointers resolved from it are still in use.
        static ClientLibrary library("the PostgreSQL client library libpq", {"libpq.so.5", "libpq.so"});
        library.Load();
#define VELMAR_LOAD(name) name = library.Resolve<decltype(&::name)>(#name);
        VELMAR_LIBPQ_FUNCTIONS(VELMAR_LOAD)
#undef VELMAR_LOAD
    }
};

const LibPQ& PQ() {
    // The language guards the initialisation, so concurrent first calls build one object. If
    // loading throws, nothing is kept and the next call tries again.
    static const LibPQ api;
    return api;
}

// libpq ends its messages with a newline. Only the tail is cut; line breaks inside a longer
// message stay.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// The server's message for a failed command: its primary text and, when given, its detail.
std::string ResultError(PGresult* result, PGconn* conn) {
    // Without a result, the only message is the connection's; a result without a primary field
    // gives its whole message. The texts belong to the result, so this must run before PQclear.
    const LibPQ& pq = PQ();
    const char* primary = result ? pq.PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!primary) return Trimmed(result ? pq.PQresultErrorMessage(result) : pq.PQerrorMessage(conn));
    std::string message = primary;
    if (const char* detail = pq.PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL))
        message += "\n" + std::string(detail);
    return message;
}

class PostgreSQLStatement;

// The connection to the server, shared by the connection and its statements so that a statement may
// outlive the connection object. The server runs one command at a time: while a statement's rows are
// still arriving, any other command first has that statement take the rest of its rows.
struct PostgreSQLSession {
    PGconn* Conn = nullptr;
    // Not owned; null when no results are outstanding. EndStream resets it, and the statement's
    // destructor closes the statement first, so the pointer does not outlive its target.
    PostgreSQLStatement* Streaming = nullptr;
    // Only grows, so names do not repeat within a session: velmar_1, then velmar_2, even after the
    // first is deallocated.
    int PreparedCount = 0;

    ~PostgreSQLSession() { PQ().PQfinish(Conn); }
    void Claim(PostgreSQLStatement* by);
    PGresult* Exec(const std::string& sql);
};

// A statement that exists on the server under its own name from construction until Close. While it
// streams, current_ holds the next unread row; once another command has needed the connection, the
// unread rows are in buffered_ and an error that followed them is in pending_.
class PostgreSQLStatement final : public ZStatement {
public:
    PostgreSQLStatement(std::shared_ptr<PostgreSQLSession> session, const std::string& sql,
                        const std::vector<std::size_t>& markers)
        : session_(std::move(session)), name_("velmar_" + std::to_string(++session_->PreparedCount)) {
        const LibPQ& pq = PQ();
        // The object is still being built, but Claim only compares its address.
        session_->Claim(this);
        const std::string text = NumberedMarkers(sql, markers);
        // A parameter whose type nothing in the statement tells (":p is null") is taken as text.
        std::vector<Oid> declared;
        // Each failed try declares one more parameter as text and prepares again; type 0 leaves
        // the others for the server to infer. If $2 is reported first, declared becomes {0,
        // pgText}. The loop stops on success, on another error, or when the reported number is out
        // of range or already declared as text, so it cannot repeat forever.
        for (;;) {
            PGresult* prepared = pq.PQprepare(session_->Conn, name_.c_str(), text.c_str(),
                                              static_cast<int>(declared.size()), declared.data());
            const std::size_t open = UndeterminedParameter(prepared);
            if (open == 0 || open > markers.size() || (open <= declared.size() && declared[open - 1] == pgText)) {
                Check(prepared);
                break;
            }
            pq.PQclear(prepared);
            declared.resize(std::max(declared.size(), open), 0);
            declared[open - 1] = pgText;
        }
        PGresult* description = pq.PQdescribePrepared(session_->Conn, name_.c_str());
        if (pq.PQresultStatus(description) != PGRES_COMMAND_OK) {
            // Taken before Deallocate, which sends a command of its own and so replaces the
            // connection's message.
            const std::string message = ResultError(description, session_->Conn);
            pq.PQclear(description);
            // The destructor does not run when a constructor throws, so the name is released on
            // the server here.
            Deallocate();
            throw EDatabaseError(message);
        }
        // The types the server settled on, inferred ones included; Execute writes each value to
        // suit them.
        for (int i = 0; i < pq.PQnparams(description); ++i) paramTypes_.push_back(pq.PQparamtype(description, i));
        for (int i = 0; i < pq.PQnfields(description); ++i) {
            ZColumnInfo column = PostgreSQLColumnType(pq.PQftype(description, i), pq.PQfmod(description, i));
            column.Name = pq.PQfname(description, i);
            // A column that comes from no table, such as an expression, has nothing to write back
            // to.
            column.ReadOnly = pq.PQftable(description, i) == InvalidOid;
            columns_.push_back(column);
        }
        pq.PQclear(description);
        // For an Interrupt of the close when the statement never ran.
        socket_ = pq.PQsocket(session_->Conn);
    }

    ~PostgreSQLStatement() override {
        // session_ is released only after this body, so the connection is still there for the
        // DEALLOCATE.
        Close();
        PQ().PQfreeCancel(interrupt_);
    }
    PostgreSQLStatement(const PostgreSQLStatement&) = delete;
    PostgreSQLStatement& operator=(const PostgreSQLStatement&) = delete;

    std::vector<ZColumnInfo> Describe() override { return columns_; }

    void Execute(const std::vector<ZParamValue>& params) override {
        const LibPQ& pq = PQ();
        // This statement's own leftover rows are no longer wanted and are cancelled; another
        // statement's rows are still wanted, so Claim has them buffered instead.
        if (streaming_) EndStream(true);
        session_->Claim(this);
        buffered_.clear();
        pending_ = nullptr;
        rowsAffected_ = 0;

        const std::size_t count = paramTypes_.size();
        // Sized once and never grown, because values keeps pointers into these strings until the
        // send. A null pointer means SQL NULL to libpq, which is what parameters that are missing,
        // empty or null keep.
        std::vector<std::string> texts(count);
        std::vector<const char*> values(count, nullptr);
        std::vector<int> lengths(count, 0), formats(count, 0);
        for (std::size_t i = 0; i < count && i < params.size(); ++i) {
            if (params[i].Data.IsEmptyOrNull()) continue;
            bool binary = false;
            texts[i] = PostgreSQLParamText(params[i], paramTypes_[i], binary);
            values[i] = texts[i].c_str();
            lengths[i] = static_cast<int>(texts[i].size());
            formats[i] = binary ? 1 : 0;
        }
        if (!pq.PQsendQueryPrepared(session_->Conn, name_.c_str(), static_cast<int>(count), values.data(),
                                    lengths.data(), formats.data(), 0))
            throw EDatabaseError(Trimmed(pq.PQerrorMessage(session_->Conn)));
        // Has to come right after the send and before the first PQgetResult; otherwise libpq
        // gathers the whole result in memory before handing it over.
        pq.PQsetSingleRowMode(session_->Conn);
        // Made here, on the thread that owns the connection, for Interrupt on another.
        pq.PQfreeCancel(interrupt_);
        interrupt_ = pq.PQgetCancel(session_->Conn);
        socket_ = pq.PQsocket(session_->Conn);
        // Each execution starts again with the mild form of Interrupt, the cancel request.
        interrupts_ = 0;
        streaming_ = true;
        session_->Streaming = this;
        // Reading the first result here makes a failing command throw from Execute. A command
        // without rows is finished, and its count stored, when this returns.
        Advance();
    }

    bool Fetch(std::vector<Value>& row) override {
        // Buffered rows came before any error met while buffering, so they are handed out first.
        // The exchange below clears the error as it is thrown, so it is raised once and the next
        // call reports the end.
        if (!buffered_.empty()) {
            row = std::move(buffered_.front());
            buffered_.pop_front();
            return true;
        }
        if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
        if (!current_) return false;
        // The row is copied out before Advance clears the result that holds it.
        ReadRow(row);
        Advance();
        return true;
    }

    std::int64_t RowsAffected() const override { return rowsAffected_; }

    void Close() override {
        if (closed_) return;
        // Set before the work, so that a second call, such as the destructor's after an explicit
        // close, does nothing.
        closed_ = true;
        if (streaming_) EndStream(true);
        buffered_.clear();
        Deallocate();
    }

    // First the server is asked to cancel the command. A server that does not answer (paused, or its
    // machine gone) never hears it: then the connection's socket is shut so that libpq's read fails.
    void Interrupt() override {
        // The counter is atomic because this runs on a thread other than the one using the
        // connection. PQcancel sends its request over a separate connection, so it does not
        // disturb the one that is busy.
        if (interrupts_++ == 0) {
            char error[256];
            if (interrupt_) PQ().PQcancel(interrupt_, error, sizeof error);
        } else if (socket_ >= 0) {
            // Shut down rather than closed: the descriptor still belongs to libpq, and closing it
            // here could let its number be reused for something else.
            shutdown(socket_, SHUT_RDWR);
        }
    }

    // Another command needs the server: the rest of the rows are read now and kept until fetched. An error
    // among them is raised by the fetch that reaches it.
    void TakeRest() {
        try {
            // Advance ends the stream both at the last row and before it throws, which clears
            // current_ and the session's Streaming pointer. The connection is then free for the
            // other command.
            while (current_) {
                ReadRow(buffered_.emplace_back());
                Advance();
            }
        } catch (const std::exception&) {
            pending_ = std::current_exception();
        }
    }

private:
    // "$1", "$2", ... in place of the markers.
    static std::string NumberedMarkers(const std::string& sql, const std::vector<std::size_t>& markers) {
        std::string text;
        std::size_t from = 0;
        // The markers are ascending offsets of single characters. For "a=? and b=?" they are 2 and
        // 10, and the result is "a=$1 and b=$2".
        for (std::size_t i = 0; i < markers.size(); ++i) {
            text.append(sql, from, markers[i] - from);
            text += "$" + std::to_string(i + 1);
            from = markers[i] + 1;
        }
        text.append(sql, from);
        return text;
    }

    // The number of the parameter named by an "indeterminate data type" error, else 0.
    static std::size_t UndeterminedParameter(PGresult* result) {
        const LibPQ& pq = PQ();
        const char* state = pq.PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const char* message = pq.PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        // With a null result both fields are null too, so this gives 0 and Check reports the
        // failure.
        if (!state || !message || std::string(state) != "42P18") return 0;
        // The number follows the dollar sign in the message, as in "parameter $2"; atoi stops at
        // the first character that is not a digit.
        const char* dollar = std::strchr(message, '$');
        return dollar ? static_cast<std::size_t>(std::atoi(dollar + 1)) : 0;
    }

    // Takes over the result and clears it on both paths; the message is copied out before that.
    void Check(PGresult* result) {
        const LibPQ& pq = PQ();
        const ExecStatusType status = pq.PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            pq.PQclear(result);
            return;
        }
        const std::string message = ResultError(result, session_->Conn);
        pq.PQclear(result);
        throw EDatabaseError(message);
    }

    void Deallocate() {
        // A broken connection cannot take the command, and the server drops prepared statements
        // when their session ends.
        if (PQ().PQstatus(session_->Conn) != CONNECTION_OK) return;
        // PQexec discards results that are still waiting, so another statement's rows must be
        // buffered first.
        session_->Claim(this);
        PQ().PQclear(session_->Exec("DEALLOCATE " + name_));
    }

    void ReadRow(std::vector<Value>& row) const {
        const LibPQ& pq = PQ();
        row.resize(columns_.size());
        for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
            // In single-row mode a result holds one row, hence the row index 0.
            if (pq.PQgetisnull(current_, 0, i)) {
                row[static_cast<std::size_t>(i)] = Value::Null();
                continue;
            }
            row[static_cast<std::size_t>(i)] = PostgreSQLReadValue(
                pq.PQgetvalue(current_, 0, i), pq.PQgetlength(current_, 0, i), columns_[static_cast<std::size_t>(i)]);
        }
    }

    // The next result of the running command: one row, or its end.
    void Advance() {
        const LibPQ& pq = PQ();
        pq.PQclear(current_);
        current_ = pq.PQgetResult(session_->Conn);
        // A null result means that the command has no more results, and is treated as a normal
        // end.
        const ExecStatusType status = current_ ? pq.PQresultStatus(current_) : PGRES_TUPLES_OK;
        if (status == PGRES_SINGLE_TUPLE) return;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            // Read before EndStream clears the result. PQcmdTuples gives empty text for a command
            // without a count, which becomes 0; a command that returns rows ends with
            // PGRES_TUPLES_OK and leaves the count at 0.
            if (current_ && status == PGRES_COMMAND_OK) rowsAffected_ = std::atoll(pq.PQcmdTuples(current_));
            EndStream(false);
            return;
        }
        const std::string message = ResultError(current_, session_->Conn);
        EndStream(false);
        throw EDatabaseError(message);
    }

    // Reads what is left of the command's results, after asking the server to stop sending rows when
    // they are not wanted.
    void EndStream(bool cancel) {
        const LibPQ& pq = PQ();
        // A null current_ means that no row is waiting, so there is nothing worth cancelling.
        if (cancel && current_) {
            if (PGcancel* handle = pq.PQgetCancel(session_->Conn)) {
                char error[256];
                pq.PQcancel(handle, error, sizeof error);
                pq.PQfreeCancel(handle);
            }
        }
        pq.PQclear(current_);
        // Nulled because Advance clears it again on the next run. The loop then reads until libpq
        // returns null, without which it would refuse the next command; an error caused by the
        // cancel is dropped there.
        current_ = nullptr;
        while (PGresult* rest = pq.PQgetResult(session_->Conn)) pq.PQclear(rest);
        streaming_ = false;
        if (session_->Streaming == this) session_->Streaming = nullptr;
    }

    std::shared_ptr<PostgreSQLSession> session_;
    std::string name_;
    std::vector<Oid> paramTypes_;
    std::vector<ZColumnInfo> columns_;
    PGresult* current_ = nullptr;
    bool streaming_ = false;
    std::deque<std::vector<Value>> buffered_;
    std::exception_ptr pending_;
    std::int64_t rowsAffected_ = 0;
    PGcancel* interrupt_ = nullptr;
    int socket_ = -1;
    std::atomic<int> interrupts_ = 0;
    bool closed_ = false;
};

void PostgreSQLSession::Claim(PostgreSQLStatement* by) {
    // The streaming statement itself passes freely; taking its own rows is left to Execute and
    // Close.
    if (Streaming && Streaming != by) Streaming->TakeRest();
}

PGresult* PostgreSQLSession::Exec(const std::string& sql) { return PQ().PQexec(Conn, sql.c_str()); }

bool IsConnectionKeyword(const std::string& name) {
    const LibPQ& pq = PQ();
    // The list ends with a null keyword. The call returns null when memory runs out, and then no
    // name is recognised.
    PQconninfoOption* options = pq.PQconndefaults();
    bool found = false;
    for (PQconninfoOption* option = options; option && option->keyword; ++option)
        found = found || name == option->keyword;
    pq.PQconninfoFree(options);
    return found;
}

class PostgreSQLConnection final : public ZDriverConnection {
public:
    explicit PostgreSQLConnection(const ZConnectionSettings& settings)
        : session_(std::make_shared<PostgreSQLSession>()) {
        const LibPQ& pq = PQ();
        // When a keyword is repeated, libpq keeps the last value. The timeout here is therefore
        // only a default, and the settings added after the properties override properties of the
        // same name.
        std::vector<std::pair<std::string, std::string>> keywords = {{"connect_timeout", "5"}};
        // Money is read in the C monetary locale, whose text has one form whatever the server's locale.
        std::string options = "-c DateStyle=ISO -c extra_float_digits=3 -c bytea_output=hex -c lc_monetary=C";
        for (const std::string& property : settings.Properties) {
            const std::size_t equals = property.find('=');
            if (equals == std::string::npos) continue;
            const std::string name = property.substr(0, equals);
            const std::string value = property.substr(equals + 1);
            if (name == "options")
                options += " " + value;
            else if (name != "client_encoding" && IsConnectionKeyword(name))
                keywords.emplace_back(name, value);
        }
        if (!settings.HostName.empty()) keywords.emplace_back("host", settings.HostName);
        if (settings.Port > 0) keywords.emplace_back("port", std::to_string(settings.Port));
        if (!settings.Database.empty()) keywords.emplace_back("dbname", settings.Database);
        if (!settings.User.empty()) keywords.emplace_back("user", settings.User);
        keywords.emplace_back("password", settings.Password);
        keywords.emplace_back("client_encoding", "UTF8");
        keywords.emplace_back("options", options);

        // Filled only once keywords is complete, because a growing vector would move the strings
        // these pointers refer to.
        std::vector<const char*> names, values;
        for (const auto& [name, value] : keywords) {
            names.push_back(name.c_str());
            values.push_back(value.c_str());
        }
        names.push_back(nullptr);
        values.push_back(nullptr);
        // The final 0 makes libpq take dbname as a plain name, not as a connection string to
        // expand. The handle goes straight into the session, whose destructor finishes it if a
        // check below throws.
        session_->Conn = pq.PQconnectdbParams(names.data(), values.data(), 0);
        if (!session_->Conn) throw EDatabaseError("Cannot connect to the PostgreSQL server: out of memory");
        if (pq.PQstatus(session_->Conn) != CONNECTION_OK)
            throw EDatabaseError("Cannot connect to the PostgreSQL server: " +
                                 Trimmed(pq.PQerrorMessage(session_->Conn)));
        // Notices ("table does not exist, skipping") are not errors, and not for the program's output.
        pq.PQsetNoticeProcessor(
            session_->Conn, [](void*, const char*) {}, nullptr);
    }

    std::unique_ptr<ZStatement> Prepare(const std::string& sql, const std::vector<std::size_t>& markers) override {
        return std::make_unique<PostgreSQLStatement>(session_, sql, markers);
    }

    // Tells what libpq has already noticed; nothing is sent to the server, so a connection that
    // broke while idle still counts as good.
    bool Lost() const override { return PQ().PQstatus(session_->Conn) != CONNECTION_OK; }

    // Schemas pg_catalog and information_schema hold the system's tables and views.
    std::vector<ZTableInfo> GetTables(const std::string&, const std::string& schemaPattern,
                                      const std::string& tableNamePattern,
                                      const std::vector<std::string>& types) override {
        // The text already has $1 and $2, so the marker list is empty. The escaped underscores
        // match literally, and of the temporary schemas only this session's own is listed.
        PostgreSQLStatement statement(
            session_,
            "select current_database(), n.nspname, c.relname, case when c.relkind in ('v', 'm') then 'VIEW' "
            "else 'TABLE' end from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
            "where c.relkind in ('r', 'p', 'f', 'v', 'm') and n.nspname like $1 and c.relname like $2 "
            "and (n.nspname not like 'pg\\_temp\\_%' or n.oid = pg_catalog.pg_my_temp_schema()) "
            "order by n.nspname, c.relname",
            {});
        statement.Execute({{Value(schemaPattern.empty() ? "%" : schemaPattern)},
                           {Value(tableNamePattern.empty() ? "%" : tableNamePattern)}});
        std::vector<ZTableInfo> tables;
        std::vector<Value> row;
        while (statement.Fetch(row)) {
            ZTableInfo table{row[0].AsString(), row[1].AsString(), row[2].AsString(), row[3].AsString()};
            // Done before the filter below, because callers ask for the final names, such as
            // "SYSTEM TABLE".
            if (table.Schema == "pg_catalog" || table.Schema == "information_schema")
                table.Type = "SYSTEM " + table.Type;
            if (!types.empty() && std::find(types.begin(), types.end(), table.Type) == types.end()) continue;
            tables.push_back(std::move(table));
        }
        return tables;
    }

private:
    std::shared_ptr<PostgreSQLSession> session_;
};

} // namespace

std::unique_ptr<ZDriverConnection> OpenPostgreSQLConnection(const ZConnectionSettings& settings) {
    return std::make_unique<PostgreSQLConnection>(settings);
}

} // namespace velmar
