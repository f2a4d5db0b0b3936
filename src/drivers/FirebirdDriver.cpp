/*
 * Connects to Firebird servers through the C client library and runs SQL for the generic driver
 * interface. OpenFirebirdConnection attaches a database and starts one transaction, which the
 * connection's statements share. A statement is prepared and described once in its constructor;
 * Execute then binds values into the input descriptor, and Fetch converts the output descriptor's
 * buffers to Values. Statements other than selects commit with the transaction kept open. Library
 * calls report through a Status vector, whose text must be read before the same vector is reused.
 */
#include "drivers/FirebirdDriver.h"

#include "drivers/ClientLibrary.h"
#include "drivers/DriverSupport.h"
#include "drivers/ZExactNumeric.h"
#include "rtl/Exception.h"
#include "rtl/FloatFormat.h"
#include "rtl/SysUtils.h"

#include <ibase.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmar {

namespace {

// The client library's functions, resolved once on the first connection.
struct FirebirdApi {
    decltype(&isc_attach_database) attach;
    decltype(&isc_detach_database) detach;
    decltype(&isc_start_multiple) startMultiple;
    decltype(&isc_commit_retaining) commitRetaining;
    decltype(&isc_commit_transaction) commit;
    decltype(&isc_rollback_transaction) rollback;
    decltype(&isc_dsql_allocate_statement) allocateStatement;
    decltype(&isc_dsql_prepare) prepare;
    decltype(&isc_dsql_describe) describe;
    decltype(&isc_dsql_describe_bind) describeBind;
    decltype(&isc_dsql_execute) execute;
    decltype(&isc_dsql_execute2) execute2;
    decltype(&isc_dsql_fetch) fetch;
    decltype(&isc_dsql_free_statement) freeStatement;
    decltype(&isc_dsql_sql_info) sqlInfo;
    decltype(&isc_open_blob2) openBlob;
    decltype(&isc_create_blob2) createBlob;
    decltype(&isc_get_segment) getSegment;
    decltype(&isc_put_segment) putSegment;
    decltype(&isc_close_blob) closeBlob;
    decltype(&fb_interpret) interpret;
    decltype(&fb_cancel_operation) cancelOperation;
    decltype(&isc_vax_integer) vaxInteger;
};

// The library object is built first and stays open until the program ends, so the pointers in api
// remain callable. If Resolve throws, api counts as not initialised and the next call tries again,
// so a later connection can still succeed.
const FirebirdApi& Api() {
    static ClientLibrary library("the Firebird client library", {"libfbclient.so.2", "libfbclient.so", "libgds.so"});
    static const FirebirdApi api = [] {
        FirebirdApi a{};
        a.attach = library.Resolve<decltype(a.attach)>("isc_attach_database");
        a.detach = library.Resolve<decltype(a.detach)>("isc_detach_database");
        a.startMultiple = library.Resolve<decltype(a.startMultiple)>("isc_start_multiple");
        a.commitRetaining = library.Resolve<decltype(a.commitRetaining)>("isc_commit_retaining");
        a.commit = library.Resolve<decltype(a.commit)>("isc_commit_transaction");
        a.rollback = library.Resolve<decltype(a.rollback)>("isc_rollback_transaction");
        a.allocateStatement = library.Resolve<decltype(a.allocateStatement)>("isc_dsql_allocate_statement");
        a.prepare = library.Resolve<decltype(a.prepare)>("isc_dsql_prepare");
        a.describe = library.Resolve<decltype(a.describe)>("isc_dsql_describe");
        a.describeBind = library.Resolve<decltype(a.describeBind)>("isc_dsql_describe_bind");
        a.execute = library.Resolve<decltype(a.execute)>("isc_dsql_execute");
        a.execute2 = library.Resolve<decltype(a.execute2)>("isc_dsql_execute2");
        a.fetch = library.Resolve<decltype(a.fetch)>("isc_dsql_fetch");
        a.freeStatement = library.Resolve<decltype(a.freeStatement)>("isc_dsql_free_statement");
        a.sqlInfo = library.Resolve<decltype(a.sqlInfo)>("isc_dsql_sql_info");
        a.openBlob = library.Resolve<decltype(a.openBlob)>("isc_open_blob2");
        a.createBlob = library.Resolve<decltype(a.createBlob)>("isc_create_blob2");
        a.getSegment = library.Resolve<decltype(a.getSegment)>("isc_get_segment");
        a.putSegment = library.Resolve<decltype(a.putSegment)>("isc_put_segment");
        a.closeBlob = library.Resolve<decltype(a.closeBlob)>("isc_close_blob");
        a.interpret = library.Resolve<decltype(a.interpret)>("fb_interpret");
        a.cancelOperation = library.Resolve<decltype(a.cancelOperation)>("fb_cancel_operation");
        a.vaxInteger = library.Resolve<decltype(a.vaxInteger)>("isc_vax_integer");
        return a;
    }();
    return api;
}

// Passed with each prepare, describe, execute and fetch, which have to agree on it. Dialect 3 has
// separate DATE, TIME and TIMESTAMP types.
constexpr unsigned short SqlDialect = 3;
constexpr short CharsetOctets = 1;
constexpr short CharsetUnicodeFss = 3;
constexpr short CharsetUtf8 = 4;
// Days from the client library's day 0 (1858-11-17) to 1899-12-30.
constexpr int DayOffset = 15018;

// Holds the status vector that the library fills on a call. An error sets element 0 to 1 and
// element 1 to a nonzero code. One object can serve a run of calls if each is checked before the
// next.
class Status {
public:
    ISC_STATUS* operator&() { return vector_; }
    bool Failed() const { return vector_[0] == 1 && vector_[1] != 0; }
    ISC_STATUS Code() const { return vector_[1]; }
    // The server's message lines, joined.
    std::string Text() {
        std::string text;
        const ISC_STATUS* cursor = vector_;
        char line[1024];
        // fb_interpret writes one message line, moves cursor past it and returns 0 at the end.
        // Only the local cursor moves, so Text can be called again on the same vector.
        while (Api().interpret(line, sizeof line, &cursor) > 0) {
            if (!text.empty()) text += "; ";
            text += line;
        }
        return text;
    }
    void Check(const std::string& context = {}) {
        if (!Failed()) return;
        const std::string text = Text();
        throw EDatabaseError(context.empty() ? text : context + ": " + text);
    }

private:
    ISC_STATUS vector_[ISC_STATUS_LENGTH] = {};
};

// Appends one connection parameter: the tag, one length byte, then the bytes, so "UTF8" becomes
// tag, 4, U, T, F, 8. One byte cannot count past 255; longer text is cut to keep length and
// content in step.
void AddText(std::string& block, char tag, const std::string& text) {
    block += tag;
    block += static_cast<char>(std::min<std::size_t>(text.size(), 255));
    block.append(text, 0, 255);
}

// The most bytes a character takes, which turns a column's byte length into characters: 40 bytes
// of UTF-8 make 10. Charsets not named here count as one byte.
int BytesPerCharacter(short charset) {
    switch (charset) {
    case CharsetUtf8: return 4;
    case CharsetUnicodeFss: return 3;
    default: return 1;
    }
}

// Cuts text to count characters (UTF-8), as a CHAR column's value comes padded to its byte length.
std::string KeepCharacters(const char* data, std::size_t size, int count) {
    std::size_t pos = 0;
    // Each turn takes one lead byte and the continuation bytes after it. A CHAR(3) holding "é"
    // arrives in 12 bytes; é takes two and two spaces follow, so 4 bytes are kept.
    for (int seen = 0; pos < size && seen < count; ++seen) {
        ++pos;
        while (pos < size && (static_cast<unsigned char>(data[pos]) & 0xC0) == 0x80) ++pos;
    }
    return std::string(data, pos);
}

// The decimal text of a scaled integer: value times ten to the power of -scale.
std::string DecimalText(std::int64_t value, int scale) {
    const bool negative = value < 0;
    // Digits of the magnitude, without overflow at the smallest value.
    std::string digits;
    // The loop also runs until there is one digit more than scale, which puts zeros in front: 5
    // with scale 2 gives "005" and then "0.05", and -1234 gives "-12.34".
    for (std::uint64_t rest = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
         rest != 0 || digits.size() <= static_cast<std::size_t>(scale); rest /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + rest % 10));
    if (scale > 0) digits.insert(digits.size() - static_cast<std::size_t>(scale), 1, '.');
    return negative ? "-" + digits : digits;
}

