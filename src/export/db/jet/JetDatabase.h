#pragma once

#include "rtl/Exception.h"
#include "rtl/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

// A Jet database file (.mdb): the header page, the page usage maps, the system catalogue, table definitions,
// data pages, long values and the indexes of the tables rows are appended to. Relationships, security
// (users, groups, permissions, passwords) and queries are not written; a table in an enforced relationship
// is neither appended to nor deleted.

// Jet3: Access 97 files (2 KB pages, single-byte text in the database's code page).
// Jet4: Access 2000-2003 files (4 KB pages, UTF-16 text, kept in the compressed form where it applies).
enum class TJetFormat { Jet3, Jet4 };

enum class TJetType {
    Boolean,
    Byte,
    Integer,
    Long,
    Currency,
    Single,
    Double,
    DateTime,
    Binary,
    Text,
    LongBinary,
    Memo,
    GUID,
    Decimal
};

struct TJetColumn {
    std::string Name; // UTF-8
    TJetType Type = TJetType::Text;
    // Text: 1..255 UTF-16 units (Jet4) or bytes of the code page (Jet3); Binary: bytes 1..255; otherwise ignored
    int Size = 0;
    int Precision = 0, Scale = 0; // Decimal (Jet4 only): precision 1..28, scale 0..precision
    bool Required = false; // kept as the column's "not nullable" flag and enforced by the appender
};

VELMAR_EXCEPTION_CLASS(EJetError, Exception);

// Appends rows to one table; pages go to the file as they fill, so memory stays flat in the row count.
class TJetTableAppender {
public:
    virtual ~TJetTableAppender() = default;
    // One value per column, in column order; Value::Null() (or an empty Value) for NULL. Accepted kinds:
    //   Boolean: Boolean, or any ordinal (non-zero is true); the format keeps a Boolean in the null mask, so NULL
    //   is stored as false
    //   Byte, Integer, Long: Integer or LargeInt within the column's range
    //   Currency: Currency, Integer or LargeInt
    //   Single, Double: Float, Integer or LargeInt
    //   DateTime: DateTime (days since 1899-12-30) or Float
    //   Decimal: Integer, LargeInt or an exact decimal String ("-12.345") within precision and scale
    //   Text, Memo: String (UTF-8); Text at most Size UTF-16 units (Jet4) or bytes of the code page (Jet3)
    //   Binary, LongBinary: Bytes (or String, taken as its bytes); Binary at most Size bytes
    //   GUID: String "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
    // A value that does not fit (out of range, too long, a character Jet 3's code page cannot hold, NULL in a
    // required column) throws EJetError naming the column; nothing of that row is written.
    virtual void Append(const std::vector<Value>& row) = 0;
    // Flushes the table's pages and its row count.
    virtual void Close() = 0;
};

class TJetDatabase {
public:
    virtual ~TJetDatabase() = default;
    // A new file; an existing file at path is replaced. codePage is the code page of Jet 3's text (e.g. 1252)
    // and sets the sort order of both formats' header.
    static std::unique_ptr<TJetDatabase> Create(const std::string& path, TJetFormat format, int codePage);
    // An existing file: throws EJetError (the file untouched) when it is no Jet 3/4 database, has a password
    // other than the one given, or holds a layout this engine does not extend.
    static std::unique_ptr<TJetDatabase> Open(const std::string& path, const std::string& password);

    virtual TJetFormat Format() const = 0;
    // User tables, catalogue order.
    virtual std::vector<std::string> TableNames() const = 0;
    virtual std::vector<TJetColumn> Columns(const std::string& table) const = 0;
    virtual void CreateTable(const std::string& name, const std::vector<TJetColumn>& columns) = 0;
    // Removes the catalogue row and frees the table's pages.
    virtual void DeleteTable(const std::string& name) = 0;
    // One appender per table at a time; it must be closed before the database is.
    virtual std::unique_ptr<TJetTableAppender> OpenAppender(const std::string& table) = 0;
    // Everything on disk, the catalogue consistent. The destructor closes too but swallows errors.
    virtual void Close() = 0;
};

} // namespace velmar
