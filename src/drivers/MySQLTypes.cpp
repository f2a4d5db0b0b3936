/*
 * Turns a MySQL result column's description into the program's field type and size, and finds the
 * parameter marks in SQL text. The column mapping is a single switch on the type code, refined by
 * length, sign and character set. The mark scan is one pass from left to right that jumps over
 * quoted text and comments. Neither function keeps state or calls the server, so both depend on
 * their arguments alone.
 */
#include "drivers/MySQLTypes.h"

#include "drivers/ZExactNumeric.h"

#include <mysql.h>

namespace velmar {

namespace {

constexpr unsigned kBinaryCharset = 63;
constexpr unsigned long kUtf8mb4MaxBytes = 4;

ZColumnInfo Column(TFieldType type, int size = 0) {
    ZColumnInfo info;
    info.DataType = type;
    info.Size = size;
    return info;
}

} // namespace

ZColumnInfo MySQLColumnType(int type, unsigned long length, unsigned decimals, unsigned flags, unsigned charset) {
    const bool isUnsigned = (flags & UNSIGNED_FLAG) != 0;
    const bool binary = charset == kBinaryCharset;
    switch (type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_YEAR: return Column(ftSmallint);
    case MYSQL_TYPE_SHORT: return Column(isUnsigned ? ftInteger : ftSmallint);
    case MYSQL_TYPE_INT24: return Column(ftInteger);
    case MYSQL_TYPE_LONG: return Column(isUnsigned ? ftLargeint : ftInteger);
    // The largest unsigned value, 18446744073709551615, has 20 digits and does not fit a signed
    // 64-bit integer.
    case MYSQL_TYPE_LONGLONG: return isUnsigned ? ExactNumericColumn(20, 0) : Column(ftLargeint);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE: return Column(ftFloat);
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: {
        // The length counts the sign of signed columns and the point of columns with decimals.
        const int precision = static_cast<int>(length) - (decimals > 0 ? 1 : 0) - (isUnsigned ? 0 : 1);
        // A signed DECIMAL(10,2) reports length 12, and 12 - 1 - 1 gives 10.
        return ExactNumericColumn(precision, static_cast<int>(decimals));
    }
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return Column(ftDate);
    case MYSQL_TYPE_TIME: return Column(ftTime);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return Column(ftDateTime);
    case MYSQL_TYPE_BIT:
        if (length == 1) return Column(ftBoolean);
        // Up to 63 bits stay positive in a signed 64-bit integer; BIT(64) goes out as its 8 bytes.
        return length < 64 ? Column(ftLargeint) : Column(ftVarBytes, 8);
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
        if (binary) return Column(ftVarBytes, static_cast<int>(length));
        // The length counts bytes, so a VARCHAR(50) reporting 200 gets size 50.
        return Column(ftString, static_cast<int>(length / kUtf8mb4MaxBytes));
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_GEOMETRY: return Column(binary ? ftBlob : ftMemo);
    default: return Column(ftMemo);
    }
}

std::vector<std::size_t> MySQLPlaceholders(const std::string& sql) {
    std::vector<std::size_t> placeholders;
    const std::size_t n = sql.size();
    const auto skipToLineEnd = [&](std::size_t from) {
        const std::size_t end = sql.find('\n', from);
        return end == std::string::npos ? n : end;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`') {
            for (++i; i < n; ++i) {
                // A backslash escapes the next character in strings, but is an ordinary character
                // inside backquotes.
                if (sql[i] == '\\' && c != '`') {
                    ++i;
                } else if (sql[i] == c) {
                    // A doubled quote stands for one inside the text, so only a single one ends
                    // it.
                    if (i + 1 < n && sql[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            }
        } else if (c == '#') {
            i = skipToLineEnd(i);
        } else if (c == '-' && i + 2 < n && sql[i + 1] == '-' && static_cast<unsigned char>(sql[i + 2]) <= ' ') {
            i = skipToLineEnd(i);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            if (i + 2 < n && (sql[i + 2] == '!' || (sql[i + 2] == 'M' && i + 3 < n && sql[i + 3] == '!'))) {
                // Stops on the "!", so the loop goes on with the text after it and still counts
                // marks there.
                i += sql[i + 2] == '!' ? 2 : 3;
                continue;
            }
            const std::size_t end = sql.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 1;
        } else if (c == '*' && i + 1 < n && sql[i + 1] == '/') {
            ++i; // the end of an executable comment
        } else if (c == '?') {
            placeholders.push_back(i);
        }
    }
    return placeholders;
}

} // namespace velmar