ZColumnInfo ColumnInfo(const XSQLVAR& var) {
    ZColumnInfo info;
    info.Name.assign(var.aliasname, static_cast<std::size_t>(var.aliasname_length));
    // The lowest bit of sqltype marks a column that may be NULL; it has to be masked off before
    // the type is compared.
    info.Required = (var.sqltype & 1) == 0;
    const short type = static_cast<short>(var.sqltype & ~1);
    const short charset = static_cast<short>(var.sqlsubtype & 0xFF);
    switch (type) {
    case SQL_TEXT:
    case SQL_VARYING:
        if (charset == CharsetOctets) {
            info.DataType = type == SQL_TEXT ? ftBytes : ftVarBytes;
            info.Size = var.sqllen;
        } else {
            info.DataType = type == SQL_TEXT ? ftFixedChar : ftString;
            info.Size = var.sqllen / BytesPerCharacter(charset);
        }
        break;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (var.sqlscale == 0) {
            info.DataType = type == SQL_SHORT ? ftSmallint : type == SQL_LONG ? ftInteger : ftLargeint;
        } else {
            // A scaled column is an integer with a negative sqlscale: NUMERIC(9,2) comes as
            // SQL_LONG with -2 and is passed on as 9 digits, 2 decimals. The digits are those that
            // surely fit the integer.
            const ZColumnInfo exact = ExactNumericColumn(type == SQL_SHORT  ? 4
                                                         : type == SQL_LONG ? 9
                                                                            : 18,
                                                         -var.sqlscale);
            info.DataType = exact.DataType;
            info.Size = exact.Size;
            // The server keeps any value its integer holds, whatever digits were declared: one digit more.
            info.Precision = exact.Precision + 1;
        }
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: info.DataType = ftFloat; break;
    case SQL_TIMESTAMP: info.DataType = ftDateTime; break;
    case SQL_TYPE_DATE: info.DataType = ftDate; break;
    case SQL_TYPE_TIME: info.DataType = ftTime; break;
    case SQL_BOOLEAN: info.DataType = ftBoolean; break;
    case SQL_BLOB: info.DataType = var.sqlsubtype == 1 ? ftMemo : ftBlob; break;
    case SQL_NULL: info.DataType = ftString; break;
    default: info.DataType = ftBlob; break;
    }
    return info;
}

