/*
 * Reaches databases through the unixODBC driver manager, whose functions are looked up at run
 * time. A connection string, in ODBC or OLE DB form, is first rewritten for ODBC; the connection
 * then opens with it and finds out whether its driver takes UTF-16 or UTF-8 text. Each statement
 * made afterwards uses the matching table of text calls. SQL statements are prepared, executed and
 * fetched in that order, while catalogue statements make one call and are then fetched the same
 * way. Return codes are mostly passed to one check, which turns failures into exceptions carrying
 * the driver's messages.
 */
#include "drivers/OdbcDriver.h"

#include "drivers/ClientLibrary.h"
#include "drivers/DriverSupport.h"
#include "drivers/ZExactNumeric.h"
#include "rtl/Exception.h"
#include "rtl/FloatFormat.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "rtl/Unicode.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include <dlfcn.h>

namespace velmar {

namespace {

// Functions used in one form whatever text the driver takes. The decltypes borrow only the
// signatures from the ODBC headers, so this table needs no link to the library.
struct OdbcApi {
    decltype(&SQLAllocHandle) allocHandle;
    decltype(&SQLFreeHandle) freeHandle;
    decltype(&SQLSetEnvAttr) setEnvAttr;
    decltype(&SQLDisconnect) disconnect;
    decltype(&SQLGetInfo) getInfo;
    decltype(&SQLNumParams) numParams;
    decltype(&SQLBindParameter) bindParameter;
    decltype(&SQLExecute) execute;
    decltype(&SQLNumResultCols) numResultCols;
    decltype(&SQLFetch) fetch;
    decltype(&SQLCancel) cancel;
    decltype(&SQLGetData) getData;
    decltype(&SQLRowCount) rowCount;
    decltype(&SQLFreeStmt) freeStmt;
    decltype(&SQLDataSourcesW) dataSources;
};

// One library object, made at the first call and shared by both function tables.
ClientLibrary& OdbcLibrary() {
    static ClientLibrary library("the ODBC driver manager unixODBC", {"libodbc.so.2", "libodbc.so"});
    return library;
}

const OdbcApi& Api() {
    // Filled once, on first use. If a lookup throws, the static stays uninitialised and the next
    // call tries again.
    static const OdbcApi api = [] {
        ClientLibrary& library = OdbcLibrary();
        OdbcApi a{};
        a.allocHandle = library.Resolve<decltype(a.allocHandle)>("SQLAllocHandle");
        a.freeHandle = library.Resolve<decltype(a.freeHandle)>("SQLFreeHandle");
        a.setEnvAttr = library.Resolve<decltype(a.setEnvAttr)>("SQLSetEnvAttr");
        a.disconnect = library.Resolve<decltype(a.disconnect)>("SQLDisconnect");
        a.getInfo = library.Resolve<decltype(a.getInfo)>("SQLGetInfo");
        a.numParams = library.Resolve<decltype(a.numParams)>("SQLNumParams");
        a.bindParameter = library.Resolve<decltype(a.bindParameter)>("SQLBindParameter");
        a.execute = library.Resolve<decltype(a.execute)>("SQLExecute");
        a.numResultCols = library.Resolve<decltype(a.numResultCols)>("SQLNumResultCols");
        a.fetch = library.Resolve<decltype(a.fetch)>("SQLFetch");
        a.cancel = library.Resolve<decltype(a.cancel)>("SQLCancel");
        a.getData = library.Resolve<decltype(a.getData)>("SQLGetData");
        a.rowCount = library.Resolve<decltype(a.rowCount)>("SQLRowCount");
        a.freeStmt = library.Resolve<decltype(a.freeStmt)>("SQLFreeStmt");
        a.dataSources = library.Resolve<decltype(a.dataSources)>("SQLDataSourcesW");
        return a;
    }();
    return api;
}

// Text arguments are declared void* in the calls below, so that one pointer type serves both the
// SQLCHAR* and the SQLWCHAR* form of a function.
template <typename... Parameters>
using OdbcCall = SQLRETURN (*)(Parameters...);

// The calls that pass text, taking and giving it as bytes in the form the driver reads: UTF-16 through the
// wide entry points, UTF-8 through the plain ones. Text lengths and buffer sizes count units of that form;
// attribute lengths count bytes either way.
struct OdbcTextCalls {
    bool wide;
    OdbcCall<SQLHDBC, SQLHWND, void*, SQLSMALLINT, void*, SQLSMALLINT, SQLSMALLINT*, SQLUSMALLINT> driverConnect;
    OdbcCall<SQLSMALLINT, SQLHANDLE, SQLSMALLINT, void*, SQLINTEGER*, void*, SQLSMALLINT, SQLSMALLINT*> getDiagRec;
    OdbcCall<SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER> setConnectAttr;
    OdbcCall<SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*> getConnectAttr;
    OdbcCall<SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER> setStmtAttr;
    OdbcCall<SQLHSTMT, void*, SQLINTEGER> prepare;
    OdbcCall<SQLHSTMT, SQLUSMALLINT, void*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*, SQLULEN*, SQLSMALLINT*,
             SQLSMALLINT*>
        describeCol;
    OdbcCall<SQLHSTMT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*, SQLSMALLINT> tables;
    OdbcCall<SQLHSTMT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*, SQLSMALLINT> columns;
    OdbcCall<SQLHSTMT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*, SQLSMALLINT> primaryKeys;
    OdbcCall<SQLHSTMT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*, SQLSMALLINT, void*,
             SQLSMALLINT, void*, SQLSMALLINT>
        foreignKeys;
    OdbcCall<SQLHSTMT, SQLSMALLINT> getTypeInfo;

