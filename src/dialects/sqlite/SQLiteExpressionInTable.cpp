/*
 * Writes the inherited IN expression and, when a table is set, a requested space and that table
 * after it.
 */
#include "dialects/sqlite/SQLiteExpressionInTable.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/DatabaseObject.h"

namespace velmar {

void TSQLiteExpressionInTable::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    TSQLExpressionIn::DoBuildSQL(builder, format);
    if (!TableObject) return;
    builder.RequestSpace(3);
    TableObject->BuildSQL(builder, format);
}

} // namespace velmar