// An XSQLDA with room for count variables, each with its own buffer and null indicator.
class Descriptor {
public:
    explicit Descriptor(short count = 1) { Resize(count); }

    XSQLDA* get() { return reinterpret_cast<XSQLDA*>(area_.data()); }
    short Count() { return get()->sqld; }
    XSQLVAR& operator[](int i) { return get()->sqlvar[i]; }

    // Wipes the whole area, sqld included, so the statement has to be described again afterwards
    // and Allocate called before data moves. sqln tells the library how many variables it may
    // fill.
    void Resize(short count) {
        area_.assign(XSQLDA_LENGTH(std::max<short>(count, 1)), 0);
        get()->version = SQLDA_VERSION1;
        get()->sqln = std::max<short>(count, 1);
    }
    bool NeedsMore() { return get()->sqld > get()->sqln; }

    // Gives every variable a buffer of its described size.
    void Allocate() {
        // Sizes nulls_ once for the described count. Point changes single buffers but not nulls_,
        // so the sqlind pointers stay valid.
        const short count = Count();
        buffers_.assign(static_cast<std::size_t>(count), {});
        nulls_.assign(static_cast<std::size_t>(count), 0);
        for (short i = 0; i < count; ++i) Point(i, static_cast<std::size_t>((*this)[i].sqllen));
    }
    // A buffer of size bytes for variable i (for parameters whose type the statement changes).
    char* Point(int i, std::size_t size) {
        auto& buffer = buffers_[static_cast<std::size_t>(i)];
        // The extra two bytes hold the length prefix of a VARCHAR, which a described sqllen does
        // not count. The assign may move the storage, so sqldata is set again each time.
        buffer.assign(size + sizeof(short), 0);
        XSQLVAR& var = (*this)[i];
        var.sqldata = buffer.data();
        var.sqlind = &nulls_[static_cast<std::size_t>(i)];
        return buffer.data();
    }

private:
    std::vector<char> area_;
    std::vector<std::vector<char>> buffers_;
    std::vector<short> nulls_;
};

class FirebirdConnection;

// One prepared statement with its descriptors. After Execute it has an open cursor, one procedure
// row waiting in out_, or no rows; cursorOpen_ and singletonRow_ tell these apart. columns_ runs
// parallel to the variables of out_. The connection is referred to, not owned, and must outlive
// the statement.
class FirebirdStatement final : public ZStatement {
public:
    FirebirdStatement(FirebirdConnection& connection, const std::string& sql);
    ~FirebirdStatement() override;
    FirebirdStatement(const FirebirdStatement&) = delete;
    FirebirdStatement& operator=(const FirebirdStatement&) = delete;