    // Bytes per text unit. Dividing a byte count by it gives the lengths ODBC wants: "abc" in
    // UTF-16 is 6 bytes and 3 units. Encode and Decode work in char16_t, so SQLWCHAR must have the
    // same size.
    std::size_t Unit() const { return wide ? sizeof(SQLWCHAR) : 1; }
    SQLSMALLINT CharType() const { return wide ? SQL_C_WCHAR : SQL_C_CHAR; }
    // The result may hold zero bytes and ends without a full UTF-16 terminator, so callers hand
    // ODBC an explicit length rather than rely on termination.
    std::string Encode(const std::string& utf8) const {
        if (!wide) return utf8;
        const std::u16string units = Utf8ToUtf16(utf8);
        return std::string(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t));
    }
    // The second argument counts units, not bytes, and wide text must be aligned for char16_t; the
    // local buffers passed here are declared with alignas for that reason.
    std::string Decode(const void* text, std::size_t units) const {
        if (!wide) return std::string(static_cast<const char*>(text), units);
        return Utf16ToUtf8(std::u16string_view(static_cast<const char16_t*>(text), units));
    }
};

OdbcTextCalls ResolveTextCalls(bool wide) {
    ClientLibrary& library = OdbcLibrary();
    // Takes the function's type from the field it fills, so the name and the field are the only
    // things to keep in step when a call is added.
    auto resolve = [&](auto& call, const std::string& name) {
        call = library.Resolve<std::remove_reference_t<decltype(call)>>((name + (wide ? "W" : "")).c_str());
    };
    OdbcTextCalls c{};
    c.wide = wide;
    resolve(c.driverConnect, "SQLDriverConnect");
    resolve(c.getDiagRec, "SQLGetDiagRec");
    resolve(c.setConnectAttr, "SQLSetConnectAttr");
    resolve(c.getConnectAttr, "SQLGetConnectAttr");
    resolve(c.setStmtAttr, "SQLSetStmtAttr");
    resolve(c.prepare, "SQLPrepare");
    resolve(c.describeCol, "SQLDescribeCol");
    resolve(c.tables, "SQLTables");
    resolve(c.columns, "SQLColumns");
    resolve(c.primaryKeys, "SQLPrimaryKeys");
    resolve(c.foreignKeys, "SQLForeignKeys");
    resolve(c.getTypeInfo, "SQLGetTypeInfo");
    return c;
}

// The first call resolves both tables, whichever one is asked for. They live until the program
// ends, which lets statements hold a plain reference to one.
const OdbcTextCalls& TextCalls(bool wide) {
    static const OdbcTextCalls wideCalls = ResolveTextCalls(true);
    static const OdbcTextCalls plainCalls = ResolveTextCalls(false);
    return wide ? wideCalls : plainCalls;
}

// SQL_NO_DATA is not a success here; code that expects it tests for it separately.
bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Whether the driver of a connection has the UTF-16 entry points. For a driver without them, unixODBC passes
// wide text on through Latin-1 and keeps only the low byte of a character Latin-1 lacks. It tells the driver's
// library as the libltdl handle it loaded it with; when it gives none, or loads drivers without libltdl, the
// wide calls stay, as nothing better is known.
bool DriverHasWideCalls(SQLHDBC dbc) {
    // RTLD_NOLOAD finds the library only if it is already in the process. The handle still counts
    // as a reference, which the dlclose below gives back.
    void* ltdl = dlopen("libltdl.so.7", RTLD_LAZY | RTLD_NOLOAD);
    if (!ltdl) return true;
    using LtDlSym = void* (*)(void*, const char*);
    const auto ltDlSym = reinterpret_cast<LtDlSym>(dlsym(ltdl, "lt_dlsym"));
    void* driver = nullptr;
    // The order of the tests matters: without lt_dlsym the driver's handle would be of no use, so
    // it is not asked for.
    const bool known =
        ltDlSym && Succeeded(Api().getInfo(dbc, SQL_DRIVER_HLIB, &driver, sizeof driver, nullptr)) && driver != nullptr;
    // SQLPrepareW stands for the whole set of wide functions. An unknown driver counts as wide,
    // and lt_dlsym is then not called.
    const bool wide = !known || ltDlSym(driver, "SQLPrepareW") != nullptr;
    dlclose(ltdl);
    return wide;
}

// The driver's diagnostics for a handle, one "[state] text" per record.
std::string Diagnostics(const OdbcTextCalls& text, SQLSMALLINT type, SQLHANDLE handle) {
    std::string result;
    // Records are numbered from 1, and the first one that cannot be read ends the list.
    for (SQLSMALLINT record = 1;; ++record) {
        // Five characters of state and a terminator.
        alignas(SQLWCHAR) char state[6 * sizeof(SQLWCHAR)] = {};
        SQLINTEGER native = 0;
        alignas(SQLWCHAR) char message[2048 * sizeof(SQLWCHAR)] = {};
        SQLSMALLINT length = 0;
        if (!Succeeded(text.getDiagRec(type, handle, record, state, &native, message, 2048, &length))) break;
        if (!result.empty()) result += "; ";
        // The length reported is that of the whole message, even when the buffer cut it, so it is
        // limited to the 2047 units that can be there beside the terminator.
        result += "[" + text.Decode(state, 5) + "] " +
                  text.Decode(message, static_cast<std::size_t>(std::clamp<SQLSMALLINT>(length, 0, 2047)));
    }
    // A handle that was never allocated has no records either, so a failed allocation of an
    // environment ends up with this text.
    return result.empty() ? "the ODBC call failed without a message" : result;
}

void Check(const OdbcTextCalls& text, SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle,
           const std::string& context = {}) {
    // SQL_NO_DATA passes as well, so callers for whom it has a meaning must look at the code
    // themselves. The handle given must be the one that holds the diagnostics: for a failed
    // allocation that is the parent handle.
    if (Succeeded(rc) || rc == SQL_NO_DATA) return;
    const std::string message = Diagnostics(text, type, handle);
    throw EDatabaseError(context.empty() ? message : context + ": " + message);
}

// Splits "key=value;key={va;lue}" into its pairs, keeping the values' text as written.
std::vector<std::pair<std::string, std::string>> SplitConnectionString(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto equals = text.find('=', pos);
        const auto semicolon = text.find(';', pos);
        // A part without "=" before its semicolon becomes a key with an empty value: "a;b=1" gives
        // ("a", "") and ("b", "1").
        if (equals == std::string::npos || (semicolon != std::string::npos && semicolon < equals)) {
            const std::string key =
                Trim(text.substr(pos, semicolon == std::string::npos ? std::string::npos : semicolon - pos));
            // Empty parts, as in ";;", are dropped.
            if (!key.empty()) pairs.emplace_back(key, "");
            if (semicolon == std::string::npos) break;
            pos = semicolon + 1;
            continue;
        }
        std::string key = Trim(text.substr(pos, equals - pos));
        std::size_t valueStart = equals + 1;
        while (valueStart < text.size() && text[valueStart] == ' ') ++valueStart;
        std::string value;
        std::size_t end = 0;
        // The zero character stands for a value missing at the very end of the text, and matches
        // none of the quotes.
        const char quote = valueStart < text.size() ? text[valueStart] : '\0';
        if (quote == '{' || quote == '"' || quote == '\'') {
            const char close = quote == '{' ? '}' : quote;
            auto closing = text.find(close, valueStart + 1);
            // Inside braces a doubled "}" stands for one.
            while (quote == '{' && closing != std::string::npos && closing + 1 < text.size() &&
                   text[closing + 1] == '}')
                closing = text.find(close, closing + 2);
            // An unclosed quote takes the rest of the text as its value.
            end = closing == std::string::npos ? text.size() : closing + 1;
            // In "PWD={a}}b;c};UID=x" the brace at offset 6 is doubled, so the search goes on to
            // the one at 11 and the value is "{a}}b;c}", semicolon included.
            value = text.substr(valueStart, end - valueStart);
            // Anything between the closing quote and the next semicolon is skipped.
            end = text.find(';', end);
        } else {
            end = text.find(';', valueStart);
            value = Trim(text.substr(valueStart, end == std::string::npos ? std::string::npos : end - valueStart));
        }
        pairs.emplace_back(std::move(key), std::move(value));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return pairs;
}

// The text between braces with every "}" doubled (doubling), or with every doubled "}" made single.
std::string BracedText(const std::string& text, bool doubling) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] != '}') continue;
        // Doubling turns "a}b" into "a}}b", and the other direction turns it back. A lone "}" met
        // while undoing is kept as it is.
        if (doubling)
            result += '}';
        else if (i + 1 < text.size() && text[i + 1] == '}')
            ++i;
    }
    return result;
}

