/*
 * Runs SQL on SQL Server and Sybase over a DB-Library connection, with the library loaded at run
 * time. A FreeTDSConnection logs in, opens the database and lends its DBPROCESS to the statements
 * it prepares, so they must not outlive it. A statement writes its parameters into the text,
 * executes it, stops at the first result with columns and hands out the rows one by one. Failures
 * arrive as return codes, while their texts go through handlers into a thread-local string, from
 * which Raise builds the exception.
 */
#include "drivers/FreeTDSDriver.h"

#include "drivers/ClientLibrary.h"
#include "drivers/DriverSupport.h"
#include "drivers/FreeTDSTypes.h"
#include "rtl/Exception.h"

#include <sybdb.h>

#include <sys/socket.h>

#include <algorithm>

namespace velmar {

namespace {

// Taking each pointer's type from its declaration in sybdb.h keeps the signatures in step with the
// header. A new entry also needs its Resolve line in Api, or it stays null.
struct FreeTDSApi {
    decltype(&dbinit) init;
    decltype(&dblogin) login;
    decltype(&dbloginfree) loginFree;
    decltype(&dbsetlname) setLoginName;
    decltype(&dbsetlogintime) setLoginTime;
    decltype(&dbsettime) setTime;
    decltype(&dbsetlversion) setVersion;
    decltype(&tdsdbopen) open;
    decltype(&dbuse) use;
    decltype(&dbclose) close;
    decltype(&dbiordesc) socket;
    decltype(&dbcmd) command;
    decltype(&dbsqlexec) execute;
    decltype(&dbresults) results;
    decltype(&dbnumcols) numColumns;
    decltype(&dbcolname) columnName;
    decltype(&dbcoltype) columnType;
    decltype(&dbcollen) columnLength;
    decltype(&dbcoltypeinfo) columnTypeInfo;
    decltype(&dbnextrow) nextRow;
    decltype(&dbdata) data;
    decltype(&dbdatlen) dataLength;
    decltype(&dbcount) count;
    decltype(&dbcancel) cancel;
    decltype(&dberrhandle) errorHandler;
    decltype(&dbmsghandle) messageHandler;
};

// The last messages of the library and the server, per thread, for the error that follows them.
thread_local std::string lastMessages;

// Declared ahead because the two need each other: OnError asks Api for the socket, and Api
// installs OnError.
const FreeTDSApi& Api();

// Where this thread's login stands: a time-out while logging in ends the login, not a running query.
enum class LoginState { None, Waiting, TimedOut };
// The connection's constructor sets Waiting before the open and None after it; OnError alone moves
// Waiting to TimedOut.
thread_local LoginState loginState = LoginState::None;

// INT_CANCEL makes the library call that failed return its failure code, which the callers here
// turn into an exception. Nothing may be thrown from a handler, as the library's C frames lie in
// between.
int OnError(DBPROCESS* db, int, int number, int, char* text, char* systemText) {
    // What the library reports once the login has timed out is only the result of closing the socket.
    if (loginState == LoginState::TimedOut) return INT_CANCEL;
    // One failure can bring several messages, so they are joined: text A, then text B with system
    // text C, gives "A; B (C)".
    if (!lastMessages.empty()) lastMessages += "; ";
    lastMessages += text ? text : "";
    if (systemText && *systemText) lastMessages += std::string(" (") + systemText + ")";
    // Cancelling a timed-out TDS 5.0 login makes the library send a logout and wait for its answer while it
    // still holds the connection, which never ends when the server is silent. So the socket is shut down and
    // the library is told to read on: it meets the end of the stream at once and fails the login.
    const int socket = number == SYBETIME && loginState == LoginState::Waiting && db ? Api().socket(db) : -1;
    // Errors other than a login time-out, and those without a connection or socket, just cancel
    // the call.
    if (socket < 0) return INT_CANCEL;
    ::shutdown(socket, SHUT_RDWR);
    // Set before returning, since the ended stream makes the library call this handler again; the
    // check at the top then keeps those errors out of the message.
    loginState = LoginState::TimedOut;
    return INT_TIMEOUT;
}

// Keeps the server's error texts for Raise. It fails nothing itself: the library call that meets
// the error reports it by its return code.
int OnMessage(DBPROCESS*, DBINT number, int, int severity, char* text, char*, char*, int) {
    // Severity 10 and below are information (such as "Changed database context").
    if (severity <= 10 || number == 5701 || number == 5703) return 0;
    if (!lastMessages.empty()) lastMessages += "; ";
    lastMessages += text ? text : "";
    return 0;
}

// The statics are built once per process, on the first call. Concurrent first callers wait for it,
// and if a step throws, the next call tries again.
const FreeTDSApi& Api() {
    static ClientLibrary library("the FreeTDS client library (DB-Library)", {"libsybdb.so.5", "libsybdb.so"});
    static const FreeTDSApi api = [] {
        FreeTDSApi a{};
        a.init = library.Resolve<decltype(a.init)>("dbinit");
        a.login = library.Resolve<decltype(a.login)>("dblogin");
        a.loginFree = library.Resolve<decltype(a.loginFree)>("dbloginfree");
        a.setLoginName = library.Resolve<decltype(a.setLoginName)>("dbsetlname");
        a.setLoginTime = library.Resolve<decltype(a.setLoginTime)>("dbsetlogintime");
        a.setTime = library.Resolve<decltype(a.setTime)>("dbsettime");
        a.setVersion = library.Resolve<decltype(a.setVersion)>("dbsetlversion");
        a.open = library.Resolve<decltype(a.open)>("tdsdbopen");
        a.use = library.Resolve<decltype(a.use)>("dbuse");
        a.close = library.Resolve<decltype(a.close)>("dbclose");
        a.socket = library.Resolve<decltype(a.socket)>("dbiordesc");
        a.command = library.Resolve<decltype(a.command)>("dbcmd");
        a.execute = library.Resolve<decltype(a.execute)>("dbsqlexec");
        a.results = library.Resolve<decltype(a.results)>("dbresults");
        a.numColumns = library.Resolve<decltype(a.numColumns)>("dbnumcols");
        a.columnName = library.Resolve<decltype(a.columnName)>("dbcolname");
        a.columnType = library.Resolve<decltype(a.columnType)>("dbcoltype");
        a.columnLength = library.Resolve<decltype(a.columnLength)>("dbcollen");
        a.columnTypeInfo = library.Resolve<decltype(a.columnTypeInfo)>("dbcoltypeinfo");
        a.nextRow = library.Resolve<decltype(a.nextRow)>("dbnextrow");
        a.data = library.Resolve<decltype(a.data)>("dbdata");
        a.dataLength = library.Resolve<decltype(a.dataLength)>("dbdatlen");
        a.count = library.Resolve<decltype(a.count)>("dbcount");
        a.cancel = library.Resolve<decltype(a.cancel)>("dbcancel");
        a.errorHandler = library.Resolve<decltype(a.errorHandler)>("dberrhandle");
        a.messageHandler = library.Resolve<decltype(a.messageHandler)>("dbmsghandle");
        if (a.init() == FAIL) throw EDatabaseError("The FreeTDS client library did not start");
        // The handlers serve the whole process, hence the per-thread state they write to. OnError
        // calls Api only while a login waits, which is after this initialization; a call from
        // within it would re-enter the static being built.
        a.errorHandler(&OnError);
        a.messageHandler(&OnMessage);
        return a;
    }();
    return api;
}

// The text is copied and the store emptied before the throw, so that the next error does not
// repeat it. With an empty context the message stands alone.
[[noreturn]] void Raise(const std::string& context) {
    std::string text = lastMessages.empty() ? "no message from the server" : lastMessages;
    lastMessages.clear();
    throw EDatabaseError(context.empty() ? text : context + ": " + text);
}

class FreeTDSStatement final : public ZStatement {
public:
    FreeTDSStatement(DBPROCESS* db, const std::string& sql, const std::vector<std::size_t>& markers, bool national)
        : db_(db), sql_(sql), markers_(markers), national_(national) {}