    std::vector<ZColumnInfo> Describe() override { return columns_; }
    void Execute(const std::vector<ZParamValue>& params) override;
    bool Fetch(std::vector<Value>& row) override;
    std::int64_t RowsAffected() const override { return rowsAffected_; }
    // The client library's own cancel, meant to be called from another thread.
    void Interrupt() override;
    void Close() override;
    // An executed procedure's one row is at hand; an open cursor's rows are the server's until fetched.
    std::int64_t RowsLeft() const override { return singletonRow_ ? 1 : cursorOpen_ ? -1 : 0; }

private:
    void CloseCursor();
    int StatementType();
    std::int64_t CountAffected();
    void Bind(int index, const ZParamValue& param);
    Value Read(int index);
    std::string ReadBlob(ISC_QUAD id);
    ISC_QUAD WriteBlob(const std::string& bytes);

    FirebirdConnection& connection_;
    isc_stmt_handle stmt_ = 0;
    Descriptor out_;
    Descriptor in_;
    std::vector<ZColumnInfo> columns_;
    int type_ = 0;
    bool cursorOpen_ = false;
    bool singletonRow_ = false;
    std::int64_t rowsAffected_ = 0;
};

// Owns the attachment and the single transaction in which its statements run. The library itself
// sets and clears the two handles, so statements are given pointers to them and not copies.
class FirebirdConnection final : public ZDriverConnection {
public:
    explicit FirebirdConnection(const ZConnectionSettings& settings) {
        // Builds the form host/port:database, for example dbhost/3051:sales; without a port it is
        // dbhost:sales, and without a host the database alone.
        std::string target = settings.Database;
        if (!settings.HostName.empty()) {
            target = settings.HostName;
            if (settings.Port > 0) target += "/" + std::to_string(settings.Port);
            target += ":" + settings.Database;
        }
        std::string dpb(1, static_cast<char>(isc_dpb_version1));
        if (!settings.User.empty()) AddText(dpb, isc_dpb_user_name, settings.User);
        if (!settings.Password.empty()) AddText(dpb, isc_dpb_password, settings.Password);
        // KeepCharacters splits text as UTF-8 and Bind sends strings labelled so, hence the
        // connection has to use this charset.
        AddText(dpb, isc_dpb_lc_ctype, "UTF8");
        const std::string role = ZPropertyValue(settings.Properties, "role");
        if (!role.empty()) AddText(dpb, isc_dpb_sql_role_name, role);
        const int timeout = ZPropertySeconds(settings.Properties, "timeout", 15);
        dpb += static_cast<char>(isc_dpb_connect_timeout);
        dpb += static_cast<char>(4);
        // The number goes in as four bytes, lowest first: 15 becomes 0F 00 00 00, matching the
        // length byte 4 before it.
        for (int shift = 0; shift < 32; shift += 8) dpb += static_cast<char>((timeout >> shift) & 0xFF);

        Status status;
        Api().attach(&status, static_cast<short>(target.size()), target.c_str(), &db_, static_cast<short>(dpb.size()),
                     dpb.data());
        status.Check("Cannot connect to the Firebird database \"" + target + "\"");
        StartTransaction();
    }
    ~FirebirdConnection() override {
        Status status;
        // A commit that succeeds sets trans_ to 0, so the rollback runs only when it failed. The
        // transaction has to end before the detach, and errors are ignored because a destructor
        // must not throw.
        if (trans_) Api().commit(&status, &trans_);
        if (trans_) Api().rollback(&status, &trans_);
        Api().detach(&status, &db_);
    }
    FirebirdConnection(const FirebirdConnection&) = delete;
    FirebirdConnection& operator=(const FirebirdConnection&) = delete;

    // The client reads "?" as a positional parameter itself.
    std::unique_ptr<ZStatement> Prepare(const std::string& sql, const std::vector<std::size_t>&) override {
        return std::make_unique<FirebirdStatement>(*this, sql);
    }

    std::vector<ZTableInfo> GetTables(const std::string&, const std::string&, const std::string& tableNamePattern,
                                      const std::vector<std::string>& types) override {
        // Relation names are stored in padded CHAR columns, so they are trimmed both for the match
        // and for the result. A relation with stored view code is a view, and a missing system
        // flag counts as 0.
        FirebirdStatement statement(
            *this, "select trim(rdb$relation_name), coalesce(rdb$system_flag, 0), rdb$view_blr is not null "
                   "from rdb$relations where trim(rdb$relation_name) like ? escape '\\' order by 1");
        statement.Execute({{Value(tableNamePattern.empty() ? std::string("%") : tableNamePattern), ftString}});
        std::vector<ZTableInfo> tables;
        std::vector<Value> row;
        while (statement.Fetch(row)) {
            ZTableInfo table;
            table.Name = row[0].AsString();
            const bool system = row[1].AsLargeInt() != 0;
            const bool view = row[2].AsBoolean();
            table.Type = view ? (system ? "SYSTEM VIEW" : "VIEW") : (system ? "SYSTEM TABLE" : "TABLE");
            // The type is worked out here and not in the query, so the filter runs after the
            // fetch; an empty list lets all types through.
            if (!types.empty() && std::find(types.begin(), types.end(), table.Type) == types.end()) continue;
            tables.push_back(std::move(table));
        }
        return tables;
    }