std::string Unquoted(const std::string& value) {
    // The length test keeps a value that is a single quote or brace from serving as both ends.
    // Doubled characters are undone only inside braces; text in quotes loses just its outer pair.
    if (value.size() >= 2 && value.front() == '{' && value.back() == '}')
        return BracedText(value.substr(1, value.size() - 2), false);
    if (value.size() >= 2 &&
        ((value.front() == '"' && value.back() == '"') || (value.front() == '\'' && value.back() == '\'')))
        return value.substr(1, value.size() - 2);
    return value;
}

// The driver library a connection string names, as unixODBC finds it: DRIVER names a section of odbcinst.ini
// or the file itself, DSN a section of odbc.ini whose Driver does the same. Empty when that is not known.
std::string DriverLibraryOf(const std::string& connectionString) {
    std::string driver, dsn;
    // When a key occurs more than once, the last one counts.
    for (const auto& [key, value] : SplitConnectionString(connectionString)) {
        if (SameText(key, "DRIVER")) driver = Unquoted(value);
        if (SameText(key, "DSN")) dsn = Unquoted(value);
    }
    static ClientLibrary configuration("the ODBC configuration library of unixODBC",
                                       {"libodbcinst.so.2", "libodbcinst.so"});
    using ProfileString = int (*)(const char*, const char*, const char*, char*, int, const char*);
    ProfileString profileString = nullptr;
    // Without the configuration library the answer is empty, which LibraryHasWideCalls takes as
    // wide.
    try {
        profileString = configuration.Resolve<ProfileString>("SQLGetPrivateProfileString");
    } catch (const EDatabaseError&) {
        return {};
    }
    // Reads the Driver entry of one section; a missing section or entry gives an empty text.
    auto driverOf = [&](const std::string& section, const char* file) {
        char value[4096] = {};
        profileString(section.c_str(), "Driver", "", value, sizeof value, file);
        return std::string(value);
    };
    // DSN matters only when the string names no driver itself.
    if (driver.empty() && !dsn.empty()) driver = driverOf(dsn, "odbc.ini");
    // A slash marks a file path, which needs no further lookup. A bare name, whether from the
    // string or from odbc.ini, is looked up once more as a section of odbcinst.ini.
    if (driver.empty() || driver.find('/') != std::string::npos) return driver;
    return driverOf(driver, "odbcinst.ini");
}

// Whether a driver library has the UTF-16 entry points; true when it cannot be read, as the driver manager then
// decides.
bool LibraryHasWideCalls(const std::string& file) {
    // RTLD_LOCAL keeps the driver's functions out of the global symbols. They bear the same names
    // as the driver manager's and could otherwise be picked up in their place.
    void* library = file.empty() ? nullptr : dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!library) return true;
    const bool wide = dlsym(library, "SQLPrepareW") != nullptr;
    dlclose(library);
    return wide;
}

// A value braced when ODBC would read a ";" or a brace in it as syntax; a "}" inside the braces is doubled.
std::string OdbcValue(const std::string& value) {
    // Blanks at either end also call for braces, since an unbraced value is trimmed when the
    // string is split. The value "p}w" becomes "{p}}w}".
    if (value.find_first_of(";{}") == std::string::npos && value == Trim(value)) return value;
    return "{" + BracedText(value, true) + "}";
}

// Picks the field type from the ODBC type and column size. A size of 0 or one above the limit
// leads to a memo or blob: a VARCHAR of 8000 is a string, one of 8001 a memo. Unknown types are
// read as text. DECIMAL and NUMERIC do not come here with a meaning of their own, because
// DescribeResult treats them first.
TFieldType FieldTypeOf(SQLSMALLINT type, SQLULEN size) {
    switch (type) {
    case SQL_CHAR:
    case SQL_WCHAR: return size > 0 && size <= 8000 ? ftFixedChar : ftMemo;
    case SQL_VARCHAR:
    case SQL_WVARCHAR: return size > 0 && size <= 8000 ? ftString : ftMemo;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR: return ftMemo;
    case SQL_TINYINT:
    case SQL_SMALLINT: return ftSmallint;
    case SQL_INTEGER: return ftInteger;
    case SQL_BIGINT: return ftLargeint;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return ftFloat;
    case SQL_BIT: return ftBoolean;
    case SQL_TYPE_DATE:
    case SQL_DATE: return ftDate;
    case SQL_TYPE_TIME:
    case SQL_TIME: return ftTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return ftDateTime;
    case SQL_BINARY: return size > 0 && size <= 255 ? ftBytes : ftBlob;
    case SQL_VARBINARY: return size > 0 && size <= 255 ? ftVarBytes : ftBlob;
    case SQL_LONGVARBINARY: return ftBlob;
    case SQL_GUID: return ftGuid;
    default: return ftMemo;
    }
}

