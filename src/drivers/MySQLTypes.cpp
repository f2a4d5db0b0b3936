#include "drivers/MySQLTypes.h"

#include "drivers/ZExactNumeric.h"

#include <mysql.h>

namespace velmar {

namespace {

constexpr unsigned kBinaryCharset = 63;
constexpr unsigned long kUtf8mb4MaxBytes = 4;

ZColumnInfo Column(TFieldType type, int size = 0)
{
    ZColumnInfo info;
    info.DataType = type;
    info.Size = size;
    return info;
}

} // namespace

ZColumnInfo MySQLColumnType(int type, unsigned long length, unsigned decimals, unsigned flags, unsigned charset)
{
    const bool isUnsigned = (flags & UNSIGNED_FLAG) != 0;
    const bool binary = charset == kBinaryCharset;
    switch (type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_YEAR: return Column(ftSmallint);
    case MYSQL_TYPE_SHORT: return Column(isUnsigned ? ftInteger : ftSmallint);
    case MYSQL_TYPE_INT24: return Column(ftInteger);
    case MYSQL_TYPE_LONG: return Column(isUnsigned ? ftLargeint : ftInteger);
    case MYSQL_TYPE_LONGLONG: return isUnsigned ? ExactNumericColumn(20, 0) : Column(ftLargeint);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE: return Column(ftFloat);
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: {
        // The length counts the sign of signed columns and the point of columns with decimals.
        const int precision = static_cast<int>(length) - (decimals > 0 ? 1 : 0) - (isUnsigned ? 0 : 1);
        return ExactNumericColumn(precision, static_cast<int>(decimals));
    }
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return Column(ftDate);
    case MYSQL_TYPE_TIME: return Column(ftTime);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return Column(ftDateTime);
    case MYSQL_TYPE_BIT:
        if (length == 1) return Column(ftBoolean);
        return length < 64 ? Column(ftLargeint) : Column(ftVarBytes, 8);
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
        if (binary) return Column(ftVarBytes, static_cast<int>(length));
        return Column(ftString, static_cast<int>(length / kUtf8mb4MaxBytes));
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_GEOMETRY: return Column(binary ? ftBlob : ftMemo);
    default: return Column(ftMemo);
    }
}

} // namespace velmar