    isc_db_handle* Database() { return &db_; }
    isc_tr_handle* Transaction() { return &trans_; }

    // Statements commit as they run; the transaction stays open so that open cursors stay readable.
    void CommitWork() {
        Status status;
        Api().commitRetaining(&status, &trans_);
        status.Check();
    }

private:
    void StartTransaction() {
        // Read committed with record versions lets a read return the last committed row while
        // another transaction is changing it; with nowait, a write that meets such a row fails at
        // once instead of waiting.
        static char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                             isc_tpb_nowait};
        struct {
            isc_db_handle* database;
            long length;
            char* block;
        } teb{&db_, sizeof tpb, tpb};
        Status status;
        Api().startMultiple(&status, &trans_, 1, &teb);
        status.Check();
    }

    isc_db_handle db_ = 0;
    isc_tr_handle trans_ = 0;
};

// Settles what stays the same between executions: column descriptions, statement type and room in
// both descriptors. The order matters, as the buffers need the described lengths and the type can
// be asked for only after prepare.
FirebirdStatement::FirebirdStatement(FirebirdConnection& connection, const std::string& sql) : connection_(connection) {
    Status status;
    Api().allocateStatement(&status, connection_.Database(), &stmt_);
    status.Check();
    Api().prepare(&status, connection_.Transaction(), &stmt_, static_cast<unsigned short>(sql.size()), sql.c_str(),
                  SqlDialect, out_.get());
    // The destructor does not run when a constructor throws, so the handle is dropped here. The
    // drop reports into its own vector, and the text is read before it.
    if (status.Failed()) {
        const std::string text = status.Text();
        Status ignored;
        Api().freeStatement(&ignored, &stmt_, DSQL_drop);
        throw EDatabaseError(text);
    }
    // Prepare already described the columns into room for one. A query of five columns leaves sqld
    // 5 over sqln 1; Resize makes room for five and, having wiped the area, needs the second
    // describe.
    if (out_.NeedsMore()) {
        out_.Resize(out_.Count());
        Api().describe(&status, &stmt_, SqlDialect, out_.get());
        status.Check();
    }
    out_.Allocate();
    Api().describeBind(&status, &stmt_, SqlDialect, in_.get());
    status.Check();
    if (in_.NeedsMore()) {
        in_.Resize(in_.Count());
        Api().describeBind(&status, &stmt_, SqlDialect, in_.get());
        status.Check();
    }
    in_.Allocate();
    for (short i = 0; i < out_.Count(); ++i) columns_.push_back(ColumnInfo(out_[i]));
    type_ = StatementType();
}

FirebirdStatement::~FirebirdStatement() { Close(); }

void FirebirdStatement::Close() {
    if (!stmt_) return;
    Status status;
    // DSQL_drop frees the statement with any cursor on it; setting stmt_ to 0 makes a second
    // Close, such as the destructor's, do nothing.
    Api().freeStatement(&status, &stmt_, DSQL_drop);
    stmt_ = 0;
}

int FirebirdStatement::StatementType() {
    const char item = isc_info_sql_stmt_type;
    char buffer[16] = {};
    Status status;
    Api().sqlInfo(&status, &stmt_, 1, &item, sizeof buffer, buffer);
    status.Check();
    // The reply is the item byte, a two-byte length and the value, so the length is at offset 1
    // and the value at 3. Another first byte gives 0, which Execute runs as a plain statement.
    if (buffer[0] != isc_info_sql_stmt_type) return 0;
    const short length = static_cast<short>(Api().vaxInteger(buffer + 1, 2));
    return static_cast<int>(Api().vaxInteger(buffer + 3, length));
}