// Owns one ODBC statement handle, so it cannot be copied, and it must be destroyed before its
// connection, whose handle the statement belongs to. Columns are described when the statement is
// prepared and, if there were none, again after it ran.
class OdbcStatement final : public ZStatement {
public:
    OdbcStatement(const OdbcTextCalls& text, SQLHDBC dbc, const std::string& sql, int timeoutSeconds = 0)
        : OdbcStatement(text, dbc) {
        // The return code is not checked, so a driver that refuses the timeout still gets to
        // prepare the statement. Zero leaves the driver's own setting.
        if (timeoutSeconds > 0)
            text_.setStmtAttr(stmt_, SQL_ATTR_QUERY_TIMEOUT,
                              reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeoutSeconds)), 0);
        // From here on an exception frees the handle: the delegated constructor has finished, so
        // the destructor runs even if this body throws.
        std::string encoded = text_.Encode(sql);
        Check(text_, text_.prepare(stmt_, encoded.data(), static_cast<SQLINTEGER>(encoded.size() / text_.Unit())),
              SQL_HANDLE_STMT, stmt_);
        // Lets Describe answer before the first Execute.
        DescribeResult();
    }
    // A statement for a catalogue call; Run makes the call.
    OdbcStatement(const OdbcTextCalls& text, SQLHDBC dbc) : text_(text) {
        // A failed allocation leaves no statement handle to ask, so the message is read from the
        // connection.
        Check(text_, Api().allocHandle(SQL_HANDLE_STMT, dbc, &stmt_), SQL_HANDLE_DBC, dbc);
    }
    ~OdbcStatement() override { Api().freeHandle(SQL_HANDLE_STMT, stmt_); }
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    std::vector<ZColumnInfo> Describe() override { return columns_; }

    void Execute(const std::vector<ZParamValue>& params) override {
        // Ends the rows of an earlier run, as a statement with an open cursor cannot be executed
        // again.
        Api().freeStmt(stmt_, SQL_CLOSE);
        // Drops the old bindings before the buffers they point into are replaced below.
        Api().freeStmt(stmt_, SQL_RESET_PARAMS);
        SQLSMALLINT count = 0;
        const SQLRETURN counted = Api().numParams(stmt_, &count);
        // The MDB Tools driver does not count parameters: a statement given none runs without.
        if (!SQL_SUCCEEDED(counted)) {
            // With values to pass, a missing count is an error, as they could not be bound.
            if (!params.empty()) Check(text_, counted, SQL_HANDLE_STMT, stmt_);
            count = 0;
        }
        // Both vectors get their final size before the first Bind. The driver keeps the addresses
        // of their elements until the statement runs, so nothing may resize them in between.
        buffers_.assign(static_cast<std::size_t>(count), {});
        indicators_.assign(static_cast<std::size_t>(count), 0);
        for (SQLSMALLINT i = 0; i < count; ++i) {
            const auto index = static_cast<std::size_t>(i);
            // The statement decides how many are bound: surplus values are ignored, and a missing
            // one is replaced by a default ZParamValue.
            Bind(i, index < params.size() ? params[index] : ZParamValue{});
        }
        const SQLRETURN rc = Api().execute(stmt_);
        Check(text_, rc, SQL_HANDLE_STMT, stmt_);
        SQLLEN rows = 0;
        // SQL_NO_DATA here means an update or delete that touched no row. Drivers report -1 when
        // they do not know the count, and that becomes 0 too.
        rowsAffected_ = rc != SQL_NO_DATA && Succeeded(Api().rowCount(stmt_, &rows)) && rows > 0 ? rows : 0;
        // Some drivers can tell the columns only once the statement has run.
        if (columns_.empty()) DescribeResult();
        // A statement without columns, such as an update, has no rows, so Fetch returns false at
        // once.
        open_ = !columns_.empty();
    }

    // Makes a catalogue call; its rows are then read with Fetch.
    template <typename Call>
    void Run(Call call) {
        // The call executes at once, with no preparing or binding, so the columns can be described
        // right after it.
        Check(text_, call(stmt_), SQL_HANDLE_STMT, stmt_);
        DescribeResult();
        open_ = true;
    }

    // ODBC lets another thread cancel the function a statement runs; how soon it returns is the driver's.
    void Interrupt() override { Api().cancel(stmt_); }

    bool Fetch(std::vector<Value>& row) override {
        if (!open_) return false;
        const SQLRETURN rc = Api().fetch(stmt_);
        if (rc == SQL_NO_DATA) {
            open_ = false;
            // Closes the cursor as soon as the rows run out. Later calls return false from the
            // open_ test without reaching the driver, until the next Execute.
            Api().freeStmt(stmt_, SQL_CLOSE);
            return false;
        }
        Check(text_, rc, SQL_HANDLE_STMT, stmt_);
        row.resize(columns_.size());
        // Columns are read once each and in rising order, which many drivers require of
        // SQLGetData. ODBC numbers them from 1.
        for (std::size_t i = 0; i < columns_.size(); ++i) row[i] = Read(static_cast<SQLUSMALLINT>(i + 1), columns_[i]);
        return true;
    }

    std::int64_t RowsAffected() const override { return rowsAffected_; }