    // DB-Library describes a result only once the statement has run: describing runs it without parameters.
    std::vector<ZColumnInfo> Describe() override {
        if (!executed_) Execute({});
        return columns_;
    }

    // Can be called repeatedly: each run replaces the columns, the count and the rows of the one
    // before.
    void Execute(const std::vector<ZParamValue>& params) override {
        // A DBPROCESS handles one command at a time, so results still pending are dropped first.
        // That includes unread rows of another statement on the same connection.
        Api().cancel(db_);
        std::string text;
        std::size_t from = 0;
        // The markers must be ascending offsets of single characters. "a = ? and b = ?" with
        // markers 4 and 14 and the values 7 and 8 becomes "a = 7 and b = 8"; a marker without a
        // value gets NULL, and a "?" that is not listed stays as it is.
        for (std::size_t i = 0; i < markers_.size(); ++i) {
            text.append(sql_, from, markers_[i] - from);
            text += FreeTDSLiteral(i < params.size() ? params[i] : ZParamValue{}, national_);
            from = markers_[i] + 1;
        }
        text.append(sql_, from, std::string::npos);
        // Messages left from earlier calls would otherwise be blamed on this statement.
        lastMessages.clear();
        if (Api().command(db_, text.c_str()) == FAIL || Api().execute(db_) == FAIL) Raise({});
        executed_ = true;
        rowsAffected_ = 0;
        columns_.clear();
        hasRows_ = false;
        // The first result with columns is read; the counts of those before it add up.
        for (RETCODE rc; (rc = Api().results(db_)) != NO_MORE_RESULTS;) {
            if (rc == FAIL) Raise({});
            if (Api().numColumns(db_) > 0) {
                DescribeResult();
                hasRows_ = true;
                // The rows stay pending on the connection for Fetch to read, so the results behind
                // them are not looked at.
                return;
            }
            // The count is -1 where a command has none, and must not lower the sum: -1, 3 and 2
            // give 5.
            rowsAffected_ += std::max(0, static_cast<int>(Api().count(db_)));
        }
    }