// Adds up the rows that the last execution inserted, updated and deleted. A failed inquiry gives 0
// and not an exception, because the statement itself has already run.
std::int64_t FirebirdStatement::CountAffected() {
    const char item = isc_info_sql_records;
    char buffer[128] = {};
    Status status;
    Api().sqlInfo(&status, &stmt_, 1, &item, sizeof buffer, buffer);
    if (status.Failed() || buffer[0] != isc_info_sql_records) return 0;
    std::int64_t count = 0;
    // Skips the outer item byte and its length; a list of counters follows, each a tag byte, a
    // two-byte length and a value, closed by isc_info_end.
    const char* p = buffer + 3;
    while (*p != isc_info_end && p < buffer + sizeof buffer - 3) {
        const char counter = *p++;
        const short length = static_cast<short>(Api().vaxInteger(p, 2));
        p += 2;
        const auto value = Api().vaxInteger(p, length);
        p += length;
        // Rows merely read have a counter too, which is passed over: an update that reads 10 rows
        // and changes 3 gives 3.
        if (counter == isc_info_req_insert_count || counter == isc_info_req_update_count ||
            counter == isc_info_req_delete_count)
            count += value;
    }
    return count;
}

void FirebirdStatement::CloseCursor() {
    if (!cursorOpen_) return;
    cursorOpen_ = false;
    Status status;
    // DSQL_close ends the cursor but keeps the statement prepared, so Execute can run it again. An
    // error is ignored; the cursor counts as closed either way.
    Api().freeStatement(&status, &stmt_, DSQL_close);
}

void FirebirdStatement::Execute(const std::vector<ZParamValue>& params) {
    // A statement cannot be executed again while its cursor is open, so a former run is closed
    // first and its unfetched rows are lost.
    CloseCursor();
    singletonRow_ = false;
    rowsAffected_ = 0;
    // Binding goes by the markers the server found: a missing value is replaced by a default
    // ZParamValue, and surplus ones are ignored.
    for (short i = 0; i < in_.Count(); ++i)
        Bind(i, static_cast<std::size_t>(i) < params.size() ? params[static_cast<std::size_t>(i)] : ZParamValue{});
    Status status;
    if (type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd) {
        Api().execute(&status, connection_.Transaction(), &stmt_, SqlDialect, in_.get());
        status.Check();
        cursorOpen_ = true;
        return;
    }
    if (type_ == isc_info_sql_stmt_exec_procedure && out_.Count() > 0) {
        // execute2 writes the procedure's single result row straight into out_, with no cursor;
        // singletonRow_ makes the next Fetch hand it out once.
        Api().execute2(&status, connection_.Transaction(), &stmt_, SqlDialect, in_.get(), out_.get());
        singletonRow_ = !status.Failed();
    } else {
        Api().execute(&status, connection_.Transaction(), &stmt_, SqlDialect, in_.get());
    }
    status.Check();
    rowsAffected_ = CountAffected();
    connection_.CommitWork();
}

void FirebirdStatement::Interrupt() {
    Status status;
    // Works with a status vector of its own and the database handle, not the statement's. The
    // cancel is aimed at the connection, so whichever of its statements is running stops with an
    // error.
    Api().cancelOperation(&status, connection_.Database(), fb_cancel_raise);
}

bool FirebirdStatement::Fetch(std::vector<Value>& row) {
    if (singletonRow_) {
        // The row is already in out_. With the flag cleared and no cursor open, the next call
        // returns false.
        singletonRow_ = false;
    } else {
        if (!cursorOpen_) return false;
        Status status;
        const ISC_STATUS rc = Api().fetch(&status, &stmt_, SqlDialect, out_.get());
        // 100 is the library's end of rows, not an error, so it is tested before Failed. Later
        // calls return false until Execute runs again.
        if (rc == 100) {
            CloseCursor();
            return false;
        }
        if (status.Failed()) {
            const std::string text = status.Text();
            CloseCursor();
            throw EDatabaseError(text);
        }
    }
    row.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) row[i] = Read(static_cast<int>(i));
    return true;
}