private:
    // Fills columns_ from the statement's present result. No columns is a valid outcome and is how
    // Execute tells that there are no rows to fetch.
    void DescribeResult() {
        columns_.clear();
        SQLSMALLINT count = 0;
        Check(text_, Api().numResultCols(stmt_, &count), SQL_HANDLE_STMT, stmt_);
        for (SQLUSMALLINT i = 1; i <= count; ++i) {
            alignas(SQLWCHAR) char name[512 * sizeof(SQLWCHAR)] = {};
            SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            Check(text_, text_.describeCol(stmt_, i, name, 512, &nameLength, &type, &size, &digits, &nullable),
                  SQL_HANDLE_STMT, stmt_);
            ZColumnInfo column;
            // The length reported can exceed the buffer when the name was cut, hence the limit of
            // 511 units.
            column.Name = text_.Decode(name, static_cast<std::size_t>(std::clamp<SQLSMALLINT>(nameLength, 0, 511)));
            // A driver that does not know whether a column takes Null leaves it as not required.
            column.Required = nullable == SQL_NO_NULLS;
            if (type == SQL_DECIMAL || type == SQL_NUMERIC) {
                // For exact numbers the column size is the precision and the digits are the scale.
                const ZColumnInfo exact = ExactNumericColumn(static_cast<int>(size), digits);
                column.DataType = exact.DataType;
                column.Size = exact.Size;
                column.Precision = exact.Precision;
            } else {
                column.DataType = FieldTypeOf(type, size);
                // Remembered for Read, which fetches such a column as a float and not as a double.
                column.Single = type == SQL_REAL;
                // Other types keep Size at its default, as the driver's figure is then a count of
                // digits or a display width, or a length too large to matter.
                if (column.DataType == ftString || column.DataType == ftFixedChar || column.DataType == ftBytes ||
                    column.DataType == ftVarBytes)
                    column.Size = static_cast<int>(size);
            }
            columns_.push_back(column);
        }
    }

    // Reads a long value in pieces: text as UTF-16 or UTF-8 (without its terminator), bytes as they are.
    bool ReadPieces(SQLUSMALLINT column, SQLSMALLINT type, std::string& out) {
        char piece[65536];
        out.clear();
        // The driver ends each piece of text with a terminator that is not part of the value, so a
        // piece holds that much less text. Bytes have none.
        const std::size_t terminator = type == SQL_C_WCHAR  ? sizeof(SQLWCHAR)
                                       : type == SQL_C_CHAR ? sizeof(SQLCHAR)
                                                            : 0;
        for (;;) {
            SQLLEN indicator = 0;
            // Each call goes on where the last one stopped.
            const SQLRETURN rc = Api().getData(stmt_, column, type, piece, sizeof piece, &indicator);
            if (rc == SQL_NO_DATA) break;
            Check(text_, rc, SQL_HANDLE_STMT, stmt_);
            // Null is reported with the first piece, before anything has been appended.
            if (indicator == SQL_NULL_DATA) return false;
            std::size_t got = sizeof piece - terminator;
            // The indicator gives the bytes left before this call, not those delivered. For 100000
            // bytes of binary data the first call reports 100000 and delivers 65536, the second
            // reports and delivers 34464.
            if (indicator != SQL_NO_TOTAL && static_cast<std::size_t>(indicator) < got)
                got = static_cast<std::size_t>(indicator);
            // Keeps a UTF-16 unit from being split between two pieces.
            if (type == SQL_C_WCHAR) got -= got % sizeof(SQLWCHAR);
            out.append(piece, got);
            // Plain success means the value is complete; a piece that was cut comes with
            // SQL_SUCCESS_WITH_INFO.
            if (rc == SQL_SUCCESS) break;
        }
        return true;
    }

    // Reads a value of fixed size straight into the variable. The type code must describe exactly
    // the C type passed, since the driver writes by the code. False means Null, and the variable
    // then holds nothing of use.
    template <typename T>
    bool ReadFixed(SQLUSMALLINT column, SQLSMALLINT type, T& value) {
        SQLLEN indicator = 0;
        Check(text_, Api().getData(stmt_, column, type, &value, sizeof value, &indicator), SQL_HANDLE_STMT, stmt_);
        return indicator != SQL_NULL_DATA;
    }

    // Asks the driver to convert to the C type that suits the field type, and gives Null when the
    // indicator says so. The type chosen by DescribeResult thus decides how a column is read.
    Value Read(SQLUSMALLINT column, const ZColumnInfo& info) {
        switch (info.DataType) {
        case ftSmallint:
        case ftInteger: {
            SQLINTEGER v = 0;
            return ReadFixed(column, SQL_C_SLONG, v) ? Value(static_cast<std::int32_t>(v)) : Value::Null();
        }
        case ftLargeint: {
            SQLBIGINT v = 0;
            return ReadFixed(column, SQL_C_SBIGINT, v) ? Value(static_cast<std::int64_t>(v)) : Value::Null();
        }
        case ftFloat: {
            // A single read as a double would be its widening, with digits no one wrote.
            if (info.Single) {
                SQLREAL v = 0;
                return ReadFixed(column, SQL_C_FLOAT, v) ? Value(SingleToDouble(v)) : Value::Null();
            }
            SQLDOUBLE v = 0;
            return ReadFixed(column, SQL_C_DOUBLE, v) ? Value(static_cast<double>(v)) : Value::Null();
        }
        case ftBoolean: {
            SQLCHAR v = 0;
            return ReadFixed(column, SQL_C_BIT, v) ? Value(v != 0) : Value::Null();
        }
        case ftDate:
        case ftTime:
        case ftDateTime: {
            // One structure serves all three kinds, as the driver fills in the parts that a date
            // or a time lacks.
            SQL_TIMESTAMP_STRUCT v{};
            if (!ReadFixed(column, SQL_C_TYPE_TIMESTAMP, v)) return Value::Null();
            // Ticks are ten-thousandths of a second, and the fraction is in nanoseconds. For
            // 12:30:15.5 the seconds are 45015, giving 450150000, and 500000000 / 100000 adds
            // 5000: 450155000 in all.
            const std::int64_t ticks =
                ((v.hour * 60 + v.minute) * 60 + v.second) * std::int64_t{10000} + v.fraction / 100000;
            // A time is kept as a fraction of a day, and the date the driver supplied is left out.
            if (info.DataType == ftTime) return Value::FromDateTime(static_cast<double>(ticks) / ZTicksPerDay);
            return Value::FromDateTime(ZEncodeDateTime(v.year, v.month, v.day, info.DataType == ftDate ? 0 : ticks));
        }
        case ftBCD:
        case ftFMTBcd: {
            // Exact numbers travel as text, since a double would lose digits. Plain characters do
            // for both kinds of driver, as digits, sign and point are ASCII.
            std::string text;
            if (!ReadPieces(column, SQL_C_CHAR, text)) return Value::Null();
            return ExactNumericValue(Trim(text), info.DataType);
        }
        case ftBytes:
        case ftVarBytes:
        case ftBlob: {
            std::string bytes;
            return ReadPieces(column, SQL_C_BINARY, bytes) ? Value::FromBytes(std::move(bytes)) : Value::Null();
        }
        default: {
            std::string encoded;
            if (!ReadPieces(column, text_.CharType(), encoded)) return Value::Null();
            std::string text = text_.Decode(encoded.data(), encoded.size() / text_.Unit());
            if (info.DataType == ftString || info.DataType == ftFixedChar || info.DataType == ftGuid ||
                info.DataType == ftMemo)
                return Value(std::move(text));
            // What is left are types without a case of their own above, whose text is converted as
            // an exact number.
            return ExactNumericValue(text, info.DataType);
        }
        }
    }

    // Copies one value into the statement's own buffer and binds that copy, so the caller's value
    // need not outlive the call. The switch picks the C type of the copy, the SQL type declared to
    // the driver, and its size and digits.
    void Bind(SQLSMALLINT index, const ZParamValue& param) {
        std::string& buffer = buffers_[static_cast<std::size_t>(index)];
        SQLLEN& indicator = indicators_[static_cast<std::size_t>(index)];
        const Value& value = param.Data;
        SQLSMALLINT cType = SQL_C_CHAR, sqlType = SQL_VARCHAR, digits = 0;
        SQLULEN size = 1;
        // The indicator holds the length in bytes, also for UTF-16 text.
        auto store = [&](const void* data, std::size_t length) {
            buffer.assign(static_cast<const char*>(data), length);
            indicator = static_cast<SQLLEN>(length);
        };
        switch (value.Type()) {
        case VarType::Empty:
        // Null keeps the starting choice of a VARCHAR of size 1, as the value itself carries no
        // type.
        case VarType::Null: indicator = SQL_NULL_DATA; break;
        case VarType::Boolean: {
            const SQLCHAR v = value.AsBoolean() ? 1 : 0;
            store(&v, sizeof v);
            cType = SQL_C_BIT;
            sqlType = SQL_BIT;
            break;
        }
        case VarType::Integer:
        case VarType::LargeInt: {
            const SQLBIGINT v = value.AsLargeInt();
            store(&v, sizeof v);
            cType = SQL_C_SBIGINT;
            sqlType = SQL_BIGINT;
            // The digits of the largest 64-bit integer, 9223372036854775807.
            size = 19;
            break;
        }
        case VarType::Float: {
            const SQLDOUBLE v = value.AsFloat();
            store(&v, sizeof v);
            cType = SQL_C_DOUBLE;
            sqlType = SQL_DOUBLE;
            size = 15;
            break;
        }
        case VarType::Currency: {
            // Sent as text to keep the four decimals exact. The English settings keep the user's
            // regional format out of the number the server parses. The C type stays SQL_C_CHAR,
            // even on a wide connection.
            const std::string text = CurrToStr(value.AsCurrency(), FormatSettings::English());
            store(text.data(), text.size());
            sqlType = SQL_DECIMAL;
            size = 19;
            digits = 4;
            break;
        }
        case VarType::DateTime: {
            int year = 0, month = 0, day = 0;
            std::int64_t ticks = 0;
            ZDecodeDateTime(value.AsDateTime(), year, month, day, ticks);
            SQL_TIMESTAMP_STRUCT v{};
            v.year = static_cast<SQLSMALLINT>(year);
            v.month = static_cast<SQLUSMALLINT>(month);
            v.day = static_cast<SQLUSMALLINT>(day);
            // Undoes the sum in Read. From 450155000 ticks come 12 hours, 750 % 60 = 30 minutes,
            // 45015 % 60 = 15 seconds, and the remaining 5000 ticks make 500000000 nanoseconds.
            v.hour = static_cast<SQLUSMALLINT>(ticks / 36000000);
            v.minute = static_cast<SQLUSMALLINT>(ticks / 600000 % 60);
            v.second = static_cast<SQLUSMALLINT>(ticks / 10000 % 60);
            v.fraction = static_cast<SQLUINTEGER>(ticks % 10000 * 100000);
            cType = SQL_C_TYPE_TIMESTAMP;
            // The value only says that it is a date and time; the parameter's declared type
            // decides whether the server is told date, time or both.
            sqlType = param.DataType == ftDate   ? SQL_TYPE_DATE
                      : param.DataType == ftTime ? SQL_TYPE_TIME
                                                 : SQL_TYPE_TIMESTAMP;
            // Gives the structure a valid calendar date that has no bearing on the time.
            if (sqlType == SQL_TYPE_TIME) v.year = 1970, v.month = 1, v.day = 1;
            // ODBC treats a time part as lost data when a timestamp is sent as a date, and drivers
            // may refuse it.
            if (sqlType == SQL_TYPE_DATE) v.hour = v.minute = v.second = 0, v.fraction = 0;
            store(&v, sizeof v);
            // The sizes count characters of the written form: "yyyy-mm-dd hh:mm:ss.fff" has 23,
            // "hh:mm:ss" has 8 and "yyyy-mm-dd" has 10.
            size = sqlType == SQL_TYPE_TIMESTAMP ? 23 : sqlType == SQL_TYPE_TIME ? 8 : 10;
            digits = sqlType == SQL_TYPE_DATE ? 0 : 3;
            break;
        }
        case VarType::String: {
            const std::string text = text_.Encode(value.AsString());
            store(text.data(), text.size());
            cType = text_.CharType();
            // The limit counts encoded bytes, so 4001 ASCII characters are long text in UTF-16
            // (8002 bytes) but not in UTF-8.
            const bool isLong = text.size() > 8000;
            if (text_.wide)
                sqlType = isLong ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            else
                sqlType = isLong ? SQL_LONGVARCHAR : SQL_VARCHAR;
            // The size counts units, not bytes, and is at least 1 so that an empty text does not
            // declare a column of size 0.
            size = std::max<SQLULEN>(text.size() / text_.Unit(), 1);
            break;
        }
        case VarType::Bytes: {
            const std::string bytes = value.AsBytes();
            store(bytes.data(), bytes.size());
            cType = SQL_C_BINARY;
            sqlType = bytes.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
            size = std::max<SQLULEN>(bytes.size(), 1);
            break;
        }
        }
        // Never a null data pointer: drivers take one for Null, which would make an empty text Null.
        Check(text_,
              Api().bindParameter(stmt_, static_cast<SQLUSMALLINT>(index + 1), SQL_PARAM_INPUT, cType, sqlType, size,
                                  digits, buffer.data(), static_cast<SQLLEN>(buffer.size()), &indicator),
              SQL_HANDLE_STMT, stmt_);
    }

    // Points to one of the two tables from TextCalls, so it stays valid for as long as the program
    // runs.
    const OdbcTextCalls& text_;
    SQLHSTMT stmt_ = nullptr;
    std::vector<ZColumnInfo> columns_;
    // The bound values and, below, their lengths or Null marks, one of each per parameter. The
    // driver reads both during SQLExecute, so they must stay in place from Bind until then.
    std::vector<std::string> buffers_;
    std::vector<SQLLEN> indicators_;
    // True while rows may remain to be fetched.
    bool open_ = false;
    std::int64_t rowsAffected_ = 0;
};

