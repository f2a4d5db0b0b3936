/*
 * Writes a VALUES query back as SQL text: the keyword, then one parenthesised list for each row,
 * with a comma before every row but the first.
 */
#include "dialects/sqlite/SQLiteValues.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/NodeWithList.h"

namespace velmar {

void TSQLiteValues::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Values");
    if (!Rows) return;
    for (int i = 0; i < Rows->GetCount(); ++i) {
        if (i > 0) builder.AppendSymbol(u",");
        builder.RequestSpace(3);
        builder.AppendSymbol(u"(");
        BuildChildSQL(Rows->GetItem(i), builder, format, false);
        builder.AppendSymbol(u")");
    }
}

} // namespace velmar