// Converts one column of the current row: var tells how the server laid out the bytes, and column
// which type the caller was promised in ColumnInfo. A type changed in one of the two methods has
// to be changed in the other.
Value FirebirdStatement::Read(int index) {
    XSQLVAR& var = out_[index];
    if ((var.sqltype & 1) && *var.sqlind < 0) return Value::Null();
    const short type = static_cast<short>(var.sqltype & ~1);
    const char* data = var.sqldata;
    const ZColumnInfo& column = columns_[static_cast<std::size_t>(index)];
    auto integer = [&]() -> std::int64_t {
        switch (type) {
        case SQL_SHORT: {
            short v;
            std::memcpy(&v, data, sizeof v);
            return v;
        }
        case SQL_LONG: {
            ISC_LONG v;
            std::memcpy(&v, data, sizeof v);
            return v;
        }
        default: {
            ISC_INT64 v;
            std::memcpy(&v, data, sizeof v);
            return v;
        }
        }
    };
    switch (type) {
    case SQL_TEXT:
        if (column.DataType == ftBytes)
            return Value::FromBytes(std::string(data, static_cast<std::size_t>(var.sqllen)));
        return Value(KeepCharacters(data, static_cast<std::size_t>(var.sqllen), column.Size));
    case SQL_VARYING: {
        unsigned short length;
        std::memcpy(&length, data, sizeof length);
        std::string text(data + sizeof length, length);
        if (column.DataType == ftVarBytes) return Value::FromBytes(std::move(text));
        return Value(std::move(text));
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const std::int64_t v = integer();
        if (var.sqlscale == 0) return column.DataType == ftLargeint ? Value(v) : Value(static_cast<std::int32_t>(v));
        // Decimal text hands over the exact digits: 1234 with sqlscale -2 goes on as "12.34", with
        // no binary fraction in between.
        return ExactNumericValue(DecimalText(v, -var.sqlscale), column.DataType);
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, data, sizeof v);
        return Value(SingleToDouble(v));
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, data, sizeof v);
        return Value(v);
    }
    case SQL_TYPE_DATE: {
        ISC_DATE v;
        std::memcpy(&v, data, sizeof v);
        // Day 15020 is 1900-01-01: 15020 - 15018 = 2, two days after 1899-12-30.
        return Value::FromDateTime(static_cast<double>(v - DayOffset));
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v;
        std::memcpy(&v, data, sizeof v);
        return Value::FromDateTime(static_cast<double>(v) / static_cast<double>(ZTicksPerDay));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        std::memcpy(&v, data, sizeof v);
        const double date = static_cast<double>(v.timestamp_date - DayOffset);
        const double time = static_cast<double>(v.timestamp_time) / static_cast<double>(ZTicksPerDay);
        // A plain sum would go wrong before 1899-12-30: day -1 at 06:00 would give -0.75, while
        // the fraction has to count forward within the day, as in -1.25.
        return Value::FromDateTime(ComposeDateTime(date, time));
    }
    case SQL_BOOLEAN: return Value(*data != 0);
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        std::string bytes = ReadBlob(id);
        if (column.DataType == ftMemo) return Value(std::move(bytes));
        return Value::FromBytes(std::move(bytes));
    }
    default: return Value::FromBytes(std::string(data, static_cast<std::size_t>(var.sqllen)));
    }
}

std::string FirebirdStatement::ReadBlob(ISC_QUAD id) {
    isc_blob_handle blob = 0;
    Status status;
    Api().openBlob(&status, connection_.Database(), connection_.Transaction(), &blob, &id, 0, nullptr);
    status.Check();
    std::string bytes;
    char segment[32768];
    for (;;) {
        unsigned short length = 0;
        const ISC_STATUS rc = Api().getSegment(&status, &blob, &length, sizeof segment, segment);
        // isc_segment means the segment is longer than the buffer and its rest comes next, so the
        // loop goes on. Other nonzero results end it, the normal one being isc_segstr_eof.
        if (rc != 0 && rc != isc_segment) break;
        bytes.append(segment, length);
    }
    // The text is taken now because the blob is closed in either case before the exception is
    // thrown.
    const bool failed = status.Failed() && status.Code() != isc_segstr_eof;
    const std::string text = failed ? status.Text() : std::string();
    Status closing;
    Api().closeBlob(&closing, &blob);
    if (failed) throw EDatabaseError(text);
    return bytes;
}

ISC_QUAD FirebirdStatement::WriteBlob(const std::string& bytes) {
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    Status status;
    Api().createBlob(&status, connection_.Database(), connection_.Transaction(), &blob, &id, 0, nullptr);
    status.Check();
    // A segment's length is an unsigned short, so the bytes go in pieces: 70000 bytes are sent as
    // 32768, 32768 and 4464. Empty input sends none and yields an empty blob.
    for (std::size_t pos = 0; pos < bytes.size() && !status.Failed(); pos += 32768) {
        const auto length = static_cast<unsigned short>(std::min<std::size_t>(32768, bytes.size() - pos));
        Api().putSegment(&status, &blob, length, bytes.data() + pos);
    }
    const std::string text = status.Failed() ? status.Text() : std::string();
    Status closing;
    Api().closeBlob(&closing, &blob);
    if (!text.empty()) throw EDatabaseError(text);
    // An error on closing counts here, unlike in ReadBlob, as a new blob is complete only once it
    // is closed.
    closing.Check();
    return id;
}