// An argument of a catalogue call: null for no restriction.
struct CatalogArgument {
    CatalogArgument(const OdbcTextCalls& text, const std::string& argument)
        : encoded(text.Encode(argument)), units(encoded.size() / text.Unit()), given(!argument.empty()) {}
    // Points into this object's own string, so it is asked for only when the object has reached
    // its final place, and used only while it lives.
    void* get() { return given ? encoded.data() : nullptr; }
    SQLSMALLINT length() const { return given ? static_cast<SQLSMALLINT>(units) : 0; }
    // Must stay declared before units: members are initialised in this order, and units is
    // computed from encoded.
    std::string encoded;
    std::size_t units;
    bool given;
};

} // namespace

// The first Provider entry counts. Without one the answer is MSDASQL, the OLE DB provider that
// passes everything on to ODBC.
std::string OleDbProvider(const std::string& connectionString) {
    for (const auto& [key, value] : SplitConnectionString(connectionString))
        if (SameText(key, "Provider")) return Unquoted(value);
    return "MSDASQL";
}

// Builds the ODBC string by one of three routes: no provider leaves the text as it is, MSDASQL has
// its OLE DB keys renamed, and the Jet provider becomes an MDBTools connection to its file.
// Another provider is an error. The separate user and password are added at the end where the
// string has none.
std::string OdbcConnectionString(const std::string& connectionString, const std::string& user,
                                 const std::string& password) {
    const auto pairs = SplitConnectionString(connectionString);
    const std::string provider = OleDbProvider(connectionString);
    std::string result;
    bool hasUser = false, hasPassword = false;
    // Writes the separator where one is needed, and notes whether a login has been given. Values
    // are passed in their quoted form already.
    auto add = [&](const std::string& key, const std::string& value) {
        if (!result.empty() && result.back() != ';') result += ';';
        result += key + "=" + value;
        hasUser = hasUser || SameText(key, "UID") || SameText(key, "User ID");
        hasPassword = hasPassword || SameText(key, "PWD") || SameText(key, "Password");
    };
    const bool named =
        std::any_of(pairs.begin(), pairs.end(), [](const auto& pair) { return SameText(pair.first, "Provider"); });
    // Asked of the pairs and not of the provider variable, which reads MSDASQL also when the
    // string names none. The pairs are used here only to look for a login.
    if (!named) {
        result = connectionString;
        for (const auto& [key, value] : pairs) {
            hasUser = hasUser || SameText(key, "UID");
            hasPassword = hasPassword || SameText(key, "PWD");
        }
    } else if (UpperCase(provider).rfind("MSDASQL", 0) == 0) {
        for (const auto& [key, value] : pairs) {
            if (SameText(key, "Provider")) continue;
            // Holds a whole ODBC string inside one quoted value. It is unquoted and split again,
            // and its pairs are added as they are, since they already use ODBC keys.
            // "Provider=MSDASQL;Data Source=sales;Extended Properties="DATABASE=x"" gives
            // "DSN=sales;DATABASE=x".
            if (SameText(key, "Extended Properties")) {
                for (const auto& [innerKey, innerValue] : SplitConnectionString(Unquoted(value)))
                    add(innerKey, innerValue);
            } else if (SameText(key, "User ID")) {
                add("UID", value);
            } else if (SameText(key, "Password")) {
                add("PWD", value);
            } else if (SameText(key, "Data Source")) {
                add("DSN", value);
            } else if (SameText(key, "Initial Catalog")) {
                add("DATABASE", value);
            } else {
                add(key, value);
            }
        }
    } else if (SameText(provider, "Microsoft.Jet.OLEDB.4.0")) {
        // Only the file is taken over; the other keys of a Jet string are left out.
        std::string file;
        for (const auto& [key, value] : pairs)
            if (SameText(key, "Data Source")) file = Unquoted(value);
        if (file.empty()) throw EDatabaseError("The Access connection string names no file (Data Source)");
        add("DRIVER", "{MDBTools}");
        add("DBQ", OdbcValue(file));
        // MDBTools reads Access files and never writes them.
        add("ReadOnly", "1");
    } else {
        throw EDatabaseError("The OLE DB provider \"" + provider +
                             "\" is not available: connect through an ODBC data source or driver, or open an "
                             "Access file with Microsoft.Jet.OLEDB.4.0");
    }
    // A login in the string wins over the separate one. The separate values are plain text, so
    // they need quoting here.
    if (!user.empty() && !hasUser) add("UID", OdbcValue(user));
    if (!password.empty() && !hasPassword) add("PWD", OdbcValue(password));
    return result;
}