    // Returns false at the end of the rows, and again on later calls until the next Execute brings
    // new ones.
    bool Fetch(std::vector<Value>& row) override {
        if (!hasRows_) return false;
        const STATUS status = Api().nextRow(db_);
        if (status == NO_MORE_ROWS) {
            hasRows_ = false;
            // Discards the results that follow the one just read, which leaves the connection free
            // for the next command.
            Api().cancel(db_);
            return false;
        }
        if (status == FAIL) Raise({});
        row.resize(columns_.size());
        // DB-Library numbers columns from 1, the vectors from 0.
        for (int i = 1; i <= static_cast<int>(columns_.size()); ++i) {
            const BYTE* data = Api().data(db_, i);
            // A negative length would turn into a huge size once unsigned.
            const auto length = static_cast<std::size_t>(std::max(0, static_cast<int>(Api().dataLength(db_, i))));
            const ZColumnInfo& column = columns_[static_cast<std::size_t>(i - 1)];
            // NULL is told by the pointer, as a length of 0 also fits an empty string. The
            // column's DataType goes along so that an exact numeric comes back in the kind that
            // Describe announced.
            row[static_cast<std::size_t>(i - 1)] =
                data ? FreeTDSValue(Api().columnType(db_, i), data, length, column.DataType) : Value::Null();
        }
        return true;
    }

    std::int64_t RowsAffected() const override { return rowsAffected_; }

private:
    // Appends to columns_, so Execute has to clear it first. It needs a current result, that is, a
    // successful dbresults call.
    void DescribeResult() {
        for (int i = 1; i <= Api().numColumns(db_); ++i) {
            const DBTYPEINFO* info = Api().columnTypeInfo(db_, i);
            ZColumnInfo column = FreeTDSColumn(Api().columnType(db_, i), Api().columnLength(db_, i),
                                               info ? info->precision : 0, info ? info->scale : 0);
            // An expression without an alias has no name and gets an empty one.
            const char* name = Api().columnName(db_, i);
            column.Name = name ? name : "";
            columns_.push_back(column);
        }
    }