void FirebirdStatement::Bind(int index, const ZParamValue& param) {
    XSQLVAR& var = in_[index];
    const Value& value = param.Data;
    const short target = static_cast<short>(var.sqltype & ~1);
    auto set = [&](short type, std::size_t size) {
        // The nullable bit is set so that the library looks at the indicator, here 0 for a value
        // that is present. The scale is cleared, so a case that needs one sets it afterwards.
        var.sqltype = static_cast<short>(type | 1);
        var.sqlscale = 0;
        var.sqllen = static_cast<short>(size);
        char* buffer = in_.Point(index, size);
        *var.sqlind = 0;
        return buffer;
    };
    auto text = [&](const std::string& bytes, short charset) {
        if (target == SQL_BLOB) {
            // The blob has to be written first, since the parameter carries only its id.
            const ISC_QUAD id = WriteBlob(bytes);
            std::memcpy(set(SQL_BLOB, sizeof id), &id, sizeof id);
            return;
        }
        // 32765 bytes and the two-byte length make 32767, the largest value that sqllen, a short,
        // can hold.
        if (bytes.size() > 32765)
            throw EDatabaseError("A parameter value of more than 32765 bytes needs a blob column");
        char* buffer = set(SQL_VARYING, bytes.size() + sizeof(unsigned short));
        var.sqlsubtype = charset;
        const auto length = static_cast<unsigned short>(bytes.size());
        std::memcpy(buffer, &length, sizeof length);
        std::memcpy(buffer + sizeof length, bytes.data(), bytes.size());
    };
    switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
        // NULL keeps the variable's type and length; the nullable bit and a negative indicator are
        // what mark it. An Empty value is sent as NULL too.
        var.sqltype = static_cast<short>(var.sqltype | 1);
        in_.Point(index, static_cast<std::size_t>(var.sqllen));
        *var.sqlind = -1;
        break;
    case VarType::Boolean:
        if (target == SQL_BOOLEAN) {
            *set(SQL_BOOLEAN, 1) = value.AsBoolean() ? 1 : 0;
        } else {
            const ISC_INT64 v = value.AsBoolean() ? 1 : 0;
            std::memcpy(set(SQL_INT64, sizeof v), &v, sizeof v);
        }
        break;
    case VarType::Integer:
    case VarType::LargeInt: {
        const ISC_INT64 v = value.AsLargeInt();
        std::memcpy(set(SQL_INT64, sizeof v), &v, sizeof v);
        break;
    }
    case VarType::Float: {
        const double v = value.AsFloat();
        std::memcpy(set(SQL_DOUBLE, sizeof v), &v, sizeof v);
        break;
    }
    case VarType::Currency: {
        const ISC_INT64 v = value.AsCurrency().Scaled;
        std::memcpy(set(SQL_INT64, sizeof v), &v, sizeof v);
        // Scaled counts ten-thousandths: 12.5 is sent as 125000 with scale -4. This has to follow
        // set, which puts the scale to 0.
        var.sqlscale = -4;
        break;
    }
    case VarType::DateTime: {
        int year = 0, month = 0, day = 0;
        std::int64_t ticks = 0;
        ZDecodeDateTime(value.AsDateTime(), year, month, day, ticks);
        const auto date = static_cast<ISC_DATE>(std::lround(EncodeDate(year, month, day)) + DayOffset);
        const auto time = static_cast<ISC_TIME>(ticks);
        // The parameter's declared type decides, and the marker's type only when that is unknown.
        // An ftDate parameter therefore drops its time of day, while kinds other than date and
        // time go as a timestamp.
        const TFieldType kind = param.DataType != ftUnknown ? param.DataType
                                : target == SQL_TYPE_DATE   ? ftDate
                                : target == SQL_TYPE_TIME   ? ftTime
                                                            : ftDateTime;
        if (kind == ftDate) {
            std::memcpy(set(SQL_TYPE_DATE, sizeof date), &date, sizeof date);
        } else if (kind == ftTime) {
            std::memcpy(set(SQL_TYPE_TIME, sizeof time), &time, sizeof time);
        } else {
            const ISC_TIMESTAMP stamp{date, time};
            std::memcpy(set(SQL_TIMESTAMP, sizeof stamp), &stamp, sizeof stamp);
        }
        break;
    }
    case VarType::String: text(value.AsString(), CharsetUtf8); break;
    case VarType::Bytes: text(value.AsBytes(), CharsetOctets); break;
    }
}

} // namespace

// Throws EDatabaseError when the client library cannot be loaded or the server refuses the
// connection; the caller owns the result.
std::unique_ptr<ZDriverConnection> OpenFirebirdConnection(const ZConnectionSettings& settings) {
    return std::make_unique<FirebirdConnection>(settings);
}

} // namespace velmar