OdbcConnection::OdbcConnection(const std::string& odbcConnectionString, const std::vector<std::string>& properties) {
    // Which calls the driver has is known for certain once connected. Until then text goes through the wide
    // calls, except that a connection string outside ASCII, often a file name, goes in the form the library of
    // the driver it names takes.
    const OdbcTextCalls& connecting =
        TextCalls(IsAscii(odbcConnectionString) || LibraryHasWideCalls(DriverLibraryOf(odbcConnectionString)));
    // On failure there is no environment to ask, and the error carries the general text from
    // Diagnostics.
    Check(connecting, Api().allocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_HANDLE_ENV, env_);
    // ODBC wants the version declared before a connection handle is allocated.
    Api().setEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!Succeeded(Api().allocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
        // The destructor does not run for a constructor that throws, so each failing path frees
        // its handles itself. The message is read first, because it goes with the handle.
        const std::string text = Diagnostics(connecting, SQL_HANDLE_ENV, env_);
        Api().freeHandle(SQL_HANDLE_ENV, env_);
        throw EDatabaseError(text);
    }
    // In seconds, 15 unless the property is set. The login timeout has an effect only if set
    // before connecting. The return codes are ignored, so a driver without these attributes can
    // still connect.
    const auto timeout = static_cast<SQLULEN>(ZPropertySeconds(properties, "timeout", 15));
    connecting.setConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout), 0);
    connecting.setConnectAttr(dbc_, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout), 0);
    std::string text = connecting.Encode(odbcConnectionString);
    // Receives the completed connection string, which is not used afterwards.
    alignas(SQLWCHAR) char out[1024 * sizeof(SQLWCHAR)];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc =
        connecting.driverConnect(dbc_, nullptr, text.data(), static_cast<SQLSMALLINT>(text.size() / connecting.Unit()),
                                 out, 1024, &outLength, SQL_DRIVER_NOPROMPT);
    if (!Succeeded(rc)) {
        const std::string message = Diagnostics(connecting, SQL_HANDLE_DBC, dbc_);
        Api().freeHandle(SQL_HANDLE_DBC, dbc_);
        Api().freeHandle(SQL_HANDLE_ENV, env_);
        throw EDatabaseError("Cannot connect to the ODBC data source: " + message);
    }
    // Needs the open connection, since only then is the driver loaded. Each later call picks its
    // text table by this answer, which may differ from the form used to connect.
    wideCalls_ = DriverHasWideCalls(dbc_);
}

OdbcConnection::~OdbcConnection() {
    // The order is fixed: a connection handle can be freed only once disconnected, and the
    // environment only after its connection. Disconnecting also frees statement handles, so the
    // statement objects must be gone by now.
    Api().disconnect(dbc_);
    Api().freeHandle(SQL_HANDLE_DBC, dbc_);
    Api().freeHandle(SQL_HANDLE_ENV, env_);
}

