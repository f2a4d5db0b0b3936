/*
 * Pins three table-driven conversions around TFieldType: from a DbType name, from a numeric JDBC
 * type code, and from a field type to its display text. Each test walks a list of pairs and traces
 * the input, so a failing row names itself.
 */
#include "sql/metadata/FieldTypeNames.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(FieldTypeNamesTest, DbTypeNames) {
    // Matching ignores case, as INT32 and int32 both give ftInteger. A name with no match, the
    // empty one included, gives ftUnknown and no error.
    const std::pair<const char16_t*, TFieldType> cases[] = {
        {u"INT32", ftInteger},
        {u"int32", ftInteger},
        {u"String", ftWideString},
        {u"ANSISTRING", ftString},
        {u"AnsiStringFixedLength", ftFixedChar},
        {u"Guid", ftGuid},
        {u"OBJECT", ftUnknown},
        {u"INT128", ftUnknown},
        {u"", ftUnknown},
    };
    for (const auto& [name, type] : cases) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        EXPECT_EQ(DbTypeNameToFieldType(name), type);
    }
}

TEST(FieldTypeNamesTest, JdbcTypeCodes) {
    // Several codes may share one type, as 12 and -1 both give ftString.
    const std::pair<int, TFieldType> cases[] = {
        {12, ftString},   {-1, ftString},   {8, ftFloat},  {3, ftBCD},        {93, ftTimeStamp}, {-9, ftWideString},
        {-5, ftLargeint}, {-3, ftVarBytes}, {-2, ftBytes}, {2011, ftOraClob}, {0, ftUnknown},    {1111, ftUnknown},
    };
    for (const auto& [code, type] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(SQLTypeCodeToFieldType(code), type);
    }
}

TEST(FieldTypeNamesTest, DisplayNames) {
    // Types without a display text give an empty string, just as ftUnknown does.
    const std::pair<TFieldType, const char16_t*> cases[] = {
        {ftUnknown, u""},      {ftString, u"String"},  {ftDateTime, u"Datetime"},
        {ftADT, u"ATD"},       {ftOraBlob, u"Blob"},   {ftOraClob, u"Clob"},
        {ftFMTBcd, u"FmtBcd"}, {ftFixedWideChar, u""}, {ftOraInterval, u""},
    };
    for (const auto& [type, name] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(FieldTypeDisplayName(type), name);
    }
}

} // namespace
} // namespace velmar::test