    // Borrowed from the connection, which closes it.
    DBPROCESS* db_;
    std::string sql_;
    std::vector<std::size_t> markers_;
    bool national_;
    std::vector<ZColumnInfo> columns_;
    bool executed_ = false;
    // True from the moment Execute finds a result with columns until Fetch meets its end.
    bool hasRows_ = false;
    std::int64_t rowsAffected_ = 0;
};

class FreeTDSConnection final : public ZDriverConnection {
public:
    // Any protocol other than "mssql" is treated as Sybase.
    explicit FreeTDSConnection(const ZConnectionSettings& settings) : national_(settings.Protocol == "mssql") {
        const FreeTDSApi& api = Api();
        LOGINREC* login = api.login();
        if (!login) Raise("Cannot connect");
        api.setLoginName(login, settings.User.c_str(), DBSETUSER);
        api.setLoginName(login, settings.Password.c_str(), DBSETPWD);
        api.setLoginName(login, "UTF-8", DBSETCHARSET);
        // One protocol version, so that a server that does not answer is not asked again in every other one.
        api.setVersion(login, national_ ? DBVERSION_74 : DBVERSION_100);
        const int timeout = ZPropertySeconds(settings.Properties, "timeout", 15);
        api.setLoginTime(timeout);
        std::string server = settings.HostName.empty() ? "localhost" : settings.HostName;
        // Gives "host:port", such as "localhost:1433"; without a port the library picks its own.
        if (settings.Port > 0) server += ":" + std::to_string(settings.Port);
        lastMessages.clear();
        // The login time-out covers the socket's connect; the server's answer to the login is a read, which
        // only the query time-out ends. Queries themselves run without a limit.
        api.setTime(timeout);
        // From here on OnError may shut the socket down, so this spans the open and nothing else.
        loginState = LoginState::Waiting;
        db_ = api.open(login, server.c_str(), national_ ? 1 : 0);
        loginState = LoginState::None;
        // The limit is lifted and the login record freed before db_ is checked, so that a failed
        // login does both as well.
        api.setTime(0);
        api.loginFree(login);
        if (!db_) Raise("Cannot connect to the server \"" + server + "\"");
        if (!settings.Database.empty() && api.use(db_, settings.Database.c_str()) == FAIL) {
            // A constructor that throws gets no destructor call, so the connection is closed by
            // hand.
            api.close(db_);
            Raise("Cannot open the database \"" + settings.Database + "\"");
        }
    }
    ~FreeTDSConnection() override { Api().close(db_); }
    FreeTDSConnection(const FreeTDSConnection&) = delete;
    FreeTDSConnection& operator=(const FreeTDSConnection&) = delete;

    std::unique_ptr<ZStatement> Prepare(const std::string& sql, const std::vector<std::size_t>& markers) override {
        return std::make_unique<FreeTDSStatement>(db_, sql, markers, national_);
    }

    // Catalog and schema are ignored: sysobjects lists the current database. As this executes a
    // statement, it drops rows still pending on the connection.
    std::vector<ZTableInfo> GetTables(const std::string&, const std::string&, const std::string& tableNamePattern,
                                      const std::vector<std::string>& types) override {
        static const std::string sql =
            "select name, type from sysobjects where type in ('U', 'V', 'S') and name like ? order by name";
        FreeTDSStatement statement(db_, sql, {sql.find('?')}, national_);
        statement.Execute({{Value(tableNamePattern.empty() ? std::string("%") : tableNamePattern)}});
        std::vector<ZTableInfo> tables;
        std::vector<Value> row;
        while (statement.Fetch(row)) {
            const std::string type = row[1].AsString();
            // The type column is a padded char(2), "V " for a view, so only its first letter is
            // compared.
            ZTableInfo table{"", "", row[0].AsString(),
                             type.rfind('V', 0) == 0   ? "VIEW"
                             : type.rfind('S', 0) == 0 ? "SYSTEM TABLE"
                                                       : "TABLE"};
            // An empty list of types lets all three kinds through.
            if (!types.empty() && std::find(types.begin(), types.end(), table.Type) == types.end()) continue;
            tables.push_back(std::move(table));
        }
        return tables;
    }

private:
    bool national_;
    DBPROCESS* db_ = nullptr;
};

} // namespace

// Connects at once and throws EDatabaseError when the login or opening the database fails.
std::unique_ptr<ZDriverConnection> OpenFreeTDSConnection(const ZConnectionSettings& settings) {
    return std::make_unique<FreeTDSConnection>(settings);
}

} // namespace velmar