// The second argument is not used: the driver finds the "?" marks itself, and Execute asks it for
// their number.
std::unique_ptr<ZStatement> OdbcConnection::Prepare(const std::string& sql, const std::vector<std::size_t>&) {
    return std::make_unique<OdbcStatement>(TextCalls(wideCalls_), dbc_, sql);
}

// Differs from Prepare only in the limit on the running time; zero sets none.
std::unique_ptr<ZStatement> OdbcConnection::PrepareCommand(const std::string& sql, int timeoutSeconds) {
    return std::make_unique<OdbcStatement>(TextCalls(wideCalls_), dbc_, sql, timeoutSeconds);
}

std::unique_ptr<ZStatement> OdbcConnection::Catalog(OdbcCatalog call, const std::vector<std::string>& arguments) {
    const OdbcTextCalls& text = TextCalls(wideCalls_);
    std::vector<CatalogArgument> args;
    // Fills up to six, the most that a call below takes, so that each index in the switch exists.
    // A missing or empty argument becomes null, which puts no restriction on the result.
    for (std::size_t i = 0; i < 6; ++i) args.emplace_back(text, i < arguments.size() ? arguments[i] : std::string());
    auto statement = std::make_unique<OdbcStatement>(text, dbc_);
    // The call runs before Run returns, so the lambda may refer to the local arguments. The rows
    // fetched later do not need them.
    statement->Run([&](SQLHSTMT stmt) -> SQLRETURN {
        switch (call) {
        case OdbcCatalog::Tables:
            return text.tables(stmt, args[0].get(), args[0].length(), args[1].get(), args[1].length(), args[2].get(),
                               args[2].length(), args[3].get(), args[3].length());
        case OdbcCatalog::Columns:
            // The null column name asks for every column of the table.
            return text.columns(stmt, args[0].get(), args[0].length(), args[1].get(), args[1].length(), args[2].get(),
                                args[2].length(), nullptr, 0);
        case OdbcCatalog::PrimaryKeys:
            return text.primaryKeys(stmt, args[0].get(), args[0].length(), args[1].get(), args[1].length(),
                                    args[2].get(), args[2].length());
        case OdbcCatalog::ForeignKeys:
            // The first three arguments name the table with the primary key, the last three the
            // one with the foreign key. Giving only one group lists the keys from that side.
            return text.foreignKeys(stmt, args[0].get(), args[0].length(), args[1].get(), args[1].length(),
                                    args[2].get(), args[2].length(), args[3].get(), args[3].length(), args[4].get(),
                                    args[4].length(), args[5].get(), args[5].length());
        case OdbcCatalog::TypeInfo: return text.getTypeInfo(stmt, SQL_ALL_TYPES);
        }
        // Reached only by a value outside the enumeration; Run then throws.
        return SQL_ERROR;
    });
    return statement;
}

std::vector<ZTableInfo> OdbcConnection::GetTables(const std::string& catalog, const std::string& schemaPattern,
                                                  const std::string& tableNamePattern,
                                                  const std::vector<std::string>& types) {
    std::string typeList;
    // Two types give "'TABLE','VIEW'". No types give an empty text, which Catalog passes as null,
    // so tables of every type are listed.
    for (const std::string& type : types) typeList += (typeList.empty() ? "'" : ",'") + type + "'";
    auto result = Catalog(OdbcCatalog::Tables, {catalog, schemaPattern, tableNamePattern, typeList});
    std::vector<ZTableInfo> tables;
    std::vector<Value> row;
    while (result->Fetch(row)) {
        // Catalogue, schema, name and type are the first four columns of the result; a driver that
        // gives fewer yields an empty list.
        if (row.size() < 4) break;
        tables.push_back({row[0].AsString(), row[1].AsString(), row[2].AsString(), row[3].AsString()});
    }
    return tables;
}

std::string OdbcConnection::CurrentCatalog() {
    const OdbcTextCalls& text = TextCalls(wideCalls_);
    alignas(SQLWCHAR) char name[512 * sizeof(SQLWCHAR)] = {};
    SQLINTEGER length = 0;
    Check(text, text.getConnectAttr(dbc_, SQL_ATTR_CURRENT_CATALOG, name, sizeof name, &length), SQL_HANDLE_DBC, dbc_);
    // Attribute lengths are in bytes: "main" in UTF-16 reports 8, which makes 4 units. The limit
    // leaves out the terminator when the name was cut.
    const auto bytes = static_cast<std::size_t>(std::clamp<SQLINTEGER>(length, 0, sizeof name - sizeof(SQLWCHAR)));
    return text.Decode(name, bytes / text.Unit());
}

void OdbcConnection::SetCurrentCatalog(const std::string& catalog) {
    const OdbcTextCalls& text = TextCalls(wideCalls_);
    std::string encoded = text.Encode(catalog);
    // The length is in bytes here, unlike in the prepare call, which counts units.
    Check(text,
          text.setConnectAttr(dbc_, SQL_ATTR_CURRENT_CATALOG, encoded.data(), static_cast<SQLINTEGER>(encoded.size())),
          SQL_HANDLE_DBC, dbc_);
}

std::unique_ptr<ZDriverConnection> OpenOdbcConnection(const ZConnectionSettings& settings) {
    // The Database setting holds the whole connection string, in ODBC or OLE DB form.
    return std::make_unique<OdbcConnection>(OdbcConnectionString(settings.Database, settings.User, settings.Password),
                                            settings.Properties);
}

std::vector<std::string> OdbcDataSources() {
    // An environment of its own is enough, as the list comes from the driver manager's
    // configuration and needs no connection.
    SQLHENV env = nullptr;
    Check(TextCalls(true), Api().allocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env), SQL_HANDLE_ENV, env);
    Api().setEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    std::vector<std::string> names;
    // The first call starts the list and later ones continue it; a call that does not succeed ends
    // the loop, whether the list is over or an error came up.
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLWCHAR name[256] = {};
        SQLWCHAR description[512] = {};
        SQLSMALLINT nameLength = 0, descriptionLength = 0;
        if (!Succeeded(Api().dataSources(env, direction, name, 256, &nameLength, description, 512, &descriptionLength)))
            break;
        // The wide form is used whatever the drivers take, because the driver manager answers this
        // call itself.
        names.push_back(
            TextCalls(true).Decode(name, static_cast<std::size_t>(std::clamp<SQLSMALLINT>(nameLength, 0, 255))));
        direction = SQL_FETCH_NEXT;
    }
    Api().freeHandle(SQL_HANDLE_ENV, env);
    // Sorted by byte value, so capitals come before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace velmar
